/*
 * Checks a server database against the installation schema. schemaTableColumns parses each CREATE
 * TABLE statement into its table name and its column names, then adds by hand the tables that the
 * dialect creates outside that list. checkServerSchema compares each table's columns, in ordinal
 * order, with the server's information_schema. Only when every table matches does it count the
 * built-in protocols and the stored tests. schemaColumnSpelling builds a map from lower-cased
 * names to schema spellings once, from the embedded installation data.
 */
#include "data/server_schema_check.h"

#include "data/database_server_installer.h"
#include "data/installation_rows.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace kez {

QList<std::pair<QString, QStringList>> schemaTableColumns(const QStringList& schemaStatements) {
    // A statement must be one whole CREATE TABLE ending in ");" to match, so index statements are
    // skipped. DotMatchesEverything lets the column list span several lines.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+) \\((.*)\\);$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    QList<std::pair<QString, QStringList>> tables;
    for (const QString& statement : schemaStatements) {
        const auto match = createTable.match(statement);
        if (!match.hasMatch())
            continue;
        QStringList columns;
        // Each comma-separated definition gives its first word, so "test_UNID INTEGER PRIMARY KEY"
        // yields "test_UNID".
        for (const QString& definition : match.captured(2).split(QLatin1Char(',')))
            columns << definition.trimmed().section(QLatin1Char(' '), 0, 0);
        tables.append({match.captured(1), columns});
    }
    // These column lists must stay in step with the CREATE statements in SqlDialect
    // (stationSchema, keptTestsTable, touchBoardTestsTable, migratedTestsTable), which are not
    // part of the schema statements.
    tables.append(
        {QStringLiteral("test_stations"), {QStringLiteral("test_UNID"), QStringLiteral("station_NAME")}});
    tables.append({QStringLiteral("kept_tests"), {QStringLiteral("kept_ID"), QStringLiteral("test_UNID")}});
    tables.append({QStringLiteral("touch_board_tests"),
                   {QStringLiteral("test_UNID"), QStringLiteral("touch_DELAY_MS"),
                    QStringLiteral("touch_STRAY_TOUCHES"), QStringLiteral("touch_FRAMES"),
                    QStringLiteral("touch_LAG_MEDIAN_MS"), QStringLiteral("touch_LAG_P99_MS"),
                    QStringLiteral("touch_LAG_MAX_MS")}});
    tables.append({QStringLiteral("migrated_tests"),
                   {QStringLiteral("test_KEY"), QStringLiteral("test_UNID"), QStringLiteral("station_NAME"),
                    QStringLiteral("migration_TIME"), QStringLiteral("file_ID")}});
    return tables;
}

QString schemaColumnSpelling(const QString& name) {
    // The map is built once, on the first call. If the embedded data cannot be loaded, it stays
    // empty and every name comes back unchanged.
    static const QHash<QString, QString> spellings = [] {
        QHash<QString, QString> byFolded;
        const auto data = loadEmbeddedInstallationData(nullptr);
        if (data)
            for (const auto& [table, columns] : schemaTableColumns(data->schemaStatements))
                for (const QString& column : columns)
                    byFolded.insert(column.toLower(), column);
        return byFolded;
    }();
    return spellings.value(name.toLower(), name);
}

ServerSchemaCheck checkServerSchema(QSqlDatabase db, const InstallationData& data) {
    ServerSchemaCheck check;
    // A single prepared statement is reused for every table, with only the bound name changing.
    QSqlQuery columns(db);
    if (!columns.prepare(
            QStringLiteral("select column_name from information_schema.columns where table_schema = "
                           "current_schema() and table_name = ? order by ordinal_position"))) {
        check.error = databaseText(columns);
        return check;
    }
    for (const auto& [table, expected] : schemaTableColumns(data.schemaStatements)) {
        // The server folds unquoted names to lower case, so "kept_tests" is looked up as stored,
        // and a name like "test_stations" stays as it is.
        columns.bindValue(0, table.toLower());
        if (!columns.exec()) {
            check.error = databaseText(columns);
            return check;
        }
        QStringList found;
        while (columns.next())
            found << columns.value(0).toString();
        QStringList wanted;
        for (const QString& column : expected)
            wanted << column.toLower();
        // When no rows come back, the table is absent. Any difference in the names or in their
        // order counts as a mismatch, because rows are inserted by position.
        if (found.isEmpty())
            check.problems << QStringLiteral("the table %1 is missing").arg(table);
        else if (found != wanted)
            check.problems << QStringLiteral("the table %1 has the columns (%2), not (%3)")
                                  .arg(table, found.join(QStringLiteral(", ")),
                                       wanted.join(QStringLiteral(", ")));
    }
    // Counting is skipped while the layout differs, since the count query could fail on a missing
    // table.
    if (!check.problems.isEmpty())
        return check;
    QSqlQuery count(db);
    // The built-in protocols are taken to be ids 1 through the number installed. With 3 protocols,
    // for example, ids 1, 2 and 3 are counted.
    if (!count.exec(
            QStringLiteral("select (select count(*) from protocols where protocol_UNID between 1 and %1), "
                           "(select count(*) from tests)")
                .arg(data.protocols.size())) ||
        !count.next()) {
        check.error = databaseText(count);
        return check;
    }
    check.builtInProtocols = count.value(0).toInt();
    check.tests = count.value(1).toLongLong();
    // For example, finding 100 of 104 reports "4 of the 104 built-in protocols are missing".
    if (check.builtInProtocols < data.protocols.size())
        check.problems << QStringLiteral("%1 of the %2 built-in protocols are missing")
                              .arg(data.protocols.size() - check.builtInProtocols)
                              .arg(data.protocols.size());
    return check;
}

} // namespace kez
