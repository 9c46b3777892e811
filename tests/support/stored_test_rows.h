#pragma once
// Stored tests for the analysis and progress tests: the few values their pictures depend on,
// stored through the results tests' full row (stored_tests.h).

#include "stored_tests.h"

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
    qint64 protocolId = 1;
};

// Stores the test and its results; returns the new test id (0 on failure).
inline qint64 addStoredTest(const QSqlDatabase& db, const TestRow& row) {
    StoredTestRow stored;
    stored.batchId = int(row.batchId);
    stored.clientId = row.clientId;
    stored.protocolId = row.protocolId;
    stored.panelType = row.panelType;
    stored.creation = row.created;
    stored.mode = row.mode;
    stored.comment = row.comment;
    stored.goColour = row.goColour;
    stored.goCustom1 = row.goCustom1;
    stored.noGoColour = row.noGoColour;
    stored.noGoCustom2 = 0;
    stored.lightCount = int(row.results.size());
    stored.rtMin = row.rtMin;
    stored.rtAve = row.rtAve;
    stored.rtMax = row.rtMax;
    stored.rtTotal = 0;
    for (const ResultRow& r : row.results)
        stored.steps.push_back({r.aux, r.q, r.l, r.time1, r.time2});
    return addStoredTest(db, stored);
}

} // namespace kez::testing
