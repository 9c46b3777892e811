/*
 * Decides whether a completed test read back from a kept file could really have come from a bench
 * run, and returns the reason in words when it could not. impossibleKeptTest looks only at the
 * test's own values: the mode, the result count, the end time, the settings, and then each step in
 * turn. It stops at the first problem it finds. keptTestRefusal runs those checks first, then
 * looks up the rows the test refers to through SqlBenchData. It keeps a failed database read apart
 * from a refusal: the read's reason goes to the caller and the returned reason is empty.
 */
#include "keeping/kept_test_check.h"

#include "data/test_mode.h"
#include "data/unix_time.h"
#include "engine/unrunnable_settings.h"
#include "settings/panel_type.h"

#include <QDateTime>
#include <algorithm>

namespace kez {

namespace {

// The tolerance for an end time ahead of now: one day, or 86400 seconds.
constexpr qint64 SecondsPerDay = 24 * 60 * 60;

// Accepts an end from the local midnight of 2000-01-01 through nowSeconds plus one day, inclusive.
// For example, with now at N, an end of N + 86400 passes and N + 86401 is refused.
QString endedRefusal(qint64 endedSeconds, qint64 nowSeconds) {
    const qint64 earliest = ToUnixSeconds(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    if (endedSeconds >= earliest && endedSeconds <= nowSeconds + SecondsPerDay)
        return {};
    // When the seconds cannot be formatted as a date, the message falls back to the raw number.
    const QString when = FromUnixSeconds(endedSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("it ended at %1, before 2000-01-01 or more than a day from now")
        .arg(when.isEmpty() ? QString::number(endedSeconds) : when);
}

// The mode, the random range and the adjacency offset are passed to unrunnableSetting, which
// judges the settings as the bench would.
QString settingsRefusal(const CompletedTest& test) {
    switch (unrunnableSetting(test.mode, test.randomMin, test.randomMax,
                              AdjacencyOffset{test.adjacencyX, test.adjacencyY})) {
    case UnrunnableSetting::None:
        return {};
    case UnrunnableSetting::SelfPairedLights:
        return QStringLiteral("mode %1 pairs each light with the light beside it, and the offset (0, 0) "
                              "pairs it with itself: the bench runs no such test")
            .arg(test.mode);
    case UnrunnableSetting::ReversedRandomRange:
        return QStringLiteral("its random interval runs from %1 down to %2 ms: the bench runs no such test")
            .arg(test.randomMin)
            .arg(test.randomMax);
    }
    // This is reached only for a value outside the listed cases, and it refuses nothing.
    return {};
}

QString stepRefusal(const CompletedTest& test, std::size_t index) {
    const StepResult& step = test.results[index];
    const TestMode& mode = testMode(test.mode);
    // Messages count steps from 1, while index counts from 0.
    const qsizetype number = qsizetype(index) + 1;
    // The order of the checks decides which reason is shown when a step breaks several rules.
    if (!panelHasLight(test.panelType, step.q, step.l))
        return QStringLiteral("step %1 names the light (%2,%3), which the %4 panel does not have")
            .arg(number)
            .arg(step.q)
            .arg(step.l)
            .arg(panelTypeName(test.panelType));
    if (step.noGo && mode.lightKind != LightKind::GoNoGo)
        return QStringLiteral("step %1 is a no-go step, and mode %2 (%3) has none")
            .arg(number)
            .arg(test.mode)
            .arg(mode.itemCaption);
    // A self-paced step waits for its strike however long that takes; an interval step lasts
    // its interval, and a fixed-interval test stores nothing as its second time.
    if (mode.timingKind == TimingKind::SelfPaced)
        return {};
    // Either time above 2 × 9999 = 19998 ms refuses the step. For example, times of 20000 and 0
    // give a longest time of 20000, which is refused.
    const int longest = std::max(step.time1, step.time2);
    if (longest > LongestIntervalStepMs)
        return QStringLiteral("step %1 has a time of %2 ms, longer than a step of mode %3 (%4) lasts")
            .arg(number)
            .arg(longest)
            .arg(test.mode)
            .arg(mode.itemCaption);
    if (mode.timingKind == TimingKind::FixedInterval && step.time2 != 0)
        return QStringLiteral("step %1 has a second time of %2 ms, which mode %3 (%4) never stores")
            .arg(number)
            .arg(step.time2)
            .arg(test.mode)
            .arg(mode.itemCaption);
    return {};
}

} // namespace

QString impossibleKeptTest(const CompletedTest& test, qint64 nowSeconds) {
    // The mode is checked first, so the later checks that look the mode up only see a code that
    // isValidModeCode accepts.
    if (!isValidModeCode(test.mode))
        return QStringLiteral("mode %1 is none of the modes 0..%2").arg(test.mode).arg(TestModeCount - 1);
    // A count below 1 is refused even when the results match it, and every step lookup below
    // relies on results.size() equalling lightCount.
    if (test.lightCount < 1 || test.results.size() != std::size_t(test.lightCount))
        return QStringLiteral("it holds %1 results for %2 lights")
            .arg(test.results.size())
            .arg(test.lightCount);
    if (QString why = endedRefusal(test.endedSeconds, nowSeconds); !why.isEmpty())
        return why;
    if (QString why = settingsRefusal(test); !why.isEmpty())
        return why;
    // The first step with a problem ends the check, and later steps are not looked at.
    for (std::size_t index = 0; index < test.results.size(); ++index)
        if (QString why = stepRefusal(test, index); !why.isEmpty())
            return why;
    return {};
}

QString keptTestRefusal(const CompletedTest& test, SqlBenchData& data, qint64 nowSeconds,
                        QString* databaseError) {
    // The file's own values are checked before any database read is made.
    if (QString impossible = impossibleKeptTest(test, nowSeconds); !impossible.isEmpty())
        return impossible;
    QString error;
    // Each read either fails (the database's reason goes to the caller) or answers.
    auto failed = [&error, databaseError] {
        if (error.isEmpty())
            return false;
        *databaseError = error;
        return true;
    };
    const bool clientExists = data.readClientName(test.clientId, &error).has_value();
    if (failed())
        return {};
    if (!clientExists)
        return QStringLiteral("there is no client with id %1").arg(test.clientId);
    // The administrator is looked up among the clients, so an id with no client row is refused.
    const bool adminExists = data.readClientName(test.adminId, &error).has_value();
    if (failed())
        return {};
    if (!adminExists)
        return QStringLiteral("there is no administrator with id %1 (no client has that id)")
            .arg(test.adminId);
    // A batch id of 0 means no batch, so no read is made.
    if (test.batchId != 0) {
        const std::optional<bool> batchExists = data.batchExists(test.batchId, &error);
        if (failed())
            return {};
        // A read that gives no answer and no error is not treated as a missing batch.
        if (batchExists && !*batchExists)
            return QStringLiteral("there is no batch with id %1").arg(test.batchId);
    }
    const std::optional<ProtocolRecord> protocol = data.readProtocol(test.protocolId, &error);
    if (failed())
        return {};
    if (!protocol)
        return QStringLiteral("there is no protocol with id %1").arg(test.protocolId);
    // Even when the protocol exists, a step count that differs from the test's result count
    // refuses the test.
    if (protocol->steps.size() != test.results.size())
        return QStringLiteral("it has %1 steps, and protocol %2 has %3")
            .arg(test.results.size())
            .arg(test.protocolId)
            .arg(protocol->steps.size());
    return {};
}

} // namespace kez
