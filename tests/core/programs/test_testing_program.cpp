// Whole testing programs in virtual time against the virtual panel with scripted athletes:
// the proaction average, the reaction staircase, the dialogs, the stored runs, and Stop.

#include "program_rig.h"
#include "test_main.h"

#include "programs/testing_report.h"
#include "settings/interface_language.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Faster = QStringLiteral("优秀的成绩，新的时间间隔：");
const QString Slower = QStringLiteral("太慢，时间间隔已提高到：");
const QString Current = QStringLiteral("当前时间间隔");

using Decision = ReactionStaircase::Decision;

std::vector<int> intervalsOf(const std::vector<CompletedTest>& tests, std::size_t from) {
    std::vector<int> intervals;
    for (std::size_t i = from; i < tests.size(); ++i)
        intervals.push_back(tests[i].interval);
    return intervals;
}

// The report's recount over the tests the program handed to the save.
QString reportedThresholdLine(const std::vector<CompletedTest>& tests) {
    std::vector<BatchTest> stored;
    for (const CompletedTest& test : tests) {
        BatchTest row;
        row.lightCount = test.lightCount;
        row.rtTotal = test.summary.total;
        row.goHitsPercent = static_cast<double>(test.summary.goHits);
        stored.push_back(row);
    }
    const QStringList lines = buildTestingReport(QStringLiteral("A"), stored, QStringLiteral(", ")).textLines;
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class TestTestingProgram : public QObject {
    Q_OBJECT
private slots:
    void workedExampleRunsBothStagesAndStoresEveryRun();
    void standingFollowsTheWholeProgram();
    void raisedIntervalIsSaidSoInEnglish();
    void staircase_data();
    void staircase();
    void programProtocolsOfTheLayoutInUse_data();
    void programProtocolsOfTheLayoutInUse();
    void stopEndsTheProgramInEveryStage_data();
    void stopEndsTheProgramInEveryStage();
    void operatorRunEndsTheProgram();
    void betweenRunsTheBenchKeepsTheBatchAndNeedsTheClient();
    void noClientNoBatch();
    void goNoGoBenchIsClearedWithoutAWarning_data();
    void goNoGoBenchIsClearedWithoutAWarning();
    void exitLeavesNothingBehind();
    void intervalLeavingTheRangeEndsTheStage();
    void missingProtocolEndsTheProgramWithAMessage();
    void everyEndLeavesTheBatch_data();
    void everyEndLeavesTheBatch();
    void abandonedWhileAResultIsOpen_data();
    void abandonedWhileAResultIsOpen();
};

void TestTestingProgram::workedExampleRunsBothStagesAndStoresEveryRun() {
    ProgramRig rig;
    const QString script = ProgramScript(20)
                               .proactionRuns({9000, 8800, 8200, 8000, 7900, 7900})
                               .block({85, 90, 80}, 400)
                               .block({70, 60, 75}, 380)
                               .text();
    rig.start(script);
    QCOMPARE(rig.batchesCreated, 1);
    QVERIFY(rig.program.active());
    QVERIFY(rig.runToEnd());

    const ProgramRecord& record = rig.program.record();
    QCOMPARE(record.end, ProgramRecord::End::Finished);
    QCOMPARE(record.proactionTotals, (std::vector<int>{9000, 8800, 8200, 8000, 7900, 7900}));
    QCOMPARE(record.proactionAverage, 8000);
    QCOMPARE(record.startIntervalMs, 400);
    QCOMPARE(record.blocks.size(), std::size_t(2));
    QCOMPARE(record.blocks[0].decision, Decision::Lower);
    QCOMPARE(record.blocks[1].decision, Decision::Raise);
    QCOMPARE(record.blocks[1].goHitPercents, (std::vector<float>{70, 60, 75}));
    QCOMPARE(record.thresholdMs, std::optional<int>(400));

    QCOMPARE(rig.dialogs.proactionShown, std::vector<int>{8000});
    QCOMPARE(rig.dialogs.countdowns, (std::vector<QString>{Current + "400 ms", Faster + "380 ms"}));
    QCOMPARE(rig.dialogs.reactionShown, (std::vector<std::pair<int, int>>{{8000, 400}}));
    QCOMPARE(rig.dialogs.reports, (std::vector<std::pair<int, QString>>{{41, QStringLiteral("Ada Runner")}}));
    QCOMPARE(rig.finishedCount, 1);

    // Every run went to the save, tagged with the batch: six self-paced runs of protocol 2,
    // then the reaction runs of protocol 9 at the interval they ran, as modified protocols.
    const auto& tests = rig.f.completed;
    QCOMPARE(tests.size(), std::size_t(12));
    for (std::size_t i = 0; i < tests.size(); ++i) {
        QCOMPARE(tests[i].batchId, 41);
        QCOMPARE(tests[i].lightCount, 20);
        QCOMPARE(tests[i].mode, i < 6 ? 0 : 1);
        QCOMPARE(tests[i].protocolId, QString(i < 6 ? "2" : "9"));
        QCOMPARE(tests[i].protocolModified, i >= 6);
    }
    QCOMPARE(tests[5].summary.total, 7900);
    QCOMPARE(intervalsOf(tests, 6), (std::vector<int>{400, 400, 400, 380, 380, 380}));
    QCOMPARE(tests[11].summary.goHits, 75.0f);
    // The end of the program clears the bench.
    QVERIFY(rig.f.state().protocolName.isEmpty());
    QVERIFY(rig.f.state().controls.testingEnabled);
}

// What the bench shows of the program at every step of the worked example: the stage, the run
// and whether it counts, the block and its interval, and what comes next.
void TestTestingProgram::standingFollowsTheWholeProgram() {
    ProgramRig rig;
    QStringList stages;
    QStringList steps; // "place | next" at every move
    QObject::connect(&rig.program, &TestingProgram::standingChanged, [&] {
        const ProgramStandingText text = describeStanding(rig.program.standing());
        if (stages.isEmpty() || stages.back() != text.stage)
            stages << text.stage;
        steps << text.place + " | " + text.next;
    });
    QStringList atDialogs; // what stands behind each dialog the program opens
    rig.dialogs.duringCountdown = [&] { atDialogs << describeStanding(rig.program.standing()).place; };
    rig.dialogs.duringResult = rig.dialogs.duringCountdown;
    rig.start(ProgramScript(20)
                  .proactionRuns({9000, 8800, 8200, 8000, 7900, 7900})
                  .block({85, 90, 80}, 400)
                  .block({70, 60, 75}, 380)
                  .text());
    QVERIFY(rig.runToEnd());

    // Stage 1: each run while it waits and while it runs; runs 1 and 2 are practice.
    auto proactionRun = [](int n) {
        return QStringLiteral("第 %1 / 6 次：").arg(n) + (n <= 2 ? "练习，不计入" : "计入平均值");
    };
    auto afterRest = [](int n) { return QStringLiteral("下一步：休息 1 秒后进行第 %1 次").arg(n); };
    QStringList expected{proactionRun(1) + " | 下一步：第 1 次马上开始"};
    for (int n = 1; n <= 6; ++n) {
        if (n > 1)
            expected << proactionRun(n) + " | " + afterRest(n);
        expected << proactionRun(n) + " | " +
                        (n < 6 ? afterRest(n + 1) : QStringLiteral("下一步：Proaction 结果"));
    }
    // Stage 2: a block passed at 400 ms (its third run may decide it, and does), a block failed
    // at 380 ms, the threshold.
    // Each run says how many of the three a pass needs have passed so far.
    const QString block1 = QStringLiteral("第 1 组，第 %1 次，最多 5 次：在 400 ms 已通过 %2 / 3 次 | ");
    const QString block2 = QStringLiteral("第 2 组，第 %1 次，最多 5 次：在 380 ms 已通过 0 / 3 次 | ");
    const QString mayDecide = QStringLiteral("下一步：本次可能决定这一组的结果");
    expected << "第 3 至 6 次的平均值：8000 ms | 下一步：Proaction 结果"
             << "第 1 组（400 ms） | 下一步：倒计时结束后进行第 1 次" << block1.arg(1).arg(0) + afterRest(2)
             << block1.arg(2).arg(1) + afterRest(2) << block1.arg(2).arg(1) + afterRest(3)
             << block1.arg(3).arg(2) + afterRest(3) << block1.arg(3).arg(2) + mayDecide
             << "第 1 组在 400 ms 通过 | 下一步：倒计时后进行第 2 组（380 ms）"
             << "第 2 组（380 ms） | 下一步：倒计时结束后进行第 1 次" << block2.arg(1) + afterRest(2)
             << block2.arg(2) + afterRest(2) << block2.arg(2) + afterRest(3) << block2.arg(3) + afterRest(3)
             << block2.arg(3) + mayDecide << "阈值：400 ms | 下一步：Reaction 结果"
             << " | "; // the program ended: nothing to show
    QCOMPARE(steps, expected);
    QCOMPARE(stages, (QStringList{"阶段 1 / 2：Proaction", "阶段 2 / 2：Reaction", QString()}));
    QCOMPARE(atDialogs, (QStringList{"第 3 至 6 次的平均值：8000 ms", "第 1 组（400 ms）",
                                     "第 2 组（380 ms）", "阈值：400 ms"}));
}

// The countdown after a failed block says the interval went up, as it did; so does the bench.
void TestTestingProgram::raisedIntervalIsSaidSoInEnglish() {
    InterfaceTranslation english;
    QVERIFY(english.install(InterfaceLanguage::English));
    ProgramRig rig;
    QStringList decided;
    QObject::connect(&rig.program, &TestingProgram::standingChanged, [&] {
        const ProgramStanding standing = rig.program.standing();
        if (standing.step == ProgramStanding::Step::NewInterval) {
            const ProgramStandingText text = describeStanding(standing);
            decided << text.place + " | " + text.next;
        }
    });
    rig.start(ProgramScript(20)
                  .proactionRuns(std::vector<int>(6, 8000))
                  .block({70, 60, 75}, 400)
                  .block({85, 90, 80}, 420)
                  .text());
    QVERIFY(rig.runToEnd());
    QCOMPARE(rig.program.record().thresholdMs, std::optional<int>(420));
    QCOMPARE(
        QStringList(rig.dialogs.countdowns.begin(), rig.dialogs.countdowns.end()),
        (QStringList{"Current time interval: 400 ms", "Too slow; the time interval is raised to: 420 ms"}));
    QCOMPARE(decided,
             QStringList{"Block 1 not passed at 400 ms | Next: a countdown, then block 2 at 420 ms"});
}

void TestTestingProgram::staircase_data() {
    QTest::addColumn<QList<QList<int>>>("blocks");
    QTest::addColumn<QList<int>>("blockRuns");
    QTest::addColumn<QStringList>("countdowns");
    QTest::addColumn<int>("threshold");

    // Proaction always averages 8000 ms over 20 lights: the first block runs at 400 ms.
    QTest::newRow("run 5 decides a split block")
        << QList<QList<int>>{{85, 60, 85, 60, 85}, {70, 60, 75}} << QList<int>{5, 3}
        << QStringList{Current + "400 ms", Faster + "380 ms"} << 400;
    QTest::newRow("run 5 fails a split block")
        << QList<QList<int>>{{85, 60, 85, 60, 60}, {85, 90, 80}} << QList<int>{5, 3}
        << QStringList{Current + "400 ms", Slower + "420 ms"} << 420;
    QTest::newRow("failing first, then passing")
        << QList<QList<int>>{{70, 60, 75}, {85, 90, 80}} << QList<int>{3, 3}
        << QStringList{Current + "400 ms", Slower + "420 ms"} << 420;
    QTest::newRow("failing twice, then passing")
        << QList<QList<int>>{{0, 0, 0}, {75, 75, 75}, {80, 80, 80}} << QList<int>{3, 3, 3}
        << QStringList{Current + "400 ms", Slower + "420 ms", Slower + "440 ms"} << 440;
    QTest::newRow("passing twice, then failing")
        << QList<QList<int>>{{100, 100, 100}, {80, 75, 80, 80}, {60, 100, 60, 60}} << QList<int>{3, 4, 4}
        << QStringList{Current + "400 ms", Faster + "380 ms", Faster + "360 ms"} << 380;
}

void TestTestingProgram::staircase() {
    QFETCH(QList<QList<int>>, blocks);
    QFETCH(QList<int>, blockRuns);
    QFETCH(QStringList, countdowns);
    QFETCH(int, threshold);

    ProgramScript script(20);
    script.proactionRuns({8000, 8000, 8000, 8000, 8000, 8000});
    int interval = 400;
    for (int b = 0; b < blocks.size(); ++b) {
        script.block(std::vector<int>(blocks[b].begin(), blocks[b].end()), interval);
        if (b + 1 < countdowns.size())
            interval = countdowns[b + 1].section(QStringLiteral("："), 1).remove(" ms").toInt();
    }
    ProgramRig rig;
    rig.start(script.text());
    QVERIFY(rig.runToEnd());

    const ProgramRecord& record = rig.program.record();
    QCOMPARE(record.end, ProgramRecord::End::Finished);
    QCOMPARE(QStringList(rig.dialogs.countdowns.begin(), rig.dialogs.countdowns.end()), countdowns);
    QCOMPARE(int(record.blocks.size()), blockRuns.size());
    for (int b = 0; b < blockRuns.size(); ++b)
        QCOMPARE(int(record.blocks[b].goHitPercents.size()), blockRuns[b]);
    QCOMPARE(record.thresholdMs, std::optional<int>(threshold));
    QCOMPARE(rig.dialogs.reactionShown.back().second, threshold);
    // The report of the stored batch says the same.
    QCOMPARE(reportedThresholdLine(rig.f.completed),
             QStringLiteral("Reaction time threshold:   %1 ms").arg(threshold));
}

void TestTestingProgram::programProtocolsOfTheLayoutInUse_data() {
    QTest::addColumn<int>("panelLights");
    QTest::addColumn<int>("lights");
    QTest::addColumn<QString>("proactionId");
    QTest::addColumn<QString>("reactionId");
    QTest::newRow("80 lights, 10") << 80 << 10 << "1"
                                   << "8";
    QTest::newRow("80 lights, 30") << 80 << 30 << "3"
                                   << "10";
    QTest::newRow("32 lights landscape, 10") << 32 << 10 << "81"
                                             << "84";
}

void TestTestingProgram::programProtocolsOfTheLayoutInUse() {
    QFETCH(int, panelLights);
    QFETCH(int, lights);
    QFETCH(QString, proactionId);
    QFETCH(QString, reactionId);

    ProgramRig rig(panelLights);
    rig.dialogs.batch = BatchChoice{false, 1, lights};
    rig.start(ProgramScript(lights)
                  .proactionRuns(std::vector<int>(6, 400 * lights))
                  .block({100, 100, 100}, 400)
                  .block({0, 0, 0}, 380)
                  .text());
    QVERIFY(rig.runToEnd());
    QCOMPARE(rig.program.record().end, ProgramRecord::End::Finished);
    QCOMPARE(rig.program.record().startIntervalMs, 400);
    const auto& tests = rig.f.completed;
    QCOMPARE(tests.size(), std::size_t(12));
    for (std::size_t i = 0; i < tests.size(); ++i) {
        QCOMPARE(tests[i].protocolId, i < 6 ? proactionId : reactionId);
        QCOMPARE(tests[i].lightCount, lights);
    }
}

void TestTestingProgram::stopEndsTheProgramInEveryStage_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("savedBefore");
    QTest::newRow("during proaction run 3") << 0 << 2;
    QTest::newRow("resting after proaction run 3") << 1 << 3;
    QTest::newRow("stage 1 result pending") << 2 << 6;
    QTest::newRow("during reaction run 2") << 3 << 7;
    QTest::newRow("resting after reaction run 1") << 4 << 7;
    QTest::newRow("new interval pending") << 5 << 9;
    QTest::newRow("stage 2 result pending") << 6 << 12;
}

void TestTestingProgram::stopEndsTheProgramInEveryStage() {
    QFETCH(int, where);
    QFETCH(int, savedBefore);

    ProgramRig rig;
    rig.start(ProgramScript(20)
                  .proactionRuns(std::vector<int>(6, 8000))
                  .block({85, 90, 80}, 400)
                  .block({70, 60, 75}, 380)
                  .text());
    TestingProgram& p = rig.program;
    auto running = [&rig] { return rig.f.state().running; };
    auto saved = [&rig](std::size_t n) { return rig.f.completed.size() == n; };
    const std::vector<std::function<bool()>> points = {
        [&] { return p.proactionRun() == 3 && running(); },
        [&] { return saved(3) && !running(); },
        [&] { return p.stage() == TestingProgram::ProactionDone; },
        [&] { return p.reactionRun() == 2 && running(); },
        [&] { return saved(7) && !running(); },
        [&] { return saved(9) && !running(); },
        [&] { return p.stage() == TestingProgram::ReactionDone; },
    };
    QVERIFY(rig.advanceUntil(points[where]));
    if (running())
        rig.f.advance(2000); // well into the run
    const std::size_t lightsBefore = rig.f.bench.panel().lightLog().size();
    rig.f.engine().stop();

    QVERIFY(!p.active());
    QCOMPARE(p.record().end, ProgramRecord::End::Stopped);
    QCOMPARE(rig.finishedCount, 1);
    rig.f.advance(120'000);
    // Nothing of the program happens any more: no run, no light, no dialog; the stopped run
    // is not saved and the runs before it stay.
    QCOMPARE(rig.f.completed.size(), std::size_t(savedBefore));
    QVERIFY(rig.f.bench.panel().lightLog().size() <= lightsBefore + 1); // the all-off of Stop
    QVERIFY(!running());
    QVERIFY(rig.dialogs.reactionShown.empty());
    QCOMPARE(rig.dialogs.proactionShown.size(), std::size_t(where >= 3 ? 1 : 0));
    QCOMPARE(p.stage(), TestingProgram::Idle);
    QCOMPARE(p.proactionRun(), 0);
    QCOMPARE(p.reactionRun(), 0);
}

void TestTestingProgram::operatorRunEndsTheProgram() {
    ProgramRig rig;
    rig.start(ProgramScript(20).proactionRuns(std::vector<int>(8, 8000)).text());
    QVERIFY(rig.advanceUntil([&] { return rig.f.completed.size() == 1 && !rig.f.state().running; }));
    rig.f.engine().run(); // the operator's own test of the protocol on the bench
    QVERIFY(!rig.program.active());
    rig.f.advance(60'000);
    QCOMPARE(rig.f.completed.size(), std::size_t(2)); // the operator's test, nothing more
    QCOMPARE(rig.f.completed.back().batchId, 0);      // and it is not one of the batch
    QCOMPARE(rig.program.proactionRun(), 0);
}

void TestTestingProgram::betweenRunsTheBenchKeepsTheBatchAndNeedsTheClient() {
    ProgramRig rig;
    rig.start(ProgramScript(20).proactionRuns(std::vector<int>(6, 8000)).text());
    QVERIFY(rig.advanceUntil([&] { return rig.f.completed.size() == 1 && !rig.f.state().running; }));
    rig.f.engine().setBatchId(0); // a protocol chosen by hand in the rest time
    QVERIFY(rig.advanceUntil([&] { return rig.f.completed.size() == 2 && !rig.f.state().running; }));
    QCOMPARE(rig.f.completed.back().batchId, 41);

    rig.f.engine().clearClient();
    QVERIFY(rig.runToEnd());
    QCOMPARE(rig.program.record().end, ProgramRecord::End::Failed);
    QCOMPARE(rig.f.completed.size(), std::size_t(2));
    QCOMPARE(rig.dialogs.informed.at(0).caption, QStringLiteral("没有用户选择！"));
}

void TestTestingProgram::noClientNoBatch() {
    ProgramRig rig;
    rig.f.engine().clearClient();
    rig.program.start();
    QCOMPARE(rig.dialogs.batchAsked, 0);
    QCOMPARE(rig.batchesCreated, 0);
    QCOMPARE(rig.dialogs.informed.size(), std::size_t(1));
    QCOMPARE(rig.dialogs.informed[0].caption, QStringLiteral("没有用户选择！"));
    QCOMPARE(rig.dialogs.informed[0].text,
             QStringLiteral("由于没有选择用户，因此无法运行测试。 您也可能希望为测试输入评论！"));
    rig.f.engine().setComment(QStringLiteral("note"));
    rig.program.start();
    QCOMPARE(rig.dialogs.informed[1].text, QStringLiteral("因为没有用户被选中，所以无法运行测试！"));
    QVERIFY(!rig.program.active());
}

// The program puts its own self-paced mode on the bench: a go/no-go sequence there cannot stay,
// and the program clears it without the warning meant for a mode changed by hand. Any other
// sequence stays while the batch dialog is open (and after Exit).
void TestTestingProgram::goNoGoBenchIsClearedWithoutAWarning_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("Reactive Go No-Go") << 6 << 1;
    QTest::newRow("Reactive Random Go No-Go") << 7 << 1;
    QTest::newRow("Reactive") << 1 << 3;
}

void TestTestingProgram::goNoGoBenchIsClearedWithoutAWarning() {
    QFETCH(int, mode);
    QFETCH(int, rowsLeft);
    ProgramRig rig;
    rig.f.load(protocolOf(mode, {"1,1", "1,2", "2,3"}));
    rig.f.messages.clear();
    rig.dialogs.batch.reset(); // the operator leaves the batch dialog with Exit
    rig.program.start();
    QCOMPARE(rig.dialogs.batchAsked, 1);
    QStringList warnings;
    for (const BenchMessage& message : rig.f.messages)
        warnings << message.caption;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(" / ")));
    QCOMPARE(rig.f.state().modeIndex, 0);
    QCOMPARE(int(rig.f.state().rows.size()), rowsLeft);
}

void TestTestingProgram::exitLeavesNothingBehind() {
    // Exit in the batch dialog: no batch, no run.
    ProgramRig rig;
    rig.dialogs.batch.reset();
    rig.start(QString());
    QCOMPARE(rig.dialogs.batchAsked, 1);
    QCOMPARE(rig.batchesCreated, 0);
    QVERIFY(!rig.program.active());
    rig.f.advance(10'000);
    QVERIFY(rig.f.completed.empty());

    // Exit after stage 1: six runs, the bench cleared, no reaction run.
    ProgramRig after;
    after.dialogs.stageOne = ProgramDialogs::StageOneChoice::Exit;
    after.start(ProgramScript(20).proactionRuns(std::vector<int>(6, 8000)).text());
    QVERIFY(after.runToEnd());
    QCOMPARE(after.program.record().end, ProgramRecord::End::ExitAfterProaction);
    QCOMPARE(after.f.completed.size(), std::size_t(6));
    QVERIFY(after.dialogs.countdowns.empty());
    QVERIFY(after.f.state().protocolName.isEmpty());
}

void TestTestingProgram::intervalLeavingTheRangeEndsTheStage() {
    // 2100 ms over 20 lights starts at 105 ms; a pass there would go to 85 ms, below what the
    // bench's fixed interval holds: the stage ends with 105 ms and says why.
    ProgramRig rig;
    rig.start(ProgramScript(20).proactionRuns(std::vector<int>(6, 2100)).block({100, 100, 100}, 105).text());
    QVERIFY(rig.runToEnd());
    const ProgramRecord& record = rig.program.record();
    QCOMPARE(record.end, ProgramRecord::End::Finished);
    QVERIFY(record.endedOutOfRange);
    QCOMPARE(record.thresholdMs, std::optional<int>(105));
    QCOMPARE(rig.dialogs.informed.size(), std::size_t(1));
    QVERIFY(rig.dialogs.informed[0].text.contains("100..9990"));
    QCOMPARE(intervalsOf(rig.f.completed, 6), (std::vector<int>{105, 105, 105}));
    QCOMPARE(reportedThresholdLine(rig.f.completed), QStringLiteral("Reaction time threshold:   105 ms"));

    // A start below the range: no reaction run at all.
    ProgramRig fast;
    fast.start(ProgramScript(20).proactionRuns(std::vector<int>(6, 1900)).text());
    QVERIFY(fast.runToEnd());
    QCOMPARE(fast.program.record().end, ProgramRecord::End::Failed);
    QCOMPARE(fast.f.completed.size(), std::size_t(6));
    QVERIFY(fast.dialogs.informed.at(0).text.contains("95 ms"));
}

void TestTestingProgram::missingProtocolEndsTheProgramWithAMessage() {
    ProgramRig rig;
    rig.f.data.protocols.erase(QStringLiteral("9"));
    rig.start(ProgramScript(20).proactionRuns(std::vector<int>(6, 8000)).text());
    QVERIFY(rig.runToEnd());
    QCOMPARE(rig.program.record().end, ProgramRecord::End::Failed);
    QCOMPARE(rig.f.completed.size(), std::size_t(6));
    QVERIFY(rig.dialogs.informed.at(0).text.contains("9"));
}

// However a program ends, the tests the operator runs afterwards belong to no batch: the
// batch's report counts the program's runs only.
void TestTestingProgram::everyEndLeavesTheBatch_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("endAs");
    QTest::addColumn<int>("programTests");
    QTest::newRow("finished") << "finish" << int(ProgramRecord::End::Finished) << 12;
    QTest::newRow("exit after stage 1") << "exit" << int(ProgramRecord::End::ExitAfterProaction) << 6;
    QTest::newRow("stopped while resting") << "stop" << int(ProgramRecord::End::Stopped) << 3;
    QTest::newRow("ended by a message") << "fail" << int(ProgramRecord::End::Failed) << 6;
    // A second bench linked: the run on the bench is stopped with the program, not saved.
    QTest::newRow("abandoned during a run") << "abandon" << int(ProgramRecord::End::Stopped) << 2;
}

void TestTestingProgram::everyEndLeavesTheBatch() {
    QFETCH(QString, how);
    QFETCH(int, endAs);
    QFETCH(int, programTests);

    ProgramRig rig;
    if (how == "exit")
        rig.dialogs.stageOne = ProgramDialogs::StageOneChoice::Exit;
    if (how == "fail")
        rig.f.data.protocols.erase(QStringLiteral("9")); // no reaction protocol to go on with
    rig.start(ProgramScript(20)
                  .proactionRuns(std::vector<int>(6, 8000))
                  .block({85, 90, 80}, 400)
                  .block({70, 60, 75}, 380)
                  .text());
    if (how == "stop") {
        QVERIFY(rig.advanceUntil([&] { return rig.f.completed.size() == 3 && !rig.f.state().running; }));
        rig.f.advance(500); // the athlete lets go of the last light struck
        rig.f.engine().stop();
    }
    if (how == "abandon") {
        QVERIFY(rig.advanceUntil([&] { return rig.program.proactionRun() == 3 && rig.f.state().running; }));
        rig.f.advance(2000);
        QVERIFY(rig.program.abandon());
        QVERIFY(!rig.f.state().running);
        QVERIFY(!rig.program.abandon()); // nothing left to end
        rig.f.advance(500);
    }
    QVERIFY(rig.runToEnd());
    QCOMPARE(int(rig.program.record().end), endAs);
    QCOMPARE(rig.f.completed.size(), std::size_t(programTests));
    QCOMPARE(rig.f.completed.back().batchId, 41);

    // The operator's next ordinary test, on a protocol and client of the bench.
    rig.f.load(protocolOf(0, {"1,1", "1,2"}));
    rig.f.athlete("300,300");
    rig.f.runAndCountIn();
    QVERIFY(
        rig.advanceUntil([&] { return rig.f.completed.size() == std::size_t(programTests + 1); }, 10'000));
    QCOMPARE(rig.f.completed.back().protocolId, QStringLiteral("1"));
    QCOMPARE(rig.f.completed.back().batchId, 0);
}

// A second bench links while a stage result is open: the answer given afterwards changes
// nothing, the program has ended once, where it stood.
void TestTestingProgram::abandonedWhileAResultIsOpen_data() {
    QTest::addColumn<bool>("stageTwo");
    QTest::newRow("stage 1 result, then Exit") << false;
    QTest::newRow("stage 2 result, then the report") << true;
}

void TestTestingProgram::abandonedWhileAResultIsOpen() {
    QFETCH(bool, stageTwo);
    ProgramRig rig;
    rig.dialogs.stageOne =
        stageTwo ? ProgramDialogs::StageOneChoice::NextStage : ProgramDialogs::StageOneChoice::Exit;
    bool abandoned = false;
    rig.dialogs.duringResult = [&] {
        if (stageTwo == !rig.dialogs.reactionShown.empty())
            abandoned = rig.program.abandon();
    };
    rig.start(ProgramScript(20)
                  .proactionRuns(std::vector<int>(6, 8000))
                  .block({85, 90, 80}, 400)
                  .block({70, 60, 75}, 380)
                  .text());
    QVERIFY(rig.runToEnd());
    QVERIFY(abandoned);
    rig.f.advance(60'000);
    QCOMPARE(rig.finishedCount, 1);
    QCOMPARE(rig.program.record().end, ProgramRecord::End::Stopped);
    // The report asked for still shows: the batch's runs are all stored.
    QCOMPARE(rig.dialogs.reports.size(), std::size_t(stageTwo ? 1 : 0));
    QCOMPARE(rig.dialogs.countdowns.size(), std::size_t(stageTwo ? 2 : 0));
    QVERIFY(!rig.f.state().protocolName.isEmpty()); // the bench is left as it stood
}

KEZ_TEST_GUILESS_MAIN(TestTestingProgram)
#include "test_testing_program.moc"
