#pragma once
// The trainer's timing check: the pacing timer and the strike poll run a short fixed-interval
// test against a virtual panel for about ten seconds, half of it on a quiet machine and half
// with every core kept busy by the check itself, each half once with the step timer sleeping
// to every deadline and once with it waiting the last stretch awake (as the trainer does in a
// test). The report holds median, p99 and max of the pacing error and the strike error of each
// round, the processor time the timers used, the priority the timer threads ran at, whether
// the kernel kept the processors out of deep idle states, and a plain verdict the operator can
// act on (judged on the rounds that wait as the trainer does).

#include "timing/mm_timer.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_round.h"

#include <QJsonObject>
#include <functional>

namespace kez {

class TimerFactory;

// Where an installed trainer's user reads how to give the timers real-time priority: the user
// manual's chapter of that name (in the interface's language), and the man pages' REAL-TIME
// PRIORITY section.
QString realtimeHelpChapter();

enum class TimingVerdict {
    Exact,      // pacing p99 <= 0.5 ms and max <= 2 ms, strikes p99 within the poll period + 1 ms
    Usable,     // within a few milliseconds
    Unreliable, // late by more, or the check did not finish
};

// "exact", "usable", "unreliable".
QString verdictName(TimingVerdict verdict);

struct TimingCheckRound {
    bool busy = false;
    bool awakeWait = true;     // false: the step timer slept to every deadline (for comparison)
    double timerCpuMsPerS = 0; // processor time of the timer threads per second of test
    // Steps whose timer thread came back from its sleep after the step's time (all of them when
    // sleeping all the way), and the awake margin the step timer settled on (0 when sleeping).
    std::int64_t lateWakes = 0;
    double awakeMarginMs = 0;
    bool finished = false;
    int paced = 0;  // steps whose pacing was measured
    int struck = 0; // strikes whose timing was measured
    TimingFigures pacingMs;
    TimingFigures strikeMs;
};

struct TimingCheckReport {
    int scanMs = 1;
    std::vector<TimingCheckRound> rounds;
    std::optional<PriorityOutcome> priority; // the weakest of the check's timer threads
    // Whether the idle-state request held during the awake rounds (nothing: none was made).
    std::optional<TMMTimer::LatencyOutcome> idleStateRequest;
    TimingVerdict verdict = TimingVerdict::Unreliable;
    QString verdictText;
};

// The verdict the figures give (rounds and scan period; the priority only adds advice).
TimingVerdict judgeTiming(const TimingCheckReport& report);
// The text for the operator: the verdict, and what to do about it. An unreliable verdict lists
// the steps (close other programs; without real-time priority, the package's one step and
// RealtimeKit; check again); the other verdicts point to the manual and the man page when the
// timers had no real-time priority.
QString verdictSentence(TimingVerdict verdict, const std::optional<PriorityOutcome>& priority);

// {"scanResolutionMs", "priority": {"realtime", "route", "priority", "detail"},
//  "idleStateRequest": {"held", "detail"},
//  "rounds": [{"load", "wait": "sleep"|"awake", "finished", "paced", "struck",
//  "pacingMs": {"median","p99","max"}, "strikeMs": {...}, "timerCpuMsPerS", "lateWakes",
//  "awakeMarginMs"}], "verdict", "verdictText"}
QJsonObject toJson(const TimingCheckReport& report);

struct TimingCheckOptions {
    int scanMs = 1;
    int seconds = 10; // the whole check; half quiet, half loaded, each half both ways
};

// Runs both halves one after the other (blocks; runs an event loop, so call it from a thread
// with Qt events: the user-interface thread is kept responsive only by running it elsewhere).
// `roundStarting(index, busy)` is called before each round.
TimingCheckReport runTimingCheck(const TimingCheckOptions& options, TimerFactory& timers,
                                 const std::function<void(int, bool)>& roundStarting = {});

} // namespace kez
