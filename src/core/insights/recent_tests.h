#pragma once
// A client's latest tests of one protocol, as the bench's history strip shows them, with the
// change of the client's series against its baseline. Two statements, both read by the index
// on (protocol, client, ...): cheap enough for the bench to read on the window's thread.

#include "insights/real_change.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace kez {

struct RecentTest {
    qint64 testId = 0;
    qint64 created = 0; // test_CREATION, stored seconds
    double rtAve = 0;   // ms; 0 when nothing was struck in time
    double goHits = 0;  // hits of the go lights in percent (test_RT_GOHITS)
};

struct RecentTests {
    // Newest first: the latest stored tests of the client on the protocol as it is stored (a
    // test whose protocol was changed on the bench ran another protocol and is left out).
    std::vector<RecentTest> tests;
    // The figures at the series' latest test (change_reader.h); absent without a series test.
    std::optional<ChangeFigures> change;
};

// How the strip dates the test at `index`: its day ("2026-12-14"), and its time beside the day
// ("2026-12-14 09:30") when another of `tests` was saved on the same day.
QString recentTestDate(const std::vector<RecentTest>& tests, std::size_t index);

// At most `count` tests. Empty on a database failure, with the database's text in *error.
std::optional<RecentTests> readRecentTests(const QSqlDatabase& db, qint64 clientId, qint64 protocolId,
                                           int count, QString* error = nullptr);

} // namespace kez
