/*
 * Finds and parses the setting that points a station at a shared PostgreSQL server instead of its
 * SQLite file. findDatabaseServer asks the environment variable first and reads the connection
 * file under the root folder only when the variable is unset or blank. The variable may hold
 * either a connection string or a file path. Every route ends in DatabaseServerConfig::parse,
 * which splits the text with splitPairs and checks each key against a fixed list. A parsed
 * configuration is turned back into text by driverOptions, for Qt's PostgreSQL driver with a
 * default timeout and the station's session settings added, and by describe, for display. Failures
 * come back as text in the lookup result.
 */
#include "data/database_server.h"

#include "settings/constants.h"
#include "settings/root_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace kez {

namespace {

// parse keeps this key apart from the libpq parameters. It reaches the server only inside the
// options setting that driverOptions builds.
const QString StationKey = QStringLiteral("station");
// Relative to the root folder; databaseServerFile joins the two.
const QString ConnectionFileRelative = QStringLiteral("rovada104/database-server.conf");

// The libpq keywords a station may set. A password is deliberately not among them.
const QStringList AllowedKeys = {QStringLiteral("host"),
                                 QStringLiteral("hostaddr"),
                                 QStringLiteral("port"),
                                 QStringLiteral("dbname"),
                                 QStringLiteral("user"),
                                 QStringLiteral("service"),
                                 QStringLiteral("sslmode"),
                                 QStringLiteral("sslrootcert"),
                                 QStringLiteral("sslcert"),
                                 QStringLiteral("sslkey"),
                                 QStringLiteral("sslcrl"),
                                 QStringLiteral("passfile"),
                                 QStringLiteral("connect_timeout"),
                                 QStringLiteral("application_name"),
                                 QStringLiteral("target_session_attrs")};

// Splits "a=1 b='two words'" into pairs; new lines separate pairs as well.
std::optional<QList<std::pair<QString, QString>>>
splitPairs(const QString& text, DatabaseServerConfig::Format format, QString* error) {
    // In Lines format an unquoted value runs to the end of its line; otherwise it stops at the
    // first white space. So "station=Room 2" gives "Room 2" from a file, but in a connection
    // string it gives "Room" and then fails on "'2' is not key=value".
    const bool lines = format == DatabaseServerConfig::Format::Lines;
    QList<std::pair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a key would begin. Inside a value it is kept as part
        // of the value.
        if (text[i] == QLatin1Char('#')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // The search for '=' may run past a line break. The check below then rejects a key holding
        // a newline: "host\nport=5" fails instead of becoming a key "host\nport".
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        if (equals < 0) {
            *error = QCoreApplication::translate("kez::DatabaseServerConfig", "'%1' is not key=value")
                         .arg(text.mid(i).section(QLatin1Char('\n'), 0, 0));
            return std::nullopt;
        }
        // Lower-casing lets "HOST=x" match the allowed list. Trimming lets "host = x" through.
        const QString key = text.mid(i, equals - i).trimmed().toLower();
        if (key.isEmpty() || key.contains(QLatin1Char(' ')) || key.contains(QLatin1Char('\n'))) {
            *error = QCoreApplication::translate("kez::DatabaseServerConfig", "'%1' is not key=value")
                         .arg(text.mid(i, equals - i + 1).trimmed());
            return std::nullopt;
        }
        i = equals + 1;
        // Only spaces and tabs are skipped, not a newline. So "host=" at the end of a line yields
        // an empty value instead of swallowing the next line.
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                // Inside quotes a backslash takes the next character literally, so 'it\'s' gives
                // it's.
                if (text[i] == QLatin1Char('\\') && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('\'')) {
                    closed = true;
                    ++i;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed) {
                *error = QCoreApplication::translate("kez::DatabaseServerConfig",
                                                     "the value of '%1' has no closing quote")
                             .arg(key);
                return std::nullopt;
            }
        } else if (lines) {
            while (i < n && text[i] != QLatin1Char('\n'))
                value += text[i++];
            // Trimming also drops a trailing '\r' from a file saved with CRLF line endings.
            value = value.trimmed();
        } else {
            while (i < n && !text[i].isSpace())
                value += text[i++];
        }
        pairs.append({key, value});
    }
    return pairs;
}

// libpq's quoting of a connection-string value.
QString quotedValue(const QString& value) {
    // A value is left bare unless it is empty or holds a space, a quote or a backslash. For
    // example, "my db" becomes 'my db' and O'Neil becomes 'O\'Neil'.
    if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) && !value.contains(QLatin1Char('\'')) &&
        !value.contains(QLatin1Char('\\')))
        return value;
    QString quoted = value;
    // Backslashes must be doubled before quotes are escaped. In the other order, the backslash
    // added before each quote would be doubled too.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// An existing file that cannot be opened is an error, not "no server". Its contents are parsed as
// Lines, with the path named in any error.
DatabaseServerLookup lookupFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QCoreApplication::translate("kez::DatabaseServerConfig",
                                                          "Cannot read the database server file %1: %2")
                                  .arg(path, file.errorString())};
    QString error;
    auto config = DatabaseServerConfig::parse(QString::fromUtf8(file.readAll()), path, &error,
                                              DatabaseServerConfig::Format::Lines);
    return {std::move(config), error};
}

DatabaseServerLookup lookupEnvironment() {
    // An unset or blank variable yields an empty lookup, so findDatabaseServer falls back to the
    // connection file.
    const QString fromEnv = qEnvironmentVariable(DatabaseServerVariable).trimmed();
    if (fromEnv.isEmpty())
        return {};
    // A value without '=' cannot be a connection string: it names a connection file.
    if (!fromEnv.contains(QLatin1Char('=')))
        return lookupFile(fromEnv);
    QString error;
    auto config = DatabaseServerConfig::parse(fromEnv, QString::fromLatin1(DatabaseServerVariable), &error);
    return {std::move(config), error};
}

} // namespace

// Parsing stops at the first bad pair and returns nothing partial. "password" is refused before
// any other check, so it always gets its own message. The error text is written only when `error`
// is non-null.
std::optional<DatabaseServerConfig> DatabaseServerConfig::parse(const QString& text, const QString& source,
                                                                QString* error, Format format) {
    QString fault;
    const auto pairs = splitPairs(text, format, &fault);
    auto fail = [&](const QString& why) {
        if (error)
            *error = QCoreApplication::translate("kez::DatabaseServerConfig",
                                                 "The database server configuration %1 cannot be used: %2.")
                         .arg(source, why);
        return std::nullopt;
    };
    if (!pairs)
        return fail(fault);
    DatabaseServerConfig config;
    config.m_source = source;
    for (const auto& [key, value] : *pairs) {
        if (key == QLatin1String("password"))
            return fail(QCoreApplication::translate(
                "kez::DatabaseServerConfig",
                "it holds a password; keep the password in ~/.pgpass (or the "
                "file PGPASSFILE names) or in the server's service file instead"));
        if (key == StationKey) {
            // A later "station" line replaces an earlier one. A ';' is refused because
            // driverOptions joins its settings with ';'.
            config.m_station = value.trimmed();
            if (config.m_station.contains(QLatin1Char(';')))
                return fail(QCoreApplication::translate("kez::DatabaseServerConfig",
                                                        "the station name contains ';'"));
            continue;
        }
        if (!AllowedKeys.contains(key))
            return fail(QCoreApplication::translate(
                            "kez::DatabaseServerConfig",
                            "'%1' is not a connection setting the trainer takes (it takes %2 and "
                            "station)")
                            .arg(key, AllowedKeys.join(QStringLiteral(", "))));
        // driverOptions separates settings with ';', so a value holding one would split into a
        // stray setting.
        if (value.contains(QLatin1Char(';')))
            return fail(
                QCoreApplication::translate("kez::DatabaseServerConfig", "the value of '%1' contains ';'")
                    .arg(key));
        config.m_parameters.append({key, value});
    }
    // Text holding only a station name or comments fails here.
    if (config.m_parameters.isEmpty())
        return fail(QCoreApplication::translate(
            "kez::DatabaseServerConfig", "it names no server (give at least host, dbname or service)"));
    return config;
}

// For a repeated key the first pair wins. A missing key and an empty value both give an empty
// string.
QString DatabaseServerConfig::value(const QString& key) const {
    for (const auto& [k, v] : m_parameters)
        if (k == key)
            return v;
    return {};
}

QString DatabaseServerConfig::stationName() const {
    return m_station.isEmpty() ? QSysInfo::machineHostName() : m_station;
}

QString DatabaseServerConfig::driverOptions() const {
    QStringList options;
    bool timeoutGiven = false;
    for (const auto& [key, value] : m_parameters) {
        options << key + QLatin1Char('=') + quotedValue(value);
        // A connect_timeout given in the configuration is kept, and the default of 5 is then not
        // added.
        timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
    }
    // Without a timeout a station whose server has gone away would hang for minutes at start-up.
    if (!timeoutGiven)
        options << QStringLiteral("connect_timeout=5");
    // Session settings travel with the connection itself, so a connection opened again after the
    // server was away has them too: the station's name (stored with each of its tests) and no
    // notices ("already exists, skipping") for the operator.
    QString station = stationName();
    station.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String(" "), QLatin1String("\\ "));
    options << QStringLiteral("options=") +
                   quotedValue(
                       QStringLiteral("-c kez.station=%1 -c client_min_messages=warning").arg(station));
    return options.join(QLatin1Char(';'));
}

// Uses the same quoting as driverOptions but joins with spaces, without the station, timeout or
// session options, so it reads like a libpq connection string.
QString DatabaseServerConfig::describe() const {
    QStringList parts;
    for (const auto& [key, value] : m_parameters)
        parts << key + QLatin1Char('=') + quotedValue(value);
    return parts.join(QLatin1Char(' '));
}

QString databaseServerFile(const RootFolder& root) {
    return QDir(root.path()).filePath(ConnectionFileRelative);
}

DatabaseServerLookup findDatabaseServer(const RootFolder& root) {
    DatabaseServerLookup fromEnv = lookupEnvironment();
    // A variable that is set but fails to parse is returned with its error. It does not fall back
    // to the file, so the broken variable is reported.
    if (fromEnv.config || !fromEnv.error.isEmpty())
        return fromEnv;
    const QString file = databaseServerFile(root);
    // A missing connection file means the station uses SQLite; this is not an error.
    if (!QFileInfo::exists(file))
        return {};
    return lookupFile(file);
}

DatabaseServerLookup findDatabaseServerForFile(const QString& databaseFile) {
    // Cleaning the absolute path lets forms such as "a/./b" match. When the path ends with "/"
    // plus DatabaseFileRelative, the part before that suffix is taken as the root folder.
    const QString normalised = QDir::cleanPath(QFileInfo(databaseFile).absoluteFilePath());
    const QString suffix = QLatin1Char('/') + DatabaseFileRelative;
    if (!normalised.endsWith(suffix))
        return lookupEnvironment();
    return findDatabaseServer(RootFolder(normalised.chopped(suffix.size())));
}

} // namespace kez
