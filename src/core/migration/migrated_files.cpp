/*
 * Keeps the server's table of migrated station files. The table is made when absent, looked up by
 * the file's identity before a migration, written when the migration goes ahead, and turned into a
 * sentence for the refusal message. Every call uses the caller's connection, so it takes part in
 * that connection's open transaction.
 */
#include "migration/migrated_files.h"

#include "data/installation_rows.h"
#include "data/sql_dialect.h"
#include "data/unix_time.h"

#include <QSqlQuery>
#include <QVariant>

namespace kez {

bool ensureMigratedFilesTable(QSqlDatabase db, QString* error) {
    QSqlQuery query(db);
    // Looked for first: `install-db --server` makes it, and an account with rights on the
    // trainer's tables only need not be allowed to create tables. A server installed before
    // the table existed gets it here, from an account that may create it.
    if (query.exec(QStringLiteral("select to_regclass('migrated_files') is not null")) && query.next() &&
        query.value(0).toBool())
        return true;
    // Reached when the lookup found no table or could not run; either way the create is tried, and
    // its error is the one reported.
    if (query.exec(SqlDialect::migratedFilesTable()))
        return true;
    *error = QStringLiteral("Cannot create the table of migrated files (run the first migration as the "
                            "database's owner): %1")
                 .arg(databaseText(query));
    return false;
}

std::optional<MigratedFile> findMigratedFile(QSqlDatabase db, const QString& fileId, QString* error) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select file_ID, station_NAME, file_PATH, migration_TIME, tests_COUNT "
                                 "from migrated_files where file_ID = ?"));
    query.addBindValue(fileId);
    if (!query.exec()) {
        *error = QStringLiteral("Cannot read the table of migrated files: %1").arg(databaseText(query));
        return std::nullopt;
    }
    // No row is not an error: an empty result with *error left untouched means the file was never
    // migrated, and the caller tells that apart from a failed read by *error.
    if (!query.next())
        return std::nullopt;
    return MigratedFile{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toLongLong(), query.value(4).toLongLong()};
}

bool recordMigratedFile(QSqlDatabase db, const MigratedFile& file, QString* error) {
    QSqlQuery query(db);
    // A positional insert, so the order of the bound values below must match the table's column
    // order.
    query.prepare(QStringLiteral("insert into migrated_files values (?, ?, ?, ?, ?)"));
    for (const QVariant& value : QVariantList{file.fileId, file.station, file.path, file.time, file.tests})
        query.addBindValue(value);
    if (query.exec())
        return true;
    *error = QStringLiteral("Cannot record the migrated file: %1").arg(databaseText(query));
    return false;
}

QString describeMigratedFile(const MigratedFile& file) {
    // The time is in local seconds, so FromUnixSeconds gives back the local minute; the second arg
    // fills %4 after the first has filled %1 to %3.
    return QStringLiteral("on %1 from station %2 (%3), %4 tests")
        .arg(FromUnixSeconds(file.time).toString(QStringLiteral("yyyy-MM-dd HH:mm")), file.station, file.path)
        .arg(file.tests);
}

} // namespace kez
