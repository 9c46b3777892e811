#include "testing_program.h"

#include "engine/run_engine.h"
#include "one_shot_timer.h"

namespace kez {

namespace {

constexpr int FirstRunDelayMs = 1000;
constexpr int ResultDelayMs = 1000;     // from the last run to its stage's result dialog
constexpr int NewIntervalDelayMs = 500; // from a decided block to the next countdown

const QString IntervalMessage = QStringLiteral("当前时间间隔");
const QString SlowerMessage = QStringLiteral("太慢，请以较低的时间间隔再次尝试：");
const QString FasterMessage = QStringLiteral("优秀的成绩，新的时间间隔：");
const QString ProgramCaption = QStringLiteral("测试程序");

QString msText(int ms) {
    return QString::number(ms) + QStringLiteral(" ms");
}

BenchMessage noClientMessage(bool noComment) {
    return BenchMessage{noComment ? QStringLiteral("由于没有选择用户，因此无法运行测试。 "
                                                   "您也可能希望为测试输入评论！")
                                  : QStringLiteral("因为没有用户被选中，所以无法运行测试！"),
                        QStringLiteral("没有用户选择！")};
}

int lightIndex(int lightCount) {
    return lightCount <= 10 ? 0 : lightCount <= 20 ? 1 : 2;
}

} // namespace

TestingProgram::TestingProgram(TestingProgramDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_testModeTimer(m_deps.timers.createOneShot()),
      m_reactiveTestTimer(m_deps.timers.createOneShot()), m_test2Timer(m_deps.timers.createOneShot()),
      m_temporyTimer(m_deps.timers.createOneShot()) {
    RunEngine& engine = m_deps.engine;
    connect(&engine, &RunEngine::programStopped, this, &TestingProgram::cancel);
    connect(&engine, &RunEngine::operatorRunStarted, this, &TestingProgram::cancel);
    connect(&engine, &RunEngine::proactionRunEnded, this, &TestingProgram::proactionRunEnded);
    connect(&engine, &RunEngine::reactionRunEnded, this, &TestingProgram::reactionRunEnded);
}

TestingProgram::~TestingProgram() {
    stopTimers();
}

void TestingProgram::start() {
    const BenchState bench = m_deps.engine.model().snapshot();
    if (m_active || bench.running)
        return;
    if (bench.clientName.isEmpty()) {
        m_deps.dialogs.inform(noClientMessage(bench.comment.isEmpty()));
        return;
    }
    m_deps.engine.selectMode(0);
    m_proactionTotal = 0;
    m_proactionRun = 0;
    m_reactionStage = false;
    m_stage = Idle;
    const std::optional<BatchChoice> choice = m_deps.dialogs.askBatch();
    if (!choice)
        return;
    QString error;
    const std::optional<int> batchId = m_deps.createBatch(&error);
    if (!batchId) {
        m_deps.dialogs.inform(BenchMessage{QStringLiteral("无法开始测试程序：批次无法保存。\n") + error,
                                           QStringLiteral("数据库错误")});
        return;
    }
    m_choice = *choice;
    m_choice.restSeconds = std::clamp(m_choice.restSeconds, 1, 20);
    m_record = ProgramRecord{};
    m_record.batchId = *batchId;
    m_record.lightCount = m_choice.lightCount;
    m_deps.engine.setBatchId(*batchId);
    m_active = true;
    m_proactionRun = 1;
    m_testModeTimer->start(FirstRunDelayMs, [this] { testModeTimerTimer(); });
}

void TestingProgram::cancel() {
    stopTimers();
    m_proactionRun = 0;
    m_proactionTotal = 0;
    m_reactionStage = false;
    m_runInProgress = false;
    m_stage = Idle;
    m_pendingNotice.reset();
    if (!m_active)
        return;
    end(ProgramRecord::End::Stopped);
}

bool TestingProgram::abandon() {
    if (!m_active)
        return false;
    if (m_runInProgress)
        m_deps.engine.stop(); // ends the program too, through programStopped
    cancel();
    return true;
}

void TestingProgram::stopTimers() {
    for (OneShotTimer* timer :
         {m_testModeTimer.get(), m_reactiveTestTimer.get(), m_test2Timer.get(), m_temporyTimer.get()})
        if (timer)
            timer->cancel();
}

void TestingProgram::end(ProgramRecord::End how) {
    stopTimers();
    // The batch is the program's runs and nothing else: a test run by hand afterwards, after
    // whichever end, must not be counted in the batch's report.
    m_deps.engine.setBatchId(0);
    m_active = false;
    m_runInProgress = false;
    m_reactionStage = false;
    m_proactionRun = 0;
    m_stage = Idle;
    m_record.end = how;
    emit finished();
}

void TestingProgram::fail(const QString& text) {
    m_deps.dialogs.inform(BenchMessage{text, ProgramCaption});
    end(ProgramRecord::End::Failed);
}

int TestingProgram::protocolIdFor(bool reaction) const {
    return m_deps
        .protocolIds()[static_cast<std::size_t>(lightIndex(m_choice.lightCount) + (reaction ? 3 : 0))];
}

// ---------------------------------------------------------------- stage 1: proaction

void TestingProgram::testModeTimerTimer() {
    if (m_active)
        startProactionRun();
}

bool TestingProgram::readyForRun() {
    // Between runs the bench is the operator's: a cleared client ends the program, and a
    // protocol chosen by hand (which leaves every batch) does not take the next run with it.
    const BenchState bench = m_deps.engine.model().snapshot();
    if (bench.clientName.isEmpty()) {
        m_deps.dialogs.inform(noClientMessage(bench.comment.isEmpty()));
        end(ProgramRecord::End::Failed);
        return false;
    }
    m_deps.engine.setBatchId(m_record.batchId);
    return true;
}

void TestingProgram::startProactionRun() {
    if (!readyForRun())
        return;
    const int protocolId = protocolIdFor(false);
    m_deps.engine.loadProtocol(QString::number(protocolId));
    if (m_choice.randomOrder)
        m_deps.engine.shuffle(); // a new order for every run
    m_runInProgress = true;
    if (!m_deps.engine.startProgramRun(std::nullopt))
        fail(QStringLiteral("测试程序无法运行：协议 %1 不存在、没有光点或不是自定速度（Proactive）协议。")
                 .arg(protocolId));
}

void TestingProgram::proactionRunEnded(int wholeTestMs) {
    if (!m_active || !m_runInProgress || m_reactionStage || m_proactionRun < 1 ||
        m_proactionRun > ProactionRuns)
        return;
    m_runInProgress = false;
    m_record.proactionTotals.push_back(wholeTestMs);
    if (m_proactionRun > TrialRuns) {
        m_proactionTotal += wholeTestMs;
        if (m_proactionRun == ProactionRuns) {
            m_proactionRun = 0;
            m_proactionTotal /= ProactionRuns - TrialRuns;
            m_record.proactionAverage = m_proactionTotal;
            m_record.startIntervalMs = m_proactionTotal / std::max(1, m_choice.lightCount);
            m_stage = ProactionDone;
            m_temporyTimer->start(ResultDelayMs, [this] { temporyTimerTimer(); });
            return;
        }
    }
    m_testModeTimer->start(m_choice.restSeconds * 1000, [this] { testModeTimerTimer(); });
    ++m_proactionRun;
}

void TestingProgram::temporyTimerTimer() {
    if (!m_active)
        return;
    const int stage = m_stage;
    m_stage = Idle;
    if (stage == ProactionDone) {
        const ProgramDialogs::StageOneChoice choice =
            m_deps.dialogs.showProactionResult(m_record.proactionAverage);
        if (!m_active)
            return; // ended while its dialog was open (a second bench linked)
        if (choice == ProgramDialogs::StageOneChoice::Exit) {
            m_deps.engine.clearResultsAndProtocol();
            end(ProgramRecord::End::ExitAfterProaction);
            return;
        }
        startReactionStage();
        return;
    }
    if (stage == ReactionDone) {
        if (m_pendingNotice) {
            m_deps.dialogs.inform(*m_pendingNotice);
            m_pendingNotice.reset();
        }
        const int threshold = m_record.thresholdMs.value_or(0);
        if (m_deps.dialogs.showReactionResult(m_record.proactionAverage, threshold) ==
            ProgramDialogs::StageTwoChoice::ViewReport)
            m_deps.dialogs.showReport(m_record.batchId, m_deps.engine.model().snapshot().clientName);
        if (!m_active)
            return;
        m_deps.engine.clearResultsAndProtocol();
        end(ProgramRecord::End::Finished);
    }
}

// ---------------------------------------------------------------- stage 2: reaction

void TestingProgram::startReactionStage() {
    const int start = m_record.startIntervalMs;
    if (!ReactionStaircase::inRange(start)) {
        // The bench's fixed interval cannot hold it, and a run stored with another interval
        // than it ran at would mislead every later report.
        fail(QStringLiteral("平均分 %1 ms 给出的时间间隔 %2 ms 不在 %3..%4 ms 之内，无法进行第二阶段。")
                 .arg(m_record.proactionAverage)
                 .arg(start)
                 .arg(ReactionStaircase::MinimumIntervalMs)
                 .arg(ReactionStaircase::MaximumIntervalMs));
        return;
    }
    m_staircase = ReactionStaircase(start);
    m_deps.dialogs.countdown(IntervalMessage + msText(start), CountdownSeconds);
    if (m_active)
        startBlock();
}

void TestingProgram::startBlock() {
    m_reactionStage = true;
    m_staircase.startBlock();
    m_record.blocks.push_back(ReactionBlock{m_staircase.interval(), {}, ReactionStaircase::Decision::Repeat});
    startReactionRun();
}

void TestingProgram::startReactionRun() {
    if (!m_active || !readyForRun())
        return;
    const int protocolId = protocolIdFor(true);
    m_deps.engine.loadProtocol(QString::number(protocolId));
    m_runInProgress = true;
    if (!m_deps.engine.startProgramRun(m_staircase.interval()))
        fail(QStringLiteral("测试程序无法运行：协议 %1 不存在、没有光点或不是固定时间间隔（Reactive）协议。")
                 .arg(protocolId));
}

void TestingProgram::reactionRunEnded(float goHitPercent) {
    if (!m_active || !m_runInProgress || !m_reactionStage)
        return;
    m_runInProgress = false;
    ReactionBlock& block = m_record.blocks.back();
    block.goHitPercents.push_back(goHitPercent);
    const ReactionStaircase::Outcome outcome = m_staircase.recordRun(goHitPercent);
    if (outcome == ReactionStaircase::Outcome::Repeat) {
        m_reactiveTestTimer->start(m_choice.restSeconds * 1000, [this] { startReactionRun(); });
        return;
    }
    block.decision = m_staircase.lastDecision();
    if (outcome == ReactionStaircase::Outcome::NewBlock) {
        m_test2Timer->start(NewIntervalDelayMs, [this] { test2TimerTimer(); });
        return;
    }
    if (outcome == ReactionStaircase::Outcome::OutOfRange) {
        m_record.endedOutOfRange = true;
        m_pendingNotice =
            BenchMessage{QStringLiteral("下一个时间间隔将超出 %1..%2 ms 的范围，第二阶段在此结束。")
                             .arg(ReactionStaircase::MinimumIntervalMs)
                             .arg(ReactionStaircase::MaximumIntervalMs),
                         ProgramCaption};
    }
    m_reactionStage = false;
    m_record.thresholdMs = m_staircase.threshold();
    m_stage = ReactionDone;
    m_temporyTimer->start(ResultDelayMs, [this] { temporyTimerTimer(); });
}

void TestingProgram::test2TimerTimer() {
    if (!m_active)
        return;
    const bool slower = m_staircase.initialInterval() < m_staircase.interval();
    m_deps.dialogs.countdown((slower ? SlowerMessage : FasterMessage) + msText(m_staircase.interval()),
                             CountdownSeconds);
    if (m_active)
        startBlock();
}

} // namespace kez
