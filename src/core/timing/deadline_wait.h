#pragma once
// How the step timer spends the last stretch before a deadline. A sleeping thread wakes when
// the processor does, and an idle processor wakes slowly from its deep idle states, however
// high the thread's priority: on an idle machine a plain sleep ends up to milliseconds late.
// While a test runs, the timer therefore sleeps only until a short margin before the deadline
// and waits the rest awake, reading the monotonic clock. Outside a test it sleeps to the
// deadline, so an idle trainer costs no processor time.
//
// The decision is kept apart from the system calls so it can be checked on a simulated clock.

#include <cstdint>

namespace kez {

// The awake margin a step timer starts from, and the least it learns down to (see
// awake_margin.h): long enough to cover the wake-up delay of a processor coming out of idle,
// short enough to cost little (at a 200 ms interval about 0.25 % of one core).
constexpr std::int64_t DefaultAwakeMarginNs = 500000;

struct WaitStep {
    enum class Kind {
        Sleep, // sleep until `untilNs`
        Awake, // read the clock again, without sleeping
        Due,   // the deadline has come
    };
    Kind kind = Kind::Due;
    std::int64_t untilNs = 0;
};

// The next step of a wait for `deadlineNs`, at `nowNs`. `awakeMarginNs` <= 0 means sleep only.
// A sleep never ends after the deadline.
WaitStep nextWaitStep(std::int64_t nowNs, std::int64_t deadlineNs, std::int64_t awakeMarginNs);

// The clock a wait reads and sleeps on (CLOCK_MONOTONIC in the real timer).
class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual std::int64_t nowNs() = 0;
    // Sleeps until the absolute time `deadlineNs` (or later, as the system wakes the thread).
    virtual void sleepUntilNs(std::int64_t deadlineNs) = 0;
};

// Where the time of one wait went, for finding why a step came late and for learning the
// margin: how much later than the moment it meant to be awake (the deadline less the margin,
// or the deadline itself when sleeping all the way) the thread came back from its sleep (the
// processor's wake-up, or the system running something else), or, when the wait began past
// that moment, how late it began; whether that wake-up came after the deadline itself (the step
// is then late, whatever the margin); and the longest stretch between two clock readings while
// awake (the thread was not running: on a virtual machine, the host ran something else on its
// processor).
struct WaitTrace {
    std::int64_t wakeLateNs = 0;
    bool wokeAfterDeadline = false;
    std::int64_t longestAwakeGapNs = 0;
};

// Waits on `clock` until `deadlineNs`, as nextWaitStep says. Returns the clock's time at the end.
// With `trace`, also notes where the time went.
std::int64_t waitForDeadline(WaitClock& clock, std::int64_t deadlineNs, std::int64_t awakeMarginNs,
                             WaitTrace* trace = nullptr);

// CLOCK_MONOTONIC with absolute clock_nanosleep.
class MonotonicWaitClock final : public WaitClock {
public:
    std::int64_t nowNs() override;
    void sleepUntilNs(std::int64_t deadlineNs) override;
};

} // namespace kez
