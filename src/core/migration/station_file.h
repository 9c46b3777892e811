#pragma once
// The station's own SQLite file as the source of a migration. It is opened directly (never
// through openDatabase, which would take a station configured for a server to the server), and
// read inside one read transaction, so the copy sees one state of the file even if another
// program writes to it meanwhile.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace kez {

class StationFile {
public:
    explicit StationFile(QString path);
    ~StationFile();
    StationFile(const StationFile&) = delete;
    StationFile& operator=(const StationFile&) = delete;

    QString path() const { return m_path; }
    bool open(QString* error);
    QSqlDatabase db() const;

    // The file's identity: a random id kept in a table of its own, written the first time it is
    // asked for. It names the file on the server whatever its path, also in a copy or a restore
    // from a backup, so the same tests are never migrated twice.
    std::optional<QString> identity(QString* error);

    // Starts the read transaction every later read runs in; endReading ends it.
    bool beginReading(QString* error);
    void endReading();

    bool hasTable(const QString& table) const;
    // The table's column names in storage order (empty on failure, the reason in `error`).
    QStringList columns(const QString& table, QString* error) const;
    std::optional<qint64> count(const QString& table, QString* error) const;

private:
    QString m_path;
    QString m_connection;
    bool m_reading = false;
};

} // namespace kez
