#pragma once
// Where a station's database lives: the SQLite file of its root folder (the default), or one
// PostgreSQL server shared by several stations. The server is named in one place that the
// clinic's administrator controls:
//   - KEZ_DATABASE_SERVER: a libpq connection string ("host=db.clinic port=5432 dbname=kez")
//     or the path of a connection file, for automation;
//   - else <root>/rovada104/database-server.conf beside the settings: key=value lines.
// Neither holds a password: libpq reads it from ~/.pgpass (or PGPASSFILE) and its service file
// itself, so a secret never stands in our files, logs or messages. A "password" key is refused.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kez {

class RootFolder;

// The environment variable naming the server for automation (a connection string or a file).
inline const char* const DatabaseServerVariable = "KEZ_DATABASE_SERVER";

class DatabaseServerConfig {
public:
    // A connection string separates its pairs by white space; a connection file has one pair
    // per line, the value running to the end of the line (so a station name may hold spaces).
    enum class Format { ConnectionString, Lines };

    // Parses "key=value" pairs ('#' lines are comments); a value may be single-quoted.
    // `source` names where the text came from, for errors.
    static std::optional<DatabaseServerConfig> parse(const QString& text, const QString& source,
                                                     QString* error,
                                                     Format format = Format::ConnectionString);

    // The libpq keywords in the order given, without the station name.
    const QList<std::pair<QString, QString>>& parameters() const { return m_parameters; }
    QString value(const QString& key) const;
    // The name stored with every test this station stores (key "station"; else the host name).
    QString stationName() const;
    // Where the configuration came from (the file, or the environment variable).
    QString source() const { return m_source; }

    // The options Qt's PostgreSQL driver hands to libpq ("host=...;port=...").
    QString driverOptions() const;
    // The connection as an operator may see it: every key given, and never a password
    // (none can be configured).
    QString describe() const;

private:
    QList<std::pair<QString, QString>> m_parameters;
    QString m_station;
    QString m_source;
};

// The result of looking for a server configuration.
struct DatabaseServerLookup {
    std::optional<DatabaseServerConfig> config; // none: the station works on its SQLite file
    QString error;                              // a configuration exists but cannot be used
};

// The connection file of a root folder (<root>/rovada104/database-server.conf).
QString databaseServerFile(const RootFolder& root);

// The server the station of `root` is configured for, if any.
DatabaseServerLookup findDatabaseServer(const RootFolder& root);

// The same for the database file of a root folder (<root>/kez database/kez.db), so every place
// that opens "the database of this root" finds the server without knowing about it. A file
// elsewhere has no station and is always opened as SQLite unless the environment names a server.
DatabaseServerLookup findDatabaseServerForFile(const QString& databaseFile);

} // namespace kez
