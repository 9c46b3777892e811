/*
 * Opens a station's SQLite file under a connection of its own and answers questions about it:
 * whether a table exists, its column names, its row count, and a lasting identity string. open
 * checks that the path is a file, that it reads as a database and that it has a tests table; the
 * other calls rely on it having succeeded. identity may write in its own transaction, so it must
 * come before beginReading, as BEGIN IMMEDIATE cannot start inside the open read transaction.
 * beginReading opens a deferred transaction that later reads share until endReading commits it,
 * which the destructor also does before closing and removing the connection.
 */
#include "migration/station_file.h"

#include "data/database.h"
#include "data/unix_time.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>

namespace kez {

namespace {

const QString IdentityTable = QStringLiteral("file_identity");

QString errorOf(const QSqlQuery& query) {
    return databaseErrorText(query.lastError());
}

} // namespace

StationFile::StationFile(QString path) : m_path(std::move(path)) {
    // A process-wide atomic counter gives each object its own connection name,
    // kez-migration-file-1, then -2, so several files can be open at once.
    static std::atomic<int> opened{0};
    m_connection = QStringLiteral("kez-migration-file-%1").arg(++opened);
}

StationFile::~StationFile() {
    // Nothing to undo when open never added the connection.
    if (!QSqlDatabase::contains(m_connection))
        return;
    endReading();
    {
        // The handle is scoped so it is gone before removeDatabase, which warns while a
        // QSqlDatabase still refers to the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase StationFile::db() const {
    return QSqlDatabase::database(m_connection, false);
}

bool StationFile::open(QString* error) {
    if (!QFileInfo(m_path).isFile()) {
        *error = QStringLiteral("The station's database file %1 does not exist.").arg(m_path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // Waits up to 5000 ms for a lock held by another program before a statement fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = QStringLiteral("Cannot open %1: %2").arg(m_path, db.lastError().text());
        return false;
    }
    // SQLite opens a path without reading it; this first read shows whether the file is a database
    // at all.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")) || !probe.next()) {
        *error = QStringLiteral("%1 cannot be read as a database: %2").arg(m_path, errorOf(probe));
        return false;
    }
    if (!hasTable(QStringLiteral("tests"))) {
        *error = QStringLiteral("%1 holds no trainer tables.").arg(m_path);
        return false;
    }
    return true;
}

std::optional<QString> StationFile::identity(QString* error) {
    QSqlDatabase file = db();
    QSqlQuery query(file);
    // An existing, non-empty id is reused; a missing table, no row or an empty id leads to a new
    // one being written.
    if (hasTable(IdentityTable)) {
        if (query.exec(QStringLiteral("select file_ID from file_identity")) && query.next() &&
            !query.value(0).toString().isEmpty())
            return query.value(0).toString();
    }
    // First migration of this file: give it its id, in a transaction of its own, before the
    // server is touched (the server's record of it is written with the copied rows).
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // BEGIN IMMEDIATE takes the write lock up front, and the DELETE leaves the new row as the only
    // one, replacing any empty id that was found.
    const bool written =
        query.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
        query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS file_identity (file_ID TEXT NOT NULL, "
                                  "identity_CREATION INTEGER)")) &&
        query.exec(QStringLiteral("DELETE FROM file_identity")) &&
        query.prepare(QStringLiteral("INSERT INTO file_identity VALUES (?, ?)"));
    if (written) {
        query.addBindValue(id);
        query.addBindValue(qint64(ToUnixSeconds(QDateTime::currentDateTime())));
    }
    // If any step fails, the transaction is rolled back through a fresh query so no half-written
    // identity stays; the error text comes from the last statement that ran.
    if (!written || !query.exec() || !query.exec(QStringLiteral("COMMIT"))) {
        *error = QStringLiteral("Cannot mark %1 with its identity (is the file writable?): %2")
                     .arg(m_path, errorOf(query));
        QSqlQuery(file).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    return id;
}

bool StationFile::beginReading(QString* error) {
    QSqlQuery query(db());
    // A deferred transaction takes its shared lock at the first read and keeps it to the end.
    if (!query.exec(QStringLiteral("BEGIN"))) {
        *error = QStringLiteral("Cannot start reading %1: %2").arg(m_path, errorOf(query));
        return false;
    }
    m_reading = true;
    return true;
}

void StationFile::endReading() {
    // Without an open read transaction this does nothing, so a second call, or one before
    // beginReading, changes nothing.
    if (!m_reading)
        return;
    // The commit's result is ignored; m_reading is cleared either way.
    QSqlQuery(db()).exec(QStringLiteral("COMMIT"));
    m_reading = false;
}

bool StationFile::hasTable(const QString& table) const {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"));
    query.addBindValue(table);
    return query.exec() && query.next();
}

QStringList StationFile::columns(const QString& table, QString* error) const {
    QSqlQuery query(db());
    QStringList names;
    // The table name comes from the program's own list, never from outside.
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        *error = QStringLiteral("Cannot read the columns of %1: %2").arg(table, errorOf(query));
        return {};
    }
    while (query.next())
        names << query.value(1).toString();
    // An empty list is the only failure signal callers get back; *error explains it.
    if (names.isEmpty())
        *error = QStringLiteral("%1 has no table %2.").arg(m_path, table);
    return names;
}

std::optional<qint64> StationFile::count(const QString& table, QString* error) const {
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("select count(*) from %1").arg(table)) || !query.next()) {
        *error = QStringLiteral("Cannot count the rows of %1 in the file: %2").arg(table, errorOf(query));
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

} // namespace kez
