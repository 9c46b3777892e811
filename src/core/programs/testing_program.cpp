/*
 * Runs a two-stage bench program as a chain of one-shot timer callbacks and engine signals. start
 * opens a batch and arms the first run. Each run-ended signal records its result and arms the next
 * timer, and each timer callback either starts the next run or shows a stage result. The flags
 * m_active, m_runInProgress and m_reactionStage gate every callback, so a signal from a run the
 * operator started, or a timer firing after the program ended, changes nothing. Every way out goes
 * through end, which cancels all four timers, sets the bench's batch id back to 0 and emits
 * finished.
 */
#include "testing_program.h"

#include "data/test_mode.h"
#include "engine/run_engine.h"
#include "one_shot_timer.h"

#include <QCoreApplication>

namespace kez {

namespace {

// Wait between accepting the batch dialog and the first proaction run.
constexpr int FirstRunDelayMs = 1000;
constexpr int ResultDelayMs = 1000;     // from the last run to its stage's result dialog
constexpr int NewIntervalDelayMs = 500; // from a decided block to the next countdown

QString programCaption() {
    return QCoreApplication::translate("kez::TestingProgram", "Testing Program");
}

BenchMessage noClientMessage(bool noComment) {
    return BenchMessage{
        noComment ? QCoreApplication::translate("kez::TestingProgram",
                                                "The test cannot run because no client is selected. You may "
                                                "also want to enter a comment for the test!")
                  : QCoreApplication::translate("kez::TestingProgram",
                                                "The test cannot run because no client is selected!"),
        QCoreApplication::translate("kez::TestingProgram", "No Client Selected!")};
}

// Picks the light-count column of the layout's protocol ids: up to 10 lights gives 0, 11 to 20
// gives 1, more gives 2, so 15 lights reads column 1.
int lightIndex(int lightCount) {
    return lightCount <= 10 ? 0 : lightCount <= 20 ? 1 : 2;
}

} // namespace

TestingProgram::TestingProgram(TestingProgramDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_testModeTimer(m_deps.timers.createOneShot()),
      m_reactiveTestTimer(m_deps.timers.createOneShot()), m_test2Timer(m_deps.timers.createOneShot()),
      m_temporyTimer(m_deps.timers.createOneShot()) {
    RunEngine& engine = m_deps.engine;
    // Stop and a run the operator starts both end the program through cancel, while the two
    // run-ended signals feed stage 1 and stage 2.
    connect(&engine, &RunEngine::programStopped, this, &TestingProgram::cancel);
    connect(&engine, &RunEngine::operatorRunStarted, this, &TestingProgram::cancel);
    connect(&engine, &RunEngine::proactionRunEnded, this, &TestingProgram::proactionRunEnded);
    connect(&engine, &RunEngine::reactionRunEnded, this, &TestingProgram::reactionRunEnded);
}

// Cancels any pending timer callback before the object goes away.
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
    // Proactive is no go/no-go mode, so choosing it drops a go/no-go sequence from the bench, with
    // the warning meant for an operator who changes the mode by hand. The program takes the bench
    // over with protocols of its own, so it clears the bench itself first: nothing to warn about.
    if (isValidModeCode(bench.modeIndex) && testMode(bench.modeIndex).lightKind == LightKind::GoNoGo)
        m_deps.engine.clearResultsAndProtocol();
    // Mode 0 is chosen before the batch dialog, so a cancelled dialog leaves the bench in that
    // mode with no program active.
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
        m_deps.dialogs.inform(
            BenchMessage{tr("The testing program cannot start: its batch could not be saved.\n%1").arg(error),
                         tr("Database Error")});
        return;
    }
    m_choice = *choice;
    // The rest between runs is held to 1..20 seconds, so 0 becomes 1 and 45 becomes 20.
    m_choice.restSeconds = std::clamp(m_choice.restSeconds, 1, 20);
    m_record = ProgramRecord{};
    m_record.batchId = *batchId;
    m_record.lightCount = m_choice.lightCount;
    m_deps.engine.setBatchId(*batchId);
    m_active = true;
    m_stageNumber = 1;
    m_proactionRun = 1;
    // Standing shows Resting with firstRun set while this first wait runs.
    m_testModeTimer->start(FirstRunDelayMs, [this] { testModeTimerTimer(); });
    moveTo(ProgramStanding::Step::Resting);
}

// Run state is cleared even when no program is active, because the engine signals call this for
// any stop or operator run; only an active program is ended and recorded as Stopped.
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
    // If stop already ended the program through programStopped, this call finds m_active false and
    // does not end it again, and abandon still returns true.
    cancel();
    return true;
}

void TestingProgram::stopTimers() {
    // A timer the factory returned as null is skipped.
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
    m_stageNumber = 0;
    // Only the end field changes, so record() still describes the whole program after it ended.
    m_record.end = how;
    moveTo(ProgramStanding::Step::None);
    emit finished();
}

void TestingProgram::moveTo(ProgramStanding::Step step) {
    m_step = step;
    emit standingChanged();
}

ProgramStanding TestingProgram::standing() const {
    using Step = ProgramStanding::Step;
    ProgramStanding s;
    if (!m_active)
        return s;
    s.step = m_step;
    s.stage = m_stageNumber;
    s.restSeconds = m_choice.restSeconds;
    // m_proactionRun is 0 once run 6 has ended, so Result reports ProactionRuns instead, and
    // firstRun holds only for the wait before run 1.
    if (m_stageNumber == 1) {
        s.run = m_step == Step::Result ? ProactionRuns : m_proactionRun;
        s.firstRun = m_step == Step::Resting && m_proactionRun == 1;
        s.averageMs = m_record.proactionAverage;
        return s;
    }
    // A block is pushed only when its countdown ends, so during Countdown the coming block is one
    // past the decided ones: the first countdown shows block 1 with no blocks stored.
    const int decidedBlocks = static_cast<int>(m_record.blocks.size());
    s.block = m_step == Step::Countdown ? decidedBlocks + 1 : decidedBlocks;
    s.intervalMs = m_staircase.interval();
    s.run = m_step == Step::Countdown ? 1 : m_staircase.run();
    s.passedRuns = m_step == Step::Countdown ? 0 : m_staircase.goodRuns();
    // NewInterval shows the block just decided, and a Lower decision counts as passed.
    if (m_step == Step::NewInterval && !m_record.blocks.empty()) {
        s.decidedIntervalMs = m_record.blocks.back().intervalMs;
        s.decidedPassed = m_record.blocks.back().decision == ReactionStaircase::Decision::Lower;
    } else if (m_step == Step::Running) {
        s.passDecides = m_staircase.runDecides(true);
        s.failDecides = m_staircase.runDecides(false);
    } else if (m_step == Step::Result && m_record.thresholdMs.value_or(0) > 0) {
        s.thresholdMs = m_record.thresholdMs;
    }
    return s;
}

void TestingProgram::fail(const QString& text) {
    m_deps.dialogs.inform(BenchMessage{text, programCaption()});
    end(ProgramRecord::End::Failed);
}

// The reaction ids sit 3 entries after the proaction ids, so 20 lights in stage 2 reads entry 1 +
// 3 = 4.
int TestingProgram::protocolIdFor(bool reaction) const {
    return m_deps
        .protocolIds()[static_cast<std::size_t>(lightIndex(m_choice.lightCount) + (reaction ? 3 : 0))];
}

// ---------------------------------------------------------------- stage 1: proaction

void TestingProgram::testModeTimerTimer() {
    // A program that ended while the timer waited starts nothing.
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
    // The run is marked as on the bench before it starts; if the start fails, fail ends the
    // program, which clears the mark again.
    m_runInProgress = true;
    moveTo(ProgramStanding::Step::Running);
    // No interval is given, because a self-paced run has none.
    if (!m_deps.engine.startProgramRun(std::nullopt))
        fail(tr("The testing program cannot run: protocol %1 does not exist, has no lights or is not a "
                "self-paced (Proactive) protocol.")
                 .arg(protocolId));
}

void TestingProgram::proactionRunEnded(int wholeTestMs) {
    // Ignores run ends that are not this program's stage 1: an operator's run, a reaction run, or
    // a run counter outside 1..6.
    if (!m_active || !m_runInProgress || m_reactionStage || m_proactionRun < 1 ||
        m_proactionRun > ProactionRuns)
        return;
    m_runInProgress = false;
    m_record.proactionTotals.push_back(wholeTestMs);
    // Runs 1 and 2 only lead to a rest, and runs 3 to 6 add to the total.
    if (m_proactionRun > TrialRuns) {
        m_proactionTotal += wholeTestMs;
        if (m_proactionRun == ProactionRuns) {
            m_proactionRun = 0;
            // Totals of 12000, 11600, 11200 and 10800 ms sum to 45600, which divided by 4 gives
            // 11400 ms; with 20 lights the first interval is 11400 / 20 = 570 ms. Integer division
            // drops remainders, and max(1, ...) keeps a zero light count from dividing by zero.
            m_proactionTotal /= ProactionRuns - TrialRuns;
            m_record.proactionAverage = m_proactionTotal;
            m_record.startIntervalMs = m_proactionTotal / std::max(1, m_choice.lightCount);
            m_stage = ProactionDone;
            m_temporyTimer->start(ResultDelayMs, [this] { temporyTimerTimer(); });
            moveTo(ProgramStanding::Step::Result);
            return;
        }
    }
    // The next run is armed and counted before the standing moves, so Resting already shows the
    // number of the run to come.
    m_testModeTimer->start(m_choice.restSeconds * 1000, [this] { testModeTimerTimer(); });
    ++m_proactionRun;
    moveTo(ProgramStanding::Step::Resting);
}

void TestingProgram::temporyTimerTimer() {
    if (!m_active)
        return;
    // The pending stage is read and reset to Idle before any dialog opens, so a later firing finds
    // nothing to show.
    const int stage = m_stage;
    m_stage = Idle;
    if (stage == ProactionDone) {
        const ProgramDialogs::StageOneChoice choice =
            m_deps.dialogs.showProactionResult(m_record.proactionAverage);
        if (!m_active)
            return; // ended while its dialog was open (a second bench linked)
        if (choice == ProgramDialogs::StageOneChoice::Exit) {
            // On Exit the bench's results and protocol are cleared before the program ends.
            m_deps.engine.clearResultsAndProtocol();
            end(ProgramRecord::End::ExitAfterProaction);
            return;
        }
        startReactionStage();
        return;
    }
    if (stage == ReactionDone) {
        // A notice saved by an out-of-range end is shown before the result dialog.
        if (m_pendingNotice) {
            m_deps.dialogs.inform(*m_pendingNotice);
            m_pendingNotice.reset();
        }
        const int threshold = m_record.thresholdMs.value_or(0);
        if (m_deps.dialogs.showReactionResult(m_record.proactionAverage, threshold) ==
            ProgramDialogs::StageTwoChoice::ViewReport)
            m_deps.dialogs.showReport(m_record.batchId, m_deps.engine.model().snapshot().clientName);
        // The program can also end while the report dialog is open, and then nothing more is done
        // here.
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
        fail(tr("The average of %1 ms gives a time interval of %2 ms, outside %3..%4 ms: stage two cannot "
                "run.")
                 .arg(m_record.proactionAverage)
                 .arg(start)
                 .arg(ReactionStaircase::MinimumIntervalMs)
                 .arg(ReactionStaircase::MaximumIntervalMs));
        return;
    }
    // A fresh staircase starting at the computed interval replaces any staircase from an earlier
    // program.
    m_staircase = ReactionStaircase(start);
    m_stageNumber = 2;
    moveTo(ProgramStanding::Step::Countdown);
    // The countdown dialog is waited on here, and if the program ended meanwhile no block starts.
    m_deps.dialogs.countdown(tr("Current time interval: %1 ms").arg(start), CountdownSeconds);
    if (m_active)
        startBlock();
}

void TestingProgram::startBlock() {
    // m_reactionStage turns on only with the first block, so reactionRunEnded ignores run ends
    // before it and reactionRun() reports 0 until then.
    m_reactionStage = true;
    m_staircase.startBlock();
    // The block is stored as Repeat with the staircase's current interval until reactionRunEnded
    // decides it.
    m_record.blocks.push_back(ReactionBlock{m_staircase.interval(), {}, ReactionStaircase::Decision::Repeat});
    startReactionRun();
}

void TestingProgram::startReactionRun() {
    // This is also the rest timer's callback, so the program may have ended since the run was
    // armed.
    if (!m_active || !readyForRun())
        return;
    const int protocolId = protocolIdFor(true);
    m_deps.engine.loadProtocol(QString::number(protocolId));
    m_runInProgress = true;
    moveTo(ProgramStanding::Step::Running);
    // The staircase's interval is passed as the run's fixed interval.
    if (!m_deps.engine.startProgramRun(m_staircase.interval()))
        fail(tr("The testing program cannot run: protocol %1 does not exist, has no lights or is not a "
                "fixed-interval (Reactive) protocol.")
                 .arg(protocolId));
}

void TestingProgram::reactionRunEnded(float goHitPercent) {
    if (!m_active || !m_runInProgress || !m_reactionStage)
        return;
    m_runInProgress = false;
    // blocks.back() is the block startBlock pushed, since reaction runs start only inside a block.
    ReactionBlock& block = m_record.blocks.back();
    block.goHitPercents.push_back(goHitPercent);
    const ReactionStaircase::Outcome outcome = m_staircase.recordRun(goHitPercent);
    // Repeat keeps the interval and runs again after the rest, and NewBlock stores the decision
    // and announces a new interval after NewIntervalDelayMs. Any other outcome ends stage 2 with a
    // threshold.
    if (outcome == ReactionStaircase::Outcome::Repeat) {
        m_reactiveTestTimer->start(m_choice.restSeconds * 1000, [this] { startReactionRun(); });
        moveTo(ProgramStanding::Step::Resting);
        return;
    }
    block.decision = m_staircase.lastDecision();
    if (outcome == ReactionStaircase::Outcome::NewBlock) {
        m_test2Timer->start(NewIntervalDelayMs, [this] { test2TimerTimer(); });
        moveTo(ProgramStanding::Step::NewInterval);
        return;
    }
    // An out-of-range end still records a threshold, and its notice waits in m_pendingNotice for
    // the result callback.
    if (outcome == ReactionStaircase::Outcome::OutOfRange) {
        m_record.endedOutOfRange = true;
        m_pendingNotice =
            BenchMessage{tr("The next time interval would fall outside %1..%2 ms; stage two ends here.")
                             .arg(ReactionStaircase::MinimumIntervalMs)
                             .arg(ReactionStaircase::MaximumIntervalMs),
                         programCaption()};
    }
    // The stage flag is cleared before the result wait, so a late reaction run end is ignored.
    m_reactionStage = false;
    m_record.thresholdMs = m_staircase.threshold();
    m_stage = ReactionDone;
    m_temporyTimer->start(ResultDelayMs, [this] { temporyTimerTimer(); });
    moveTo(ProgramStanding::Step::Result);
}

void TestingProgram::test2TimerTimer() {
    if (!m_active)
        return;
    // The comparison is with the stage's starting interval, not the previous block's, so any
    // interval above the start is announced as raised.
    const bool raised = m_staircase.initialInterval() < m_staircase.interval();
    const int interval = m_staircase.interval();
    moveTo(ProgramStanding::Step::Countdown);
    m_deps.dialogs.countdown(raised ? tr("Too slow; the time interval is raised to: %1 ms").arg(interval)
                                    : tr("Excellent result; the new time interval: %1 ms").arg(interval),
                             CountdownSeconds);
    if (m_active)
        startBlock();
}

} // namespace kez
