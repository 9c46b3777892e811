/*
 * Brings a shared PostgreSQL database up to the trainer's installation without changing or
 * removing what is already there. install opens a connection under a name of its own, runs
 * writeMissing, and closes the connection afterwards. writeMissing works inside one transaction
 * holding an advisory lock. It lists the tables present before creating anything, so the report
 * can tell found tables from added ones. It then runs the dialect's schema, writes reference rows
 * and built-in protocols in Keep mode, and moves id sequences past the installed ids. summary
 * turns the report into text for the operator.
 */
#include "data/database_server_installer.h"

#include "data/database.h"
#include "data/installation_rows.h"
#include "data/sql_dialect.h"
#include "data/unix_time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <atomic>

namespace kez {

namespace {

// Two administrators installing at once wait for each other instead of both adding rows.
constexpr qint64 InstallLockKey = 0x4b455a494e5354; // "KEZINST"

// Tables whose rows the installation writes with their own ids: their sequences must follow.
const QList<std::pair<QString, QString>> TablesWithInstalledIds = {
    {QStringLiteral("clients"), QStringLiteral("client_UNID")},
    {QStringLiteral("protocols"), QStringLiteral("protocol_UNID")}};

// Names are lower-cased to match PostgreSQL's folding of unquoted names, and the caller
// lower-cases its side too. On failure the set is empty and `error` is set. Callers must check
// `error`, because an empty set also describes an empty database.
QSet<QString> existingTables(QSqlDatabase db, QString* error) {
    QSet<QString> names;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select table_name from information_schema.tables "
                                   "where table_schema = current_schema()"))) {
        *error = databaseText(query);
        return names;
    }
    while (query.next())
        names.insert(query.value(0).toString().toLower());
    return names;
}

} // namespace

// Takes the name from each schema statement that begins "CREATE TABLE name". The tables added
// outside that schema text are then appended by name.
QStringList trainerTableNames(const InstallationData& data) {
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"));
    QStringList names;
    for (const QString& statement : data.schemaStatements) {
        const auto match = createTable.match(statement);
        if (match.hasMatch())
            names << match.captured(1);
    }
    names << QStringLiteral("test_stations") << QStringLiteral("migrated_files")
          << QStringLiteral("migrated_tests") << SqlDialect::keptTestsTableName()
          << SqlDialect::touchBoardTestsTableName();
    return names;
}

// A failed report shows only its error. wasEmpty means none of the trainer's tables was there, so
// the text is a single line about creating everything.
QString ServerInstallReport::summary() const {
    if (!ok)
        return error;
    QStringList lines;
    if (wasEmpty()) {
        lines << QStringLiteral("Found an empty database: created the tables %1, %2 reference rows and %3 "
                                "built-in protocols.")
                     .arg(tablesAdded.join(QStringLiteral(", ")))
                     .arg(referenceRowsAdded)
                     .arg(builtInProtocolsAdded);
        return lines.join(QLatin1Char('\n'));
    }
    lines << QStringLiteral("Found the tables %1 and %2 built-in protocols.")
                 .arg(tablesFound.join(QStringLiteral(", ")))
                 .arg(builtInProtocolsFound);
    if (!addedAnything()) {
        lines << QStringLiteral("Nothing was missing; nothing was changed.");
    } else {
        if (!tablesAdded.isEmpty())
            lines
                << QStringLiteral("Added the missing tables %1.").arg(tablesAdded.join(QStringLiteral(", ")));
        if (referenceRowsAdded > 0)
            lines << QStringLiteral("Added %1 missing reference rows.").arg(referenceRowsAdded);
        if (builtInProtocolsAdded > 0)
            lines << QStringLiteral("Added %1 missing built-in protocols.").arg(builtInProtocolsAdded);
        lines << QStringLiteral("Nothing that was there was changed or removed.");
    }
    return lines.join(QLatin1Char('\n'));
}

// fail runs ROLLBACK on a separate query. Every early return after BEGIN therefore undoes what
// this transaction had written.
bool ServerInstaller::writeMissing(const QString& connectionName, ServerInstallReport* report) const {
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const SqlDialect dialect = SqlDialect::of(db);
    QSqlQuery query(db);
    auto fail = [&](const QString& why) {
        report->error = why;
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!query.exec(QStringLiteral("BEGIN")))
        return fail(QStringLiteral("Could not start writing: %1").arg(databaseText(query)));
    // PostgreSQL releases a transaction-level advisory lock at COMMIT or ROLLBACK. A second
    // installer blocks here until the first ends, and then sees its tables.
    if (!query.exec(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(InstallLockKey)))
        return fail(QStringLiteral("Could not take the installation lock: %1").arg(databaseText(query)));

    QString error;
    // The list is taken after the lock and before any CREATE, so found and added reflect the state
    // this transaction started from.
    const QSet<QString> before = existingTables(db, &error);
    if (!error.isEmpty())
        return fail(QStringLiteral("Could not list the tables: %1").arg(error));
    for (const QString& table : trainerTableNames(m_data))
        (before.contains(table.toLower()) ? report->tablesFound : report->tablesAdded) << table;
    if (before.contains(QStringLiteral("protocols"))) {
        // Counts the rows whose id lies between 1 and N, where N is the number of built-in
        // protocols. With 12 built-in protocols that is ids 1 to 12.
        if (!query.exec(QStringLiteral("select count(*) from protocols where protocol_UNID between 1 and %1")
                            .arg(m_data.protocols.size())) ||
            !query.next())
            return fail(
                QStringLiteral("Could not count the built-in protocols: %1").arg(databaseText(query)));
        report->builtInProtocolsFound = query.value(0).toInt();
        // Releases the result so the same query object can run the schema statements.
        query.finish();
    }

    // These statements run whether or not the tables exist. A table already present must therefore
    // not make a statement fail, since any error here rolls back everything.
    const QStringList schema = dialect.schemaStatements(m_data.schemaStatements) + dialect.stationSchema() +
                               dialect.tablesBesideTests();
    for (const QString& statement : schema)
        if (!query.exec(statement))
            return fail(QStringLiteral("Could not create the tables (%1): %2")
                            .arg(statement.section(QLatin1Char('\n'), 0, 0), databaseText(query)));

    // One timestamp serves every row this install writes.
    const qint64 installTime = ToUnixSeconds(QDateTime::currentDateTime());
    for (const ReferenceTable& table : m_data.referenceTables)
        if (!writeReferenceTable(db, table, installTime, ExistingRows::Keep, &report->referenceRowsAdded,
                                 &error))
            return fail(error);
    if (!writeBuiltInProtocols(db, m_data.protocols, installTime, ExistingRows::Keep,
                               &report->builtInProtocolsAdded, &error))
        return fail(error);
    // Rows were inserted with explicit ids, so the sequences must be moved past them. Otherwise
    // the next row added normally would get an id that is already taken.
    for (const auto& [table, idColumn] : TablesWithInstalledIds)
        for (const QString& statement : dialect.identityCatchUp(table, idColumn))
            if (!query.exec(statement))
                return fail(
                    QStringLiteral("Could not set the next id of %1: %2").arg(table, databaseText(query)));

    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(QStringLiteral("Could not finish writing: %1").arg(databaseText(query)));
    return true;
}

ServerInstallReport ServerInstaller::install(const DatabaseServerConfig& server) const {
    // The counter gives each call its own connection name, so installs running at once never share
    // one QSqlDatabase connection.
    static std::atomic<int> installCount{0};
    const QString connectionName = QStringLiteral("kez-server-installer-%1").arg(++installCount);
    ServerInstallReport report;
    QString error;
    if (!openServerDatabase(connectionName, server, false, &error).isOpen()) {
        report.error = error;
        return report;
    }
    report.ok = writeMissing(connectionName, &report);
    // The rollback undid every write, so the counts of added rows are zeroed. The found counts are
    // kept.
    if (!report.ok) {
        // Nothing was written: the lists describe what would have been done.
        report.tablesAdded.clear();
        report.referenceRowsAdded = 0;
        report.builtInProtocolsAdded = 0;
    }
    closeDatabase(connectionName);
    return report;
}

// The embedded data is loaded again on each call. If it is missing or malformed, the report
// carries that error and no connection is opened.
ServerInstallReport installServerDatabase(const DatabaseServerConfig& server) {
    ServerInstallReport report;
    QString error;
    auto data = loadEmbeddedInstallationData(&error);
    if (!data) {
        report.error = error;
        return report;
    }
    return ServerInstaller(std::move(*data)).install(server);
}

} // namespace kez
