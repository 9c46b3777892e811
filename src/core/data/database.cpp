#include "database.h"

#include "data/database_server.h"
#include "data/sql_dialect.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <optional>

namespace kez {

QString databaseErrorText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

namespace {

const QString ServerDriver = QStringLiteral("QPSQL");

// The connection is dropped and forgotten, so the next open starts afresh.
QSqlDatabase forget(const QString& connectionName, QSqlDatabase& db) {
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    return QSqlDatabase();
}

// SQLite's result codes for a database another connection holds: busy and locked.
bool isHeldByAnother(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6") ||
           databaseErrorText(error).contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

QString lockedFileText(const QString& file) {
    return QCoreApplication::translate(
               "kez::Database", "The database file %1 is in use by another program that holds it locked; "
                                "try again when that program has finished (the file is not harmed).")
        .arg(file);
}

// What to do about a database file that exists and cannot be used. Installing again is never
// the advice: install-db --force replaces the station's tests with an empty database.
QString adviceForFile(const QString& file, const QSqlError& error) {
    // SQLite's "database is locked" says no more than this sentence does.
    if (isHeldByAnother(error))
        return lockedFileText(file);
    const QString sqliteText = databaseErrorText(error);
    const QString lower = sqliteText.toLower();
    // SQLite says "not a database" of a file that is not SQLite's at all (another file put at
    // its place) and of one whose first page is damaged: either way it may be the station's.
    if (lower.contains(QLatin1String("not a database")))
        return QCoreApplication::translate(
                   "kez::Database",
                   "%1: the file %2 is not a database the trainer can read: it is damaged, or another file "
                   "was put at its place. If it holds this station's tests, restore it from a backup; "
                   "otherwise move it away, and a new database can be made there. Do not install a new "
                   "one over it, that would lose this station's tests.")
            .arg(sqliteText.trimmed(), file);
    if (lower.contains(QLatin1String("malformed")) || lower.contains(QLatin1String("corrupt")))
        return QCoreApplication::translate(
                   "kez::Database", "%1: the database file %2 is damaged. Restore it from a backup; do "
                                    "not install a new one over it, that would lose this station's tests.")
            .arg(sqliteText, file);
    return QCoreApplication::translate("kez::Database",
                                       "%1: the database file %2 cannot be used; check that it may be read "
                                       "and written and that its disk is mounted.")
        .arg(sqliteText, file);
}

// A station file installed before a table beside `tests` existed (the kept tests' identities,
// the touch board's records) gets it, so that its saves can write there. Only for a trainer
// database, and only when missing (the check costs one read; a write takes the file's lock
// once). A file that cannot be written keeps going: its saves fail anyway, and the save names
// the missing table.
void addTablesBesideTests(QSqlDatabase db) {
    const SqlDialect dialect = SqlDialect::sqlite();
    const QList<std::pair<QString, QString>> tables = {
        {SqlDialect::keptTestsTableName(), dialect.keptTestsTable()},
        {SqlDialect::touchBoardTestsTableName(), dialect.touchBoardTestsTable()}};
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
        return;
    QStringList present;
    while (query.next())
        present << query.value(0).toString();
    query.finish();
    if (!present.contains(QStringLiteral("tests")))
        return;
    for (const auto& [name, statement] : tables)
        if (!present.contains(name))
            query.exec(statement);
}

QSqlDatabase openSqliteFile(const QString& connectionName, const QString& file, QString* error) {
    if (!QFileInfo::exists(file)) {
        if (error)
            *error = QCoreApplication::translate(
                         "kez::Database",
                         "The database file %1 does not exist; install it with kezctl install-db.")
                         .arg(file);
        return QSqlDatabase();
    }
    // Something else at its place (a folder) is not missing: it is never installed over.
    if (!QFileInfo(file).isFile()) {
        if (error)
            *error = adviceForFile(file, QStringLiteral("not a file"));
        return QSqlDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    std::optional<QSqlError> fault;
    if (!db.open()) {
        fault = db.lastError();
    } else {
        // SQLite reads the file only at the first statement: read the schema now, so a file
        // that is no database (or cannot be read) is found here, with SQLite's own text, and
        // not once per window that later reads from it.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master;")))
            fault = probe.lastError();
    }
    if (fault) {
        if (error)
            *error = adviceForFile(file, *fault);
        return forget(connectionName, db);
    }
    addTablesBesideTests(db);
    return db;
}

// Runs a one-value statement with bound values; empty on success, else the server's text.
QString runBound(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return query.lastError().text();
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().text();
}

// Stored seconds are local wall-clock times, and "today" (a client's age) must be the station's
// today: the session runs in the station's zone. A zone the server does not know leaves the
// server's own, which only moves an age by a day around midnight.
void applyStationZone(QSqlDatabase db) {
    runBound(db, QStringLiteral("select set_config('TimeZone', ?, false)"),
             {QString::fromUtf8(QTimeZone::systemTimeZoneId())});
}

bool serverConnectionAlive(QSqlDatabase db) {
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("select 1"));
}

} // namespace

QString databaseFailureText(const QSqlDatabase& db, const QSqlError& error) {
    if (db.driverName() != ServerDriver && isHeldByAnother(error))
        return lockedFileText(db.databaseName());
    return databaseErrorText(error);
}

QSqlDatabase openServerDatabase(const QString& connectionName, const DatabaseServerConfig& config,
                                bool requireSchema, QString* error) {
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase previous = QSqlDatabase::database(connectionName, false);
        forget(connectionName, previous);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(ServerDriver, connectionName);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return forget(connectionName, db);
    };
    if (!db.isValid())
        return fail(QCoreApplication::translate(
            "kez::Database", "The PostgreSQL driver of Qt is not installed (Debian package "
                             "libqt6sql6-psql)."));
    db.setConnectOptions(config.driverOptions());
    if (!db.open())
        return fail(
            QCoreApplication::translate("kez::Database", "Cannot reach the database server (%1, from %2): %3")
                .arg(config.describe(), config.source(), db.lastError().text().trimmed()));
    applyStationZone(db);
    if (requireSchema) {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select to_regclass('tests') is not null")) || !probe.next())
            return fail(
                QCoreApplication::translate("kez::Database", "The database server could not be read: %1")
                    .arg(probe.lastError().text()));
        if (!probe.value(0).toBool())
            return fail(QCoreApplication::translate(
                            "kez::Database", "The server database (%1) has no trainer tables yet; install "
                                             "them with kezctl install-db --server.")
                            .arg(config.describe()));
    }
    return db;
}

QSqlDatabase openDatabase(const QString& connectionName, const QString& file, QString* error) {
    const DatabaseServerLookup server = findDatabaseServerForFile(file);
    if (!server.error.isEmpty()) {
        if (error)
            *error = server.error;
        return QSqlDatabase();
    }
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        const bool sameTarget = server.config ? db.driverName() == ServerDriver &&
                                                    db.connectOptions() == server.config->driverOptions()
                                              : db.driverName() != ServerDriver && db.databaseName() == file;
        if (sameTarget && server.config && db.isOpen() && (serverConnectionAlive(db) || reconnectServer(db)))
            return db;
        if (sameTarget && !server.config && (db.isOpen() || db.open()))
            return db;
        forget(connectionName, db);
    }
    if (server.config)
        return openServerDatabase(connectionName, *server.config, true, error);
    return openSqliteFile(connectionName, file, error);
}

// The station's name comes back with the connection (it is part of its options); the zone is
// set again here.
bool reconnectServer(QSqlDatabase db) {
    if (db.driverName() != ServerDriver)
        return false;
    db.close();
    if (!db.open())
        return false;
    applyStationZone(db);
    return true;
}

void closeDatabase(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    forget(connectionName, db);
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db)) {
    const QString beginWrite = SqlDialect::of(m_db).beginWrite();
    if (!m_db.isOpen())
        reconnectServer(m_db);
    QSqlQuery begin(m_db);
    m_started = begin.exec(beginWrite);
    // The first statement of a save is where a server that went away (and may be back) shows.
    if (!m_started && reconnectServer(m_db)) {
        QSqlQuery again(m_db);
        m_started = again.exec(beginWrite);
        if (!m_started)
            m_error = databaseFailureText(m_db, again.lastError());
    } else if (!m_started) {
        m_error = databaseFailureText(m_db, begin.lastError());
    }
}

Transaction::~Transaction() {
    if (m_started && !m_done) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

bool Transaction::commit() {
    if (!m_started || m_done)
        return false;
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        m_error = databaseFailureText(m_db, commit.lastError());
        return false;
    }
    m_done = true;
    return true;
}

} // namespace kez
