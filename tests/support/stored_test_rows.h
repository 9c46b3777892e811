#pragma once
// Stored tests for the analysis and progress tests: a tests row with the values that matter
// and its result rows, added to an installed database (see installed_database.h).

#include "client_and_protocol_rows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <vector>

namespace kez::testing {

struct ResultRow {
    int aux = 0;
    int q = 1;
    int l = 1;
    int time1 = 0;
    int time2 = 0;
};

struct TestRow {
    qint64 clientId = 1;
    qint64 batchId = 0;
    int panelType = 0; // 0 KEZ80, 1 KEZ32P, 2 KEZ32L
    qint64 created = 1700000000;
    int mode = 1; // Reactive
    QString comment;
    int rtMin = 0;
    int rtAve = 0;
    int rtMax = 0;
    int goColour = 1;
    int noGoColour = 0;
    qint64 goCustom1 = 255;
    std::vector<ResultRow> results;
};

// Stores the test and its results; returns the new test id (0 on failure).
inline qint64 addStoredTest(const QSqlDatabase& db, const TestRow& row) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into tests (batch_UNID, client_UNID, protocol_UNID, test_PANEL_TYPE, test_CREATION, "
        "test_TYPE, "
        "test_COMMENT, test_INTERVAL, test_RAND_MIN, test_RAND_MAX, test_INTENSITY, test_GO_COLOUR, "
        "test_GO_CUSTOM1, test_GO_CUSTOM2, test_NOGO_COLOUR, test_NOGO_CUSTOM1, test_NOGO_CUSTOM2, "
        "test_ADJACENCY_X, test_ADJACENCY_Y, test_LIGHT_COUNT, test_RT_MIN, test_RT_AVE, test_RT_MAX, "
        "test_RT_TOTAL, test_SPARE_REAL, test_RT_GOHITS, test_RT_NOGOHITS, test_PROTOCOL_MOD, "
        "test_SPARE_INT, "
        "test_SPARE_INT2) values(?, ?, 1, ?, ?, ?, ?, 450, 400, 500, 10, ?, ?, 65280, ?, 16711680, 0, 1, 0, "
        "?, "
        "?, ?, ?, 0, 0, 100, 0, 0, 1, 0)"));
    for (const QVariant& v : QVariantList{row.batchId, row.clientId, row.panelType, row.created, row.mode,
                                          row.comment, row.goColour, row.goCustom1, row.noGoColour,
                                          int(row.results.size()), row.rtMin, row.rtAve, row.rtMax})
        query.addBindValue(v);
    if (!query.exec())
        return 0;
    const qint64 testId = query.lastInsertId().toLongLong();
    for (const ResultRow& r : row.results) {
        if (!runSql(db, QStringLiteral("insert into results values(null, ?, ?, ?, ?, ?, ?)"),
                    {testId, r.aux, r.q, r.l, r.time1, r.time2})
                 .isEmpty())
            return 0;
    }
    return testId;
}

} // namespace kez::testing
