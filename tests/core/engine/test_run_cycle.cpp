// Whole runs in virtual time against the virtual panel, checked on the bench model, the panel's
// light log, the cues and the finished test handed to the save.

#include "engine_fixture.h"
#include "test_main.h"

#include "settings/constants.h"
#include "timing/virtual_timer.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

class TestRunCycle : public QObject {
    Q_OBJECT
private slots:
    void selfPacedWorkedExample();
    void selfPacedLightUsedTwiceTurnsLimeThenAqua();
    void fixedIntervalWorkedExample();
    void fixedIntervalPacing();
    void goNoGoWorkedExample();
    void randomIntervalCellsAndPacing();
    void selfPacedTimeOutStillAcceptsTheStrike();
    void stopStoresNothingAndLeavesTheBenchAsItWas();
    void simultaneousStepNeedsBothLights();
    void simultaneousPairCountsOnEveryPanel_data();
    void simultaneousPairCountsOnEveryPanel();
    void selfPairedOffsetIsRefusedInTwoLightModes();
    void strikeOnAnotherLightChangesNothing();
    void strikeWhileTheLastLightIsStillHeld_data();
    void strikeWhileTheLastLightIsStillHeld();
    void athleteHoldingLongerThanItReacts();
    void panelGetsIntensityScaledColours_data();
    void panelGetsIntensityScaledColours();
    void uiThreadIsNeverHeldByTheCountIn();
    void countInSecondsAreOnTheBench();
    void onlyTheStepTimerWaitsAwakeAndOnlyDuringTheTest_data();
    void onlyTheStepTimerWaitsAwakeAndOnlyDuringTheTest();
};

void TestRunCycle::selfPacedWorkedExample() {
    EngineFixture f;
    f.load(protocolOf(0, {"1,1", "1,2", "1,3"}));
    f.athlete("600,500,800");
    f.runAndCountIn();
    QVERIFY(f.state().running);
    QVERIFY(!f.state().controls.benchEnabled);
    f.advance(2000);

    const BenchState state = f.state();
    QCOMPARE(column(state, 2), QStringList({"600", "1100", "1900"}));
    QCOMPARE(column(state, 3), QStringList({"600", "500", "800"}));
    QCOMPARE(state.modeValue, QStringLiteral("1900"));
    QCOMPARE(state.progress, 100);
    QVERIFY(state.controls.benchEnabled);
    QVERIFY(!state.running);
    QCOMPARE(f.completed.size(), std::size_t(1));
    const CompletedTest& test = f.completed.front();
    QCOMPARE(test.summary, (TestSummary{500, 633, 800, 1900, 100.0f, 0.0f}));
    QCOMPARE(test.results.front(), (StepResult{false, 1, 1, 600, 600}));
    QCOMPARE(f.cues.count(Cue::CountIn), 3);
    QCOMPARE(f.cues.count(Cue::Go), 1);
    QCOMPARE(f.cues.count(Cue::CorrectHit), 2); // the last strike ends the test instead
    QCOMPARE(f.cues.count(Cue::Finished), 1);
    // The test ends with all lights off.
    for (const Rgb& light : f.bench.panel().lights())
        QVERIFY(light.isOff());
}

void TestRunCycle::selfPacedLightUsedTwiceTurnsLimeThenAqua() {
    EngineFixture f;
    f.load(protocolOf(0, {"2,5", "1,1", "2,5"}));
    f.athlete("400,400,400");
    f.runAndCountIn();
    f.advance(450);
    QCOMPARE(f.state().light(2, 5).fill, LightFill::Lime);
    QCOMPARE(f.state().light(1, 1).fill, LightFill::Red);
    f.advance(1000);
    QCOMPARE(f.state().light(2, 5).fill, LightFill::Aqua);
    QCOMPARE(f.state().light(1, 1).fill, LightFill::Aqua);
}

void TestRunCycle::fixedIntervalWorkedExample() {
    EngineFixture f;
    f.load(protocolOf(1, {"1,1", "1,2", "2,3", "1,1"}, 1000));
    f.athlete("300,350,420,-");
    f.runAndCountIn();
    f.advance(5 * 1000);

    const BenchState state = f.state();
    QCOMPARE(column(state, 2), QStringList({"300", "350", "420", "0"}));
    QCOMPARE(column(state, 3), QStringList({"", "", "", ""}));
    QCOMPARE(state.hitRatioValue, QStringLiteral("75.00 %"));
    QCOMPARE(state.modeValue, QStringLiteral("1000"));
    // (1,1) struck at step 1 and missed at step 4; (1,2) struck only.
    QCOMPARE(state.light(1, 1).fill, LightFill::Lime);
    QCOMPARE(state.light(1, 2).fill, LightFill::Aqua);
    QCOMPARE(f.completed.size(), std::size_t(1));
    QCOMPARE(f.completed.front().summary, (TestSummary{300, 356, 420, 1070, 75.0f, 0.0f}));
    QCOMPARE(f.cues.count(Cue::Miss), 1);
    for (const StepResult& result : f.completed.front().results)
        QCOMPARE(result.time2, 0);
}

void TestRunCycle::fixedIntervalPacing() {
    // 450 ms x 10 steps: step 1 lit 450 ms after the count-in, each lit 450 ms, the test ends at
    // the tick after step 10, struck or not.
    EngineFixture f;
    f.load(protocolOf(1, {"1,1", "1,2", "1,3", "1,4", "1,5", "2,1", "2,2", "2,3", "2,4", "2,5"}, 450));
    const std::int64_t runAt = f.clock().nowMs();
    f.runAndCountIn();
    f.advance(450 * 11 - 1);
    QVERIFY(f.completed.empty());
    f.advance(1);
    QCOMPARE(f.completed.size(), std::size_t(1));

    const auto lit = f.lightsLit();
    QCOMPARE(lit.size(), std::size_t(10));
    for (std::size_t step = 0; step < lit.size(); ++step)
        QCOMPARE(lit[step].ms, runAt + CountInMs + 450 * static_cast<std::int64_t>(step + 1));
    QCOMPARE(f.state().hitRatioValue, QStringLiteral("0.00 %"));
    QCOMPARE(f.state().light(2, 5).fill, LightFill::Yellow);
}

void TestRunCycle::goNoGoWorkedExample() {
    EngineFixture f;
    // Eight go and two no-go steps; six go steps and one no-go step struck.
    f.load(protocolOf(6, {"1,1", "1,2", "N1,3", "1,4", "1,5", "2,1", "N2,2", "2,3", "2,4", "2,5"}, 800));
    f.athlete("300,300,300,300,300,-,-,300,-,300");
    f.runAndCountIn();
    f.advance(800 * 11);

    QCOMPARE(f.completed.size(), std::size_t(1));
    const CompletedTest& test = f.completed.front();
    QCOMPARE(test.summary.goHits, 75.0f);
    QCOMPARE(test.summary.noGoHits, 50.0f);
    QCOMPARE(f.state().hitRatioValue, QStringLiteral("75.00 %"));
    QCOMPARE(f.state().missRatioValue, QStringLiteral("50.00 %"));
    QCOMPARE(f.cues.count(Cue::IncorrectHit), 1); // the struck no-go step
    QCOMPARE(f.cues.count(Cue::Miss), 2);         // the two go steps left alone; no-go silence
    QCOMPARE(f.cues.count(Cue::CorrectHit), 6);
    int noGoResults = 0;
    for (const StepResult& result : test.results)
        noGoResults += result.noGo ? 1 : 0;
    QCOMPARE(noGoResults, 2);
    // The no-go steps were lit in the no-go colour (green at full intensity).
    const auto lit = f.lightsLit();
    QCOMPARE(lit[2].colour, (Rgb{0, 255, 0}));
    QCOMPARE(lit[0].colour, (Rgb{255, 0, 0}));
}

void TestRunCycle::randomIntervalCellsAndPacing() {
    EngineFixture f;
    f.load(protocolOf(2, {"1,1", "1,2", "1,3", "1,4", "1,5", "2,1", "2,2", "2,3"}, 450, 400, 500));
    QCOMPARE(f.state().header2, OTimeHeader);
    QCOMPARE(f.state().modeValue, RandomText);
    f.athlete("250,250,250,250,250,250,250,250");
    const std::int64_t runAt = f.clock().nowMs();
    f.runAndCountIn();
    f.advance(8 * 500 + 500);
    QCOMPARE(f.completed.size(), std::size_t(1));

    const BenchState state = f.state();
    const auto lit = f.lightsLit();
    QCOMPARE(lit.size(), std::size_t(8));
    for (int step = 0; step < 8; ++step) {
        const int oTime = state.rows[step][2].toInt();
        QVERIFY2(oTime >= 400 && oTime <= 500 && oTime % 10 == 0, qPrintable(state.rows[step][2]));
        QCOMPARE(state.rows[step][3], QStringLiteral("250"));
        // Each step stays lit for the interval in its O-Time cell.
        if (step + 1 < 8)
            QCOMPARE(lit[step + 1].ms - lit[step].ms, std::int64_t(oTime));
    }
    // The first step waits the interval drawn at Run.
    QCOMPARE(lit[0].ms - (runAt + CountInMs), std::int64_t(state.rows[0][2].toInt()));
    QCOMPARE(f.completed.front().results[3].time1, state.rows[3][2].toInt());
    QCOMPARE(f.completed.front().results[3].time2, 250);
}

void TestRunCycle::selfPacedTimeOutStillAcceptsTheStrike() {
    EngineFixture f;
    f.load(protocolOf(0, {"1,1", "1,2"}));
    f.athlete("601000,500");
    f.runAndCountIn();
    f.advance(600000);
    QCOMPARE(f.state().modeValue, TimeOutText);
    QVERIFY(f.completed.empty());
    f.advance(2000);
    QCOMPARE(f.completed.size(), std::size_t(1));
    QCOMPARE(f.state().rows[0][2], QStringLiteral("601000"));
    QCOMPARE(f.state().modeValue, QStringLiteral("601500"));
}

void TestRunCycle::stopStoresNothingAndLeavesTheBenchAsItWas() {
    EngineFixture f;
    f.load(protocolOf(1, {"1,1", "1,2", "1,3", "1,4"}, 500));
    f.athlete("200,200,200,200");
    f.runAndCountIn();
    f.advance(1600); // steps 1 and 2 done, step 3 lit and not yet struck
    f.engine().stop();
    f.advance(5000);

    QVERIFY(f.completed.empty());
    const BenchState state = f.state();
    QCOMPARE(column(state, 2), QStringList({"200", "200", "", ""}));
    QVERIFY(state.controls.benchEnabled);
    QVERIFY(!state.running);
    // The lit light stays on the panel.
    const int channel = f.bench.layout().channel(1, 3);
    QVERIFY(!f.bench.panel().lights()[channel].isOff());
    // Stop again and a new Run both work.
    f.engine().stop();
    QVERIFY(!f.engine().run());
    f.advance(CountInMs + 500 * 5);
    QCOMPARE(f.completed.size(), std::size_t(1));
}

void TestRunCycle::simultaneousStepNeedsBothLights() {
    EngineFixture f;
    f.load(protocolOf(4, {"1,1", "1,2", "1,3"}, 600));
    f.runAndCountIn();
    f.advance(600 + 100); // step 1 lit; strike its light only
    const int first = f.bench.layout().channel(1, 1);
    const int adjacent = f.bench.layout().channel(1, 2); // offset (1, 0)
    QVERIFY(!f.bench.panel().lights()[adjacent].isOff());
    f.bench.panel().press(first);
    f.advance(100);
    f.bench.panel().releaseAll();
    f.advance(100);
    QCOMPARE(f.cues.count(Cue::CorrectHit), 0);
    // Step 2: both lights together.
    f.advance(400);
    f.bench.panel().press(f.bench.layout().channel(1, 2));
    f.bench.panel().press(f.bench.layout().channel(1, 3));
    f.advance(100);
    f.bench.panel().releaseAll();
    f.advance(1200);
    QCOMPARE(f.completed.size(), std::size_t(1));
    QCOMPARE(f.completed.front().results[0].time1, 0);
    QVERIFY(f.completed.front().results[1].time1 > 0);
    QCOMPARE(f.cues.count(Cue::CorrectHit), 1);
}

void TestRunCycle::simultaneousPairCountsOnEveryPanel_data() {
    QTest::addColumn<int>("lights");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("sameGroup"); // the panel reports the pair in one strike group
    QTest::newRow("80, vertical pair") << 80 << false << 0 << 1 << true;
    QTest::newRow("80, horizontal pair") << 80 << false << 1 << 0 << false;
    QTest::newRow("32 landscape, horizontal pair") << 32 << true << 1 << 0 << true;
    QTest::newRow("32 upright, vertical pair") << 32 << false << 0 << 1 << true;
}

void TestRunCycle::simultaneousPairCountsOnEveryPanel() {
    QFETCH(int, lights);
    QFETCH(bool, landscape);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, sameGroup);
    HeadlessBenchOptions options;
    options.panelLights = lights;
    options.landscape32 = landscape;
    EngineFixture f(options);
    ProtocolRecord protocol = protocolOf(3, {"1,1", "2,1"});
    protocol.adjacencyX = dx;
    protocol.adjacencyY = dy;
    f.load(protocol);
    f.runAndCountIn();
    const PanelLayout& layout = f.bench.layout();
    for (int q : {1, 2}) {
        const int lit = layout.channel(q, 1);
        const int partner = layout.channel(layout.adjacentQ(q, 1), layout.adjacentL(q, 1));
        QVERIFY(lit >= 0 && partner >= 0 && lit != partner);
        QCOMPARE(lit / 8 == partner / 8, sameGroup);
        f.advance(300);
        f.bench.panel().press(lit);
        f.bench.panel().press(partner);
        f.advance(50);
        f.bench.panel().releaseAll();
        f.advance(50);
    }
    QCOMPARE(f.completed.size(), std::size_t(1)); // a self-paced test ends with its last pair
    for (const StepResult& step : f.completed.front().results)
        QVERIFY(step.time2 > 0);
}

void TestRunCycle::selfPairedOffsetIsRefusedInTwoLightModes() {
    EngineFixture f;
    ProtocolRecord stored = protocolOf(3, {"1,1"});
    stored.adjacencyX = 0;
    stored.adjacencyY = 0;
    f.load(stored);
    // A stored protocol carrying (0, 0) loads, but Run says why it cannot start.
    QCOMPARE(f.engine().run(), std::optional<BenchMessage>(SelfPairedAdjacencyMessage()));
    QVERIFY(!f.state().running);
    // The modifier refuses (0, 0) in a two-light mode and keeps the offset it had.
    f.load(protocolOf(4, {"1,1"}));
    f.engine().setProtocolModification(true);
    f.engine().setAdjacency(0, 0);
    QCOMPARE(f.state().adjacency, (AdjacencyOffset{1, 0}));
    QCOMPARE(f.messages.back(), SelfPairedAdjacencyMessage());
    // A one-light mode has no partner light, so (0, 0) is harmless there.
    f.engine().selectMode(1);
    f.engine().setAdjacency(0, 0);
    QCOMPARE(f.state().adjacency, (AdjacencyOffset{0, 0}));
}

void TestRunCycle::strikeOnAnotherLightChangesNothing() {
    EngineFixture f;
    f.load(protocolOf(1, {"1,1", "1,2"}, 500));
    f.runAndCountIn();
    f.advance(600);
    f.bench.panel().press(f.bench.layout().channel(3, 3));
    f.advance(50);
    f.bench.panel().releaseAll();
    f.advance(1000);
    QCOMPARE(f.completed.size(), std::size_t(1));
    QCOMPARE(f.completed.front().results[0].time1, 0);
    QCOMPARE(f.cues.count(Cue::CorrectHit), 0);
    QCOMPARE(f.cues.count(Cue::IncorrectHit), 0);
}

void TestRunCycle::strikeWhileTheLastLightIsStillHeld_data() {
    QTest::addColumn<QStringList>("steps");
    // (1,1) is channel 7 (group 1), (1,6) channel 6 (group 1), (1,2) channel 15 (group 2).
    QTest::newRow("next light in the same group") << QStringList{"1,1", "1,6", "1,1"};
    QTest::newRow("next light in a higher group") << QStringList{"1,1", "1,2", "1,1"};
    QTest::newRow("next light in a lower group") << QStringList{"1,2", "1,1", "1,2"};
}

void TestRunCycle::strikeWhileTheLastLightIsStillHeld() {
    // Alternate hands on the virtual panel: each light is struck 30 ms after it comes on while
    // the last one is still down, and let go 20 ms later. Every strike counts when the poll
    // first sees it, wherever the panel reports the two lights.
    QFETCH(QStringList, steps);
    EngineFixture f;
    f.load(protocolOf(0, steps));
    f.runAndCountIn();
    VirtualPanel& panel = f.bench.panel();
    int previous = -1;
    for (const QString& step : steps) {
        f.advance(30);
        const ParsedStep light = parseStep(step);
        const int channel = f.bench.layout().channel(light.q, light.l);
        panel.press(channel);
        f.advance(20);
        if (previous >= 0)
            panel.release(previous);
        previous = channel;
    }
    QCOMPARE(f.completed.size(), std::size_t(1));
    // Each press comes just after that millisecond's poll and is seen by the next, 10 ms on.
    QCOMPARE(column(f.state(), 3), QStringList({"40", "50", "50"}));
}

void TestRunCycle::athleteHoldingLongerThanItReacts() {
    // The simulated athlete reacts in 60 ms and holds each strike 80 ms: it strikes the next
    // light while the last is still down, and a light that comes again at once is lifted first.
    // The self-paced test runs to its end, each strike timed within one poll of the truth.
    EngineFixture f;
    f.load(protocolOf(0, {"1,1", "1,2", "2,3", "2,3", "1,1"}));
    VirtualAthlete& athlete = f.athlete("60,60,60,60,60");
    f.runAndCountIn();
    const std::int64_t startMs = f.clock().nowMs();
    f.advance(1000);

    QCOMPARE(f.completed.size(), std::size_t(1));
    const std::vector<StrikeTruth> truth = athlete.strikes();
    QCOMPARE(truth.size(), std::size_t(5));
    const std::vector<StepResult>& results = f.completed.front().results;
    for (std::size_t step = 0; step < truth.size(); ++step) {
        const std::int64_t late = results[step].time1 - (truth[step].pressMs - startMs);
        QVERIFY2(late >= 0 && late < 10,
                 qPrintable(QStringLiteral("step %1: %2 ms").arg(step + 1).arg(late)));
    }
    // Struck while the previous light was down, except the repeated light, lifted first.
    for (const std::size_t step : {1, 2, 4})
        QVERIFY(truth[step].pressMs < truth[step - 1].releaseMs);
    QVERIFY(truth[3].pressMs >= truth[2].releaseMs + VirtualAthlete::RestrikeUpMs);
}

void TestRunCycle::panelGetsIntensityScaledColours_data() {
    QTest::addColumn<bool>("optimiseColour");
    QTest::addColumn<int>("intensity");
    QTest::addColumn<int>("expectedRed");
    QTest::newRow("brightness profile, intensity 5") << false << 5 << 127;
    QTest::newRow("colour-accuracy profile, intensity 5") << true << 5 << 67;
    QTest::newRow("colour-accuracy profile, full") << true << 10 << 134;
}

void TestRunCycle::panelGetsIntensityScaledColours() {
    QFETCH(bool, optimiseColour);
    QFETCH(int, intensity);
    QFETCH(int, expectedRed);
    HeadlessBenchOptions options;
    options.settings.optimiseColour = optimiseColour;
    EngineFixture f(options);
    ProtocolRecord protocol = protocolOf(0, {"1,1"});
    protocol.intensity = intensity;
    f.load(protocol);
    f.runAndCountIn();
    QCOMPARE(f.lightsLit().back().colour, (Rgb{static_cast<std::uint8_t>(expectedRed), 0, 0}));
}

void TestRunCycle::uiThreadIsNeverHeldByTheCountIn() {
    // Run returns at once: the count-in runs on the timer, and Stop during it ends the test.
    EngineFixture f;
    f.load(protocolOf(0, {"1,1"}));
    const std::int64_t before = f.clock().nowMs();
    QVERIFY(!f.engine().run());
    QCOMPARE(f.clock().nowMs(), before);
    QCOMPARE(f.cues.count(Cue::CountIn), 1);
    f.advance(1500);
    QCOMPARE(f.state().countInLeft, 2);
    f.engine().stop();
    QCOMPARE(f.state().countInLeft, 0);
    f.advance(5000);
    QCOMPARE(f.cues.count(Cue::Go), 0);
    QVERIFY(f.lightsLit().empty());
}

void TestRunCycle::countInSecondsAreOnTheBench() {
    // 3, 2, 1 a second apart with the beats, gone with "go" as the first light comes on.
    EngineFixture f;
    f.load(protocolOf(0, {"1,1", "1,2"}));
    QCOMPARE(f.state().countInLeft, 0);
    f.engine().run();
    QList<int> shown{f.state().countInLeft};
    for (int second = 0; second < 3; ++second) {
        f.advance(1000);
        shown << f.state().countInLeft;
    }
    QCOMPARE(shown, QList<int>({3, 2, 1, 0}));
    QCOMPARE(f.lightsLit().size(), std::size_t(1));
    QVERIFY(f.state().running);
}

void TestRunCycle::onlyTheStepTimerWaitsAwakeAndOnlyDuringTheTest_data() {
    QTest::addColumn<int>("intervalMs"); // 0 = self-paced
    QTest::addColumn<QString>("end");    // "completed", "stopped", "stopped in the count-in"
    QTest::newRow("self-paced, completed") << 0 << "completed";
    QTest::newRow("self-paced, stopped") << 0 << "stopped";
    QTest::newRow("fixed interval, completed") << 500 << "completed";
    QTest::newRow("fixed interval, stopped") << 500 << "stopped";
    QTest::newRow("fixed interval, stopped in the count-in") << 500 << "stopped in the count-in";
}

void TestRunCycle::onlyTheStepTimerWaitsAwakeAndOnlyDuringTheTest() {
    // Waiting awake costs processor time: an idle trainer, the count-in and the strike poll
    // sleep; only the step timer waits awake, from the first light to the test's end. Its
    // idle-state request (opening a device) is made by Run itself, before the count-in, so no
    // tick ever opens it; it lasts to the test's end.
    QFETCH(int, intervalMs);
    QFETCH(QString, end);
    EngineFixture f;
    const VirtualTimerFactory& timers = *f.bench.virtualTimers();
    f.load(protocolOf(intervalMs ? 1 : 0, {"1,1", "1,2", "1,3"}, intervalMs));
    f.athlete("200,200,200");
    QCOMPARE(timers.timersWaitingAwake(), 0);
    QCOMPARE(timers.timersHoldingIdleStateRequest(), 0);
    f.engine().run();
    QCOMPARE(timers.timersHoldingIdleStateRequest(), 1);
    QCOMPARE(timers.timersWaitingAwake(), 0);
    f.advance(CountInMs - 1);
    QCOMPARE(timers.timersWaitingAwake(), 0);
    if (end == QLatin1String("stopped in the count-in")) {
        f.engine().stop();
        QCOMPARE(timers.timersHoldingIdleStateRequest(), 0);
        return;
    }
    f.advance(1);
    QVERIFY(f.state().running);
    QCOMPARE(timers.timersWaitingAwake(), 1);
    QCOMPARE(timers.timersHoldingIdleStateRequest(), 1);
    f.advance(250);
    QCOMPARE(timers.timersWaitingAwake(), 1);
    if (end == QLatin1String("stopped"))
        f.engine().stop();
    else
        f.advance(5000);
    QVERIFY(!f.state().running);
    QCOMPARE(timers.timersWaitingAwake(), 0);
    QCOMPARE(timers.timersHoldingIdleStateRequest(), 0);
    // The next test waits awake again.
    f.runAndCountIn();
    QCOMPARE(timers.timersWaitingAwake(), 1);
    QCOMPARE(timers.timersHoldingIdleStateRequest(), 1);
}

KEZ_TEST_GUILESS_MAIN(TestRunCycle)
#include "test_run_cycle.moc"
