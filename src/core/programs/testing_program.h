#pragma once
// A testing program: a batch of tests the bench runs by itself. Stage 1 (proaction) runs the
// layout's self-paced program protocol six times, the rest time apart, and averages the
// whole-test times of runs 3 to 6 (runs 1 and 2 are trials). Stage 2 (reaction) divides that
// average by the number of lights to get the first interval and runs blocks of fixed-interval
// runs on the layout's reaction protocol, moving the interval by the ReactionStaircase until
// the threshold is settled. Every run is saved by the bench like any test, tagged with the
// batch id; however the program ends, the bench's batch id goes back to 0, so that no test run
// by hand afterwards joins the batch.
//
// Lives on the user-interface thread (or the thread that advances virtual time). It drives the
// engine only through its commands and follows it through its signals; its own timers pace
// the gaps between runs. Stop, Run and the second bench's link end it at any moment (cancel,
// abandon): no timer of the program fires afterwards.

#include "program_dialogs.h"
#include "program_standing.h"
#include "reaction_staircase.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kez {

class OneShotTimer;
class OneShotTimerFactory;
class RunEngine;

struct ReactionBlock {
    int intervalMs = 0;
    std::vector<float> goHitPercents; // one per run, in order
    // Lower or Raise once the block is decided; Repeat while it is still running.
    ReactionStaircase::Decision decision = ReactionStaircase::Decision::Repeat;
};

// What a program did so far, for those who report it (the command line, tests).
struct ProgramRecord {
    enum class End { Running, Finished, ExitAfterProaction, Stopped, Failed };

    int batchId = 0;
    int lightCount = 0;
    std::vector<int> proactionTotals; // every run's whole-test time, trial runs included
    int proactionAverage = 0;         // of runs 3..6
    int startIntervalMs = 0;
    std::vector<ReactionBlock> blocks;
    std::optional<int> thresholdMs;
    bool endedOutOfRange = false;
    End end = End::Running;
};

struct TestingProgramDependencies {
    RunEngine& engine;
    ProgramDialogs& dialogs;
    OneShotTimerFactory& timers;
    // Inserts the batch row; empty, with the reason in *error, on failure.
    std::function<std::optional<int>(QString* error)> createBatch;
    // The six program protocol ids of the layout in use (proaction 10/20/30, reaction 10/20/30).
    std::function<std::array<int, 6>()> protocolIds;
};

class TestingProgram : public QObject {
    Q_OBJECT
public:
    static constexpr int Idle = 100;
    static constexpr int ProactionDone = 101; // the stage 1 result is pending
    static constexpr int ReactionDone = 102;  // the stage 2 result is pending
    static constexpr int ProactionRuns = 6;
    static constexpr int TrialRuns = 2;
    static constexpr int CountdownSeconds = 30;

    explicit TestingProgram(TestingProgramDependencies deps, QObject* parent = nullptr);
    ~TestingProgram() override;

    // The Testing Program button: without a client the operator is told so; otherwise the
    // batch dialog, and on OK a new batch whose first run starts a second later. Ignored while
    // a program or a test is already running.
    void start();
    // Ends a running program where it stands (Stop, Run).
    void cancel();
    // Ends a running program because the bench can no longer run one (a second bench linked):
    // a run of it on the bench is stopped and not saved, as with Stop. True when a program was
    // running.
    bool abandon();

    bool active() const { return m_active; }
    int stage() const { return m_stage; }
    // 1..6 during stage 1, else 0.
    int proactionRun() const { return m_proactionRun; }
    // 1..5 during stage 2, else 0.
    int reactionRun() const { return m_reactionStage ? m_staircase.run() : 0; }
    const ProgramRecord& record() const { return m_record; }
    // Where the program stands now (Step::None when none runs).
    ProgramStanding standing() const;

signals:
    // The program moved on: standing() has changed.
    void standingChanged();
    // The program ended, whichever way (record().end says how).
    void finished();

private:
    void testModeTimerTimer();
    void startProactionRun();
    void proactionRunEnded(int wholeTestMs);
    void temporyTimerTimer();
    void startReactionStage();
    void startBlock();
    void startReactionRun();
    void reactionRunEnded(float goHitPercent);
    void test2TimerTimer();
    bool readyForRun();
    int protocolIdFor(bool reaction) const;
    void fail(const QString& text);
    void end(ProgramRecord::End how);
    void stopTimers();
    void moveTo(ProgramStanding::Step step);

    TestingProgramDependencies m_deps;
    std::unique_ptr<OneShotTimer> m_testModeTimer;     // starts the next proaction run
    std::unique_ptr<OneShotTimer> m_reactiveTestTimer; // repeats a reaction run
    std::unique_ptr<OneShotTimer> m_test2Timer;        // announces a new interval
    std::unique_ptr<OneShotTimer> m_temporyTimer;      // shows a stage result

    bool m_active = false;
    bool m_runInProgress = false; // a run of this program is on the bench
    bool m_reactionStage = false;
    int m_stage = Idle;
    int m_stageNumber = 0; // 1 proaction, 2 reaction, 0 when no program runs
    ProgramStanding::Step m_step = ProgramStanding::Step::None;
    BatchChoice m_choice;
    int m_proactionRun = 0;
    int m_proactionTotal = 0;
    ReactionStaircase m_staircase;
    std::optional<BenchMessage> m_pendingNotice; // shown before the stage 2 result
    ProgramRecord m_record;
};

} // namespace kez
