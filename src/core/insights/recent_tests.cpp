/*
 * Reads a client's newest tests of one protocol for the history strip with one bounded statement.
 * It then asks ChangeReader for the whole series and keeps the figures at its latest test.
 * recentTestDate formats an entry's date against the rest of the list.
 */
#include "insights/recent_tests.h"

#include "data/bound_statement.h"
#include "data/unix_time.h"
#include "insights/change_reader.h"

#include <QSqlQuery>

namespace kez {

// Adds the time only when another entry falls on the same calendar day, so a day with a single
// test reads by date alone.
QString recentTestDate(const std::vector<RecentTest>& tests, std::size_t index) {
    const QDateTime created = FromUnixSeconds(tests[index].created);
    for (std::size_t other = 0; other < tests.size(); ++other) {
        if (other != index && FromUnixSeconds(tests[other].created).date() == created.date())
            return created.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return created.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<RecentTests> readRecentTests(const QSqlDatabase& db, qint64 clientId, qint64 protocolId,
                                           int count, QString* error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Only tests whose protocol was changed on the bench are left out here, unlike
    // seriesCondition, so program tests and tests without an RT Ave still show. A negative count
    // becomes limit 0.
    const QString failure = execBound(
        query,
        {QStringLiteral("select test_UNID, test_CREATION, test_RT_AVE, test_RT_GOHITS from tests "
                        "where protocol_UNID = ? and client_UNID = ? and coalesce(test_PROTOCOL_MOD, 0) <> 1 "
                        "order by test_CREATION desc, test_UNID desc limit %1")
             .arg(qMax(0, count)),
         {protocolId, clientId}});
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    RecentTests recent;
    while (query.next())
        recent.tests.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(),
                                query.value(2).toDouble(), query.value(3).toDouble()});
    // Ends the first result before the second statement runs on the same connection.
    query.finish();
    const std::optional<SeriesChange> series = ChangeReader(db).series(clientId, protocolId, {}, error);
    if (!series)
        return std::nullopt;
    if (const ChangeFigures* last = series->last())
        recent.change = *last;
    return recent;
}

} // namespace kez
