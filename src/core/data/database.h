#pragma once
// Opening the database file and running multi-row saves as one transaction.

#include <QSqlDatabase>
#include <QString>

namespace kez {

// Opens (or returns the already open) connection `connectionName` on `file`.
// Never creates the file: a missing file is an error, since only the installer makes it.
// A busy timeout lets two bench processes share the file. The schema is read once, so a file
// that is no database fails here. On failure `error` says why (SQLite's text).
QSqlDatabase openDatabase(const QString& connectionName, const QString& file, QString* error = nullptr);

// Closes and forgets a connection opened with openDatabase.
void closeDatabase(const QString& connectionName);

// A scoped transaction: rolled back unless commit() succeeded. A save that fails half-way
// therefore leaves nothing behind.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool started() const { return m_started; }
    bool commit();
    // SQLite's text for the last failure of begin or commit.
    QString errorText() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_started = false;
    bool m_done = false;
    QString m_error;
};

} // namespace kez
