#pragma once
// Stored tests for results tests: a full `tests` row with the values a test cares about and
// its steps. Link with kez_core_data (see installed_database.h).

#include "client_and_protocol_rows.h"

#include <QSqlQuery>
#include <QVariant>
#include <vector>

namespace kez::testing {

struct StoredTestRow {
    int batchId = 0;
    qint64 clientId = 1;
    qint64 protocolId = 8;
    int panelType = 0;
    qint64 creation = 1700000000;
    int mode = 1;
    QString comment;
    int interval = 450, randomMin = 400, randomMax = 500;
    int intensity = 10;
    int goColour = 0;
    qint64 goCustom1 = 255, goCustom2 = 65280;
    int noGoColour = 1;
    qint64 noGoCustom1 = 16711680, noGoCustom2 = 8421504;
    int adjacencyX = 1, adjacencyY = 0;
    int lightCount = 20;
    int rtMin = 250, rtAve = 300, rtMax = 400, rtTotal = 6000;
    double goHits = 100, noGoHits = 0;
    bool protocolModified = false;
    qint64 adminId = 1;
    // The stored steps: {noGo, Q, L, time1, time2}.
    struct Step {
        int noGo, q, l, time1, time2;
    };
    std::vector<Step> steps;
};

// Inserts the test and its steps; returns the test id (0 on failure).
inline qint64 addStoredTest(const QSqlDatabase& db, const StoredTestRow& t) {
    const QVariantList values{t.batchId,     t.clientId,
                              t.protocolId,  t.panelType,
                              t.creation,    t.mode,
                              t.comment,     t.interval,
                              t.randomMin,   t.randomMax,
                              t.intensity,   t.goColour,
                              t.goCustom1,   t.goCustom2,
                              t.noGoColour,  t.noGoCustom1,
                              t.noGoCustom2, t.adjacencyX,
                              t.adjacencyY,  t.lightCount,
                              t.rtMin,       t.rtAve,
                              t.rtMax,       t.rtTotal,
                              0.0,           t.goHits,
                              t.noGoHits,    t.protocolModified ? 1 : 0,
                              t.adminId,     0};
    const qint64 id = insertRow(db, QStringLiteral("tests"), QStringLiteral("test_UNID"), values);
    if (!id)
        return 0;
    for (const StoredTestRow::Step& s : t.steps) {
        if (!insertRow(db, QStringLiteral("results"), QStringLiteral("result_UNID"),
                       {id, s.noGo, s.q, s.l, s.time1, s.time2}))
            return 0;
    }
    return id;
}

// Adds a client with a country, a birth date and a gender; returns its id (0 on failure).
inline qint64 addFullClient(const QSqlDatabase& db, const QString& first, const QString& last, int country,
                            qint64 birth, int gender, int objective = 2, const QString& group = QString(),
                            const QString& occupation = QString(), const QString& position = QString()) {
    const QString none = QStringLiteral("");
    return insertRow(db, QStringLiteral("clients"), QStringLiteral("client_UNID"),
                     {0, gender, first, last, birth, objective, 0, 0, country, occupation, group, position,
                      none, none, none, none, 0});
}

} // namespace kez::testing
