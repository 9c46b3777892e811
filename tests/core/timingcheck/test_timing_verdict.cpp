// The timing check's verdict from its figures: exact, usable or unreliable at the boundaries,
// and a round that proves nothing is never called exact.

#include "settings/interface_language.h"
#include "timingcheck/timing_check.h"
#include "test_main.h"

#include <QtTest>

using namespace kez;

// Declaring the metatype lets TimingVerdict serve as a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(kez::TimingVerdict)

namespace {

// Builds a finished round with 50 paced lights and 50 timed strikes. Pacing figures end with p99
// and max, with the first fixed at 0.01, and the strike p99 also serves as the strike maximum.
TimingCheckRound round(double pacingP99, double pacingMax, double strikeP99, bool busy) {
    TimingCheckRound r;
    r.busy = busy;
    r.finished = true;
    r.paced = 50;
    r.struck = 50;
    r.pacingMs = {0.01, pacingP99, pacingMax};
    r.strikeMs = {0, strikeP99, strikeP99};
    return r;
}

} // namespace

class TestTimingVerdict : public QObject {
    Q_OBJECT

private slots:
    void verdictFollowsTheWorstRound_data();
    void verdictFollowsTheWorstRound();
    void roundsThatProveNothingAreUnreliable();
    void sentencePointsToRealtimeHelpOnlyWithoutRealtime();
    void unreliableSaysWhatToDo_data();
    void unreliableSaysWhatToDo();
    void sleepOnlyRoundsAreShownButNotJudged();
    void jsonSaysHowEachRoundWaitedAndWhetherTheIdleStateRequestHeld();
};

void TestTimingVerdict::verdictFollowsTheWorstRound_data() {
    QTest::addColumn<int>("scanMs");
    QTest::addColumn<double>("pacingP99");
    QTest::addColumn<double>("pacingMax");
    QTest::addColumn<double>("strikeP99");
    QTest::addColumn<TimingVerdict>("verdict");
    // Rows bracket the exact limits: pacing p99 0.5 passes and 0.6 does not, pacing max 2.0 passes
    // and 2.5 does not, and strike p99 may reach the scan period plus 1 (2 ms at a 1 ms scan, 11
    // ms at a 10 ms scan, but not 12).
    QTest::newRow("at the exact limits") << 1 << 0.5 << 2.0 << 2.0 << TimingVerdict::Exact;
    QTest::newRow("strike within a 10 ms poll + 1") << 10 << 0.1 << 0.2 << 11.0 << TimingVerdict::Exact;
    QTest::newRow("pacing p99 just over exact") << 1 << 0.6 << 1.0 << 1.0 << TimingVerdict::Usable;
    QTest::newRow("one late light") << 1 << 0.1 << 2.5 << 1.0 << TimingVerdict::Usable;
    QTest::newRow("strike 2 ms past the poll") << 10 << 0.1 << 0.2 << 12.0 << TimingVerdict::Usable;
    // The usable limits hold at pacing p99 2 ms, max 10 ms and strike p99 4 ms for a 1 ms scan.
    // The rows below exceed one of them: p99 3.5, max 108, or strike 14 at a 10 ms scan.
    QTest::newRow("at the usable limits") << 1 << 2.0 << 10.0 << 4.0 << TimingVerdict::Usable;
    QTest::newRow("normal priority, busy") << 1 << 3.5 << 4.0 << 1.0 << TimingVerdict::Unreliable;
    QTest::newRow("a light 108 ms late") << 10 << 1.0 << 108.0 << 10.0 << TimingVerdict::Unreliable;
    QTest::newRow("strikes late by the poll thread") << 10 << 0.1 << 0.2 << 14.0 << TimingVerdict::Unreliable;
}

void TestTimingVerdict::verdictFollowsTheWorstRound() {
    QFETCH(int, scanMs);
    QFETCH(double, pacingP99);
    QFETCH(double, pacingMax);
    QFETCH(double, strikeP99);
    QFETCH(TimingVerdict, verdict);
    TimingCheckReport report;
    report.scanMs = scanMs;
    // A quiet round within every limit: the busy round decides.
    report.rounds = {round(0.01, 0.02, 0, false), round(pacingP99, pacingMax, strikeP99, true)};
    QCOMPARE(judgeTiming(report), verdict);
    // The order of the rounds does not matter.
    std::swap(report.rounds[0], report.rounds[1]);
    QCOMPARE(judgeTiming(report), verdict);
}

void TestTimingVerdict::roundsThatProveNothingAreUnreliable() {
    TimingCheckReport report;
    // A report with no rounds is unreliable, never exact.
    QCOMPARE(judgeTiming(report), TimingVerdict::Unreliable);
    report.rounds = {round(0.01, 0.02, 0, false), round(0.01, 0.02, 0, true)};
    QCOMPARE(judgeTiming(report), TimingVerdict::Exact);
    // One unfinished round spoils the report even though its figures are within every limit.
    report.rounds[1].finished = false;
    QCOMPARE(judgeTiming(report), TimingVerdict::Unreliable);
    report.rounds[1].finished = true;
    report.rounds[1].struck = 0; // no strike was timed: zeros mean nothing
    // With struck at 0 the zero strike figures are not read as perfect timing, so the report falls
    // to unreliable.
    QCOMPARE(judgeTiming(report), TimingVerdict::Unreliable);
}

void TestTimingVerdict::sentencePointsToRealtimeHelpOnlyWithoutRealtime() {
    PriorityOutcome normal;
    PriorityOutcome granted;
    granted.route = RealtimeRoute::Service;
    granted.priority = 20;
    const QString readme = realtimeHelpChapter();
    // The help chapter is named for a default outcome but not for one granted through the service,
    // even at the same verdict.
    QVERIFY(verdictSentence(TimingVerdict::Usable, normal).contains(readme));
    QVERIFY(!verdictSentence(TimingVerdict::Usable, granted).contains(readme));
    // Different verdicts give different sentences for the same outcome.
    QVERIFY(verdictSentence(TimingVerdict::Exact, granted) !=
            verdictSentence(TimingVerdict::Unreliable, granted));
}

// An unreliable verdict tells the operator what to do, in either language: close other programs,
// give the trainer real-time priority by one of two ways (the rtkit service, or the package's one
// step, the kez-realtime group, with where to read more) when the timers lacked it, and check again.
void TestTimingVerdict::unreliableSaysWhatToDo_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("steps");        // what the text says in either case
    QTest::addColumn<QStringList>("priorityWays"); // only when the timers had no real-time priority
    QTest::newRow("English") << true << QStringList{"Close other programs", "Run the check again"}
                             << QStringList{"rtkit", "usermod -aG kez-realtime", "Real-time priority",
                                            "man kez", "log out and in"};
    QTest::newRow("Chinese") << false << QStringList{"关闭其他程序", "再运行一次检查"}
                             << QStringList{"rtkit", "usermod -aG kez-realtime", "“实时优先级”", "man kez",
                                            "注销并重新登录"};
}

void TestTimingVerdict::unreliableSaysWhatToDo() {
    QFETCH(bool, english);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, priorityWays);
    InterfaceTranslation translation;
    // Only English needs a translation installed; the Chinese row reads the untranslated texts.
    if (english)
        QVERIFY(translation.install(InterfaceLanguage::English));

    PriorityOutcome normal;
    PriorityOutcome granted;
    granted.route = RealtimeRoute::Direct;
    granted.priority = 40;
    const QString withoutPriority = verdictSentence(TimingVerdict::Unreliable, normal);
    // An outcome that was never known must read exactly like one without real-time priority.
    const QString threadsNeverStarted = verdictSentence(TimingVerdict::Unreliable, std::nullopt);
    const QString withPriority = verdictSentence(TimingVerdict::Unreliable, granted);
    QCOMPARE(threadsNeverStarted, withoutPriority);
    for (const QString& step : steps) {
        QVERIFY2(withoutPriority.contains(step, Qt::CaseInsensitive),
                 qPrintable(step + "\n" + withoutPriority));
        QVERIFY2(withPriority.contains(step, Qt::CaseInsensitive), qPrintable(step + "\n" + withPriority));
    }
    // The steps come in order: close, priority, check again.
    QVERIFY(withoutPriority.indexOf(steps[0], 0, Qt::CaseInsensitive) < withoutPriority.indexOf("rtkit"));
    QVERIFY(withoutPriority.indexOf("kez-realtime") <
            withoutPriority.indexOf(steps[1], 0, Qt::CaseInsensitive));
    for (const QString& way : priorityWays) {
        QVERIFY2(withoutPriority.contains(way), qPrintable(way + "\n" + withoutPriority));
        // A granted outcome leaves out every priority way and keeps only the general steps.
        QVERIFY2(!withPriority.contains(way), qPrintable(way + "\n" + withPriority));
    }
}

void TestTimingVerdict::sleepOnlyRoundsAreShownButNotJudged() {
    // The trainer waits awake in a test, so a slow sleep-only round does not spoil the verdict;
    // a report of sleep-only rounds alone proves nothing.
    TimingCheckReport report;
    // Awake, a pacing p99 of 3.5 ms and a max of 75 ms would be unreliable. With awakeWait false
    // the round is kept out of the verdict.
    TimingCheckRound slowSleep = round(3.5, 75.0, 1.0, false);
    slowSleep.awakeWait = false;
    report.rounds = {slowSleep, round(0.05, 0.2, 1.0, false)};
    QCOMPARE(judgeTiming(report), TimingVerdict::Exact);
    // Raising the awake round's max to 3 ms, past the exact 2 ms, turns the verdict to usable,
    // which shows that only that round is judged.
    report.rounds[1].pacingMs.max = 3.0;
    QCOMPARE(judgeTiming(report), TimingVerdict::Usable);
    slowSleep.pacingMs = {0.01, 0.02, 0.03};
    report.rounds = {slowSleep};
    // Only the sleep-only round remains. Its figures are within every limit, yet nothing is
    // proven.
    QCOMPARE(judgeTiming(report), TimingVerdict::Unreliable);
}

void TestTimingVerdict::jsonSaysHowEachRoundWaitedAndWhetherTheIdleStateRequestHeld() {
    TimingCheckReport report;
    TimingCheckRound sleeping = round(0.4, 0.9, 1.0, false);
    sleeping.awakeWait = false;
    // Both rounds get a timerCpuMsPerS figure, and the JSON check reads back the awake round's
    // 3.25.
    sleeping.timerCpuMsPerS = 0.5;
    TimingCheckRound awake = round(0.02, 0.05, 1.0, false);
    awake.timerCpuMsPerS = 3.25;
    report.rounds = {sleeping, awake};
    QJsonObject json = toJson(report);
    const QJsonArray rounds = json.value(QLatin1String("rounds")).toArray();
    QCOMPARE(rounds[0].toObject().value(QLatin1String("wait")).toString(), QStringLiteral("sleep"));
    QCOMPARE(rounds[1].toObject().value(QLatin1String("wait")).toString(), QStringLiteral("awake"));
    QCOMPARE(rounds[1].toObject().value(QLatin1String("timerCpuMsPerS")).toDouble(), 3.25);
    // With no idle-state request stored, the JSON still carries the object, with held false.
    QCOMPARE(json.value(QLatin1String("idleStateRequest")).toObject().value(QLatin1String("held")).toBool(),
             false);

    // A failed request keeps its detail text, which the JSON copies under detail.
    report.idleStateRequest =
        TMMTimer::LatencyOutcome{false, QStringLiteral("/dev/cpu_dma_latency could not be opened")};
    json = toJson(report);
    QJsonObject request = json.value(QLatin1String("idleStateRequest")).toObject();
    QCOMPARE(request.value(QLatin1String("held")).toBool(), false);
    QCOMPARE(request.value(QLatin1String("detail")).toString(), report.idleStateRequest->detail);
    // Changing held on the stored outcome and converting again shows that the JSON follows it.
    report.idleStateRequest->held = true;
    request = toJson(report).value(QLatin1String("idleStateRequest")).toObject();
    QCOMPARE(request.value(QLatin1String("held")).toBool(), true);
}

KEZ_TEST_GUILESS_MAIN(TestTimingVerdict)
#include "test_timing_verdict.moc"
