#pragma once
// How long before each step the step timer stops sleeping and waits awake, learnt from how late
// its thread has come back from its recent sleeps. A fixed margin is right for one machine on
// one day only: how late a sleeping thread wakes depends on the processor's idle states, the
// strike poll's period, the other load and, on a virtual machine, the host. So the margin is
// twice the 99th percentile of the wake-up lateness of the last 200 deadlines, never below
// half a millisecond (the cost is small, and a machine that has been prompt so far can still
// wake late) and never above 3 ms (about 1.5 % of one core at a 200 ms interval; a machine
// later than that needs less load or real-time priority, not a longer spin).
//
// Kept by the timer's own thread, so it needs no lock and allocates nothing.

#include "timing/deadline_wait.h"

#include <array>
#include <cstdint>

namespace kez {

class AwakeMargin {
public:
    static constexpr std::int64_t FloorNs = DefaultAwakeMarginNs;
    static constexpr std::int64_t CeilingNs = 3000000;
    static constexpr int Window = 200;

    // Starts from `startNs` (held within the bounds) with nothing learnt yet.
    explicit AwakeMargin(std::int64_t startNs = FloorNs) { restart(startNs); }
    void restart(std::int64_t startNs);

    std::int64_t ns() const { return m_ns; }
    // One deadline's wake-up: how much later than the moment it meant to be awake (the
    // deadline less the margin) the thread came back.
    void noteWake(std::int64_t wakeLateNs);

private:
    std::array<std::int64_t, Window> m_late{}; // a ring: the last Window wake-ups
    int m_count = 0;
    int m_next = 0;
    std::int64_t m_ns = FloorNs;
};

// The step timer's wait for one deadline after another during a test: awake for the learnt
// margin, learning from every wake-up, and counting the steps whose wake-up came after their
// deadline (those steps are late by that much, whatever the margin). A start margin of 0 means
// sleeping all the way: nothing is learnt, and every wake-up comes after its deadline.
class LearningDeadlineWait {
public:
    explicit LearningDeadlineWait(std::int64_t startMarginNs = AwakeMargin::FloorNs) {
        restart(startMarginNs);
    }
    // Forgets what was learnt and counted.
    void restart(std::int64_t startMarginNs);

    // Waits on `clock` until `deadlineNs` with the present margin (see waitForDeadline) and
    // fills in `trace`; returns the clock's time at the end.
    std::int64_t wait(WaitClock& clock, std::int64_t deadlineNs, WaitTrace& trace);
    // Counts and learns from a wait's trace: called once the step's own work is done, so the
    // learning never delays a step.
    void learn(const WaitTrace& trace);

    // The margin the next wait uses (0: sleeping all the way).
    std::int64_t marginNs() const { return m_sleepOnly ? 0 : m_margin.ns(); }
    std::int64_t lateWakes() const { return m_lateWakes; }

private:
    AwakeMargin m_margin;
    bool m_sleepOnly = false;
    std::int64_t m_lateWakes = 0;
};

} // namespace kez
