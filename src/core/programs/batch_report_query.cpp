/*
 * Reads a batch's stored tests and a client's display name over a named Qt SQL connection, each
 * with one prepared query bound by position. readBatchTests maps each row to a BatchTest by column
 * index, so the select list and the value(n) reads below must change together.
 */
#include "batch_report_query.h"

#include "data/sql_dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kez {

std::optional<std::vector<BatchTest>> readBatchTests(const QString& connectionName, int batchId,
                                                     QString* error) {
    // The false argument fetches the named connection without opening it, so the caller must have
    // opened it already.
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery query(db);
    // The creation column goes through the connection's SqlDialect and comes back as column 4,
    // named DT, read as text below.
    query.prepare(QStringLiteral("select test_LIGHT_COUNT, client_UNID, test_PANEL_TYPE, test_SPARE_INT, ") +
                  SqlDialect::of(db).dateTimeOfSeconds(QStringLiteral("test_CREATION")) +
                  QStringLiteral(" as DT, test_RT_TOTAL, test_RT_GOHITS "
                                 "from tests where batch_UNID = ? order by test_UNID;"));
    query.addBindValue(batchId);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        // A failed query gives an empty optional, unlike a batch with no tests, which gives an
        // empty vector.
        return std::nullopt;
    }
    std::vector<BatchTest> tests;
    while (query.next()) {
        BatchTest test;
        test.lightCount = query.value(0).toInt();
        test.clientId = query.value(1).toInt();
        test.panelType = query.value(2).toInt();
        // test_SPARE_INT is read as text into adminId.
        test.adminId = query.value(3).toString();
        test.dateTime = query.value(4).toString();
        test.rtTotal = query.value(5).toInt();
        // The go-hit percentage keeps its fraction; the other numeric columns are read as int.
        test.goHitsPercent = query.value(6).toDouble();
        tests.push_back(test);
    }
    return tests;
}

QString readClientName(const QString& connectionName, int clientId) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.prepare(
        QStringLiteral("select client_FIRSTNAME, client_LASTNAME from clients where client_UNID = ?;"));
    query.addBindValue(clientId);
    // A failed query and an unknown client both give an empty string.
    if (!query.exec() || !query.next())
        return QString();
    // One blank joins the two columns; a null column reads as empty, leaving a lone leading or
    // trailing blank.
    return query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
}

} // namespace kez
