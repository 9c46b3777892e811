#pragma once
// Opening the station's database (its SQLite file, or the server it is configured for) and
// running multi-row saves as one transaction.

#include <QSqlDatabase>
#include <QString>

class QSqlError;

namespace kez {

class DatabaseServerConfig;

// A failure in the database's own words, once: SQLite's or the server's text ("database is
// locked"), without Qt's words glued after it ("Unable to execute statement").
QString databaseErrorText(const QSqlError& error);

// A failed statement on `db` as the operator reads it: one sentence naming the file and what to
// do when another program holds the SQLite file locked, the database's own words otherwise.
QString databaseFailureText(const QSqlDatabase& db, const QSqlError& error);

// Opens (or returns the already open) connection `connectionName` to the database of the root
// folder that holds `file` (<root>/kez database/kez.db). When that station is configured for a
// database server (see database_server.h) the connection goes to the server; otherwise to the
// SQLite file, which is never created here: a missing file is an error, since only the
// installer makes it. A busy timeout lets two bench processes share the file. The schema is
// read once, so a file that is no database (or a server database without the trainer's
// tables) fails here. On failure `error` says why, in the database's own words.
QSqlDatabase openDatabase(const QString& connectionName, const QString& file, QString* error = nullptr);

// Opens `connectionName` on the server `config` names. With `requireSchema` a database without
// the trainer's tables is an error; without it (the installer) any reachable database opens.
// The session reads and writes in the station's local time zone and knows the station's name.
QSqlDatabase openServerDatabase(const QString& connectionName, const DatabaseServerConfig& config,
                                bool requireSchema, QString* error = nullptr);

// Opens a server connection again after its server went away (a connection to a server that is
// gone fails every statement, or is closed by the driver). True when it works again; false for a
// SQLite connection, which has nothing to reconnect to.
bool reconnectServer(QSqlDatabase db);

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
    // What the operator reads of the last failure of begin or commit (see databaseFailureText).
    QString errorText() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_started = false;
    bool m_done = false;
    QString m_error;
};

} // namespace kez
