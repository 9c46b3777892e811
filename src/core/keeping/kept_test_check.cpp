#include "keeping/kept_test_check.h"

#include "data/unix_time.h"
#include "data/test_mode.h"

#include <QDateTime>

namespace kez {

namespace {

constexpr qint64 SecondsPerDay = 24 * 60 * 60;

} // namespace

QString impossibleKeptTest(const CompletedTest& test, qint64 nowSeconds) {
    if (test.mode < 0 || test.mode >= TestModeCount)
        return QStringLiteral("mode %1 is none of the modes 0..%2").arg(test.mode).arg(TestModeCount - 1);
    if (test.results.size() != std::size_t(test.lightCount))
        return QStringLiteral("it holds %1 results for %2 lights")
            .arg(test.results.size())
            .arg(test.lightCount);
    const qint64 earliest = ToUnixSeconds(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    if (test.endedSeconds < earliest || test.endedSeconds > nowSeconds + SecondsPerDay) {
        const QString when =
            FromUnixSeconds(test.endedSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return QStringLiteral("it ended at %1, before 2000-01-01 or more than a day from now")
            .arg(when.isEmpty() ? QString::number(test.endedSeconds) : when);
    }
    return {};
}

QString keptTestRefusal(const CompletedTest& test, BenchData& data, qint64 nowSeconds,
                        QString* databaseError) {
    if (QString impossible = impossibleKeptTest(test, nowSeconds); !impossible.isEmpty())
        return impossible;
    QString error;
    const bool clientExists = data.readClientName(test.clientId, &error).has_value();
    if (!error.isEmpty()) {
        *databaseError = error;
        return {};
    }
    if (!clientExists)
        return QStringLiteral("there is no client with id %1").arg(test.clientId);
    const bool protocolExists = data.readProtocol(test.protocolId, &error).has_value();
    if (!error.isEmpty()) {
        *databaseError = error;
        return {};
    }
    if (!protocolExists)
        return QStringLiteral("there is no protocol with id %1").arg(test.protocolId);
    return {};
}

} // namespace kez
