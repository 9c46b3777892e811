#pragma once
// One measured run of the engine with the real timers against a virtual panel: a fixed-interval
// test whose lights are struck by a scripted virtual athlete, optionally with every core kept
// busy. Pacing error: how long a step stayed lit minus its interval (stamped in microseconds at
// the panel operation). Strike error: the recorded R-Time minus the athlete's own reaction time.
// Used by the timing check (Help, kezctl timing-check) and by kez-bench timing.

#include "timing/mm_timer.h"
#include "timing/realtime_priority.h"
#include "timing/timing_figures.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace kez {

class TimerFactory;

struct TimingRoundOptions {
    int scanMs = 1;    // the strike poll's period
    bool busy = false; // keep every core busy while the test runs
    int steps = 40;
    int intervalMs = 250;
    int reactionMs = 137; // the athlete strikes reactionMs .. reactionMs + 22 after each light
    bool withAthlete = true;
    // The step timer waits the last stretch before each step awake, as in the trainer; false:
    // it sleeps all the way (for comparison).
    bool awakeWait = true;
};

struct TimingRound {
    bool finished = false;        // the test ran to its end within its time
    std::vector<double> pacingMs; // |lit duration - interval| per step
    std::vector<double> strikeMs; // recorded - true per struck step
    // The weakest priority among the engine's timer threads (when the factory made TMMTimers).
    std::optional<PriorityOutcome> priority;
    // Processor time all timer threads used per second of the test, in ms (the awake wait's
    // cost is the difference to a round that sleeps only).
    double timerCpuMsPerS = 0;
    // Whether the step timer's idle-state request held (nothing when it made none).
    std::optional<TMMTimer::LatencyOutcome> latency;
    // Where a late step's time went, per step timer deadline: how much later than asked the
    // timer thread came back from its sleep, and its longest stretch without running while it
    // waited awake (nothing of either shows in a round that sleeps all the way: 0).
    std::vector<double> wakeLateMs;
    std::vector<double> awakeGapMs;
    // The step timer's deadlines whose wake-up came after the deadline itself (every one in a
    // round that sleeps all the way), and the awake margin it had learnt by the end (0 there).
    std::int64_t lateWakes = 0;
    double awakeMarginMs = 0;
};

// Runs one test and waits for it (runs an event loop: call from a thread with Qt events).
TimingRound runTimingRound(const TimingRoundOptions& options, TimerFactory& timers);

// Keeps every core busy while it lives: the load of an update, a browser or a video call.
class CpuLoad {
public:
    explicit CpuLoad(bool on);
    ~CpuLoad();
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace kez
