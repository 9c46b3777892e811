/*
 * Waits for a deadline as a loop of decisions. nextWaitStep chooses from the present time whether
 * to sleep, read the clock again or return, and waitForDeadline carries out each step on a
 * WaitClock, filling in a WaitTrace as it goes. A sleep ends where the margin starts, or at the
 * deadline when the margin is 0.
 */
#include "deadline_wait.h"

#include <algorithm>
#include <cerrno>
#include <time.h>

namespace kez {

WaitStep nextWaitStep(std::int64_t nowNs, std::int64_t deadlineNs, std::int64_t awakeMarginNs) {
    if (nowNs >= deadlineNs)
        return {WaitStep::Kind::Due, deadlineNs};
    if (awakeMarginNs <= 0)
        return {WaitStep::Kind::Sleep, deadlineNs};
    // Example: deadline 10 ms and margin 0.5 ms. Before 9.5 ms the thread sleeps until 9.5 ms, and
    // from then on it stays awake until 10 ms.
    const std::int64_t wakeAt = deadlineNs - awakeMarginNs;
    if (nowNs >= wakeAt)
        return {WaitStep::Kind::Awake, deadlineNs};
    return {WaitStep::Kind::Sleep, wakeAt};
}

std::int64_t waitForDeadline(WaitClock& clock, std::int64_t deadlineNs, std::int64_t awakeMarginNs,
                             WaitTrace* trace) {
    const std::int64_t awakeFrom = awakeMarginNs > 0 ? deadlineNs - awakeMarginNs : deadlineNs;
    // Starting from a pretend Sleep makes the first reading set wakeLateNs, so a wait that begins
    // past its awake moment reports how late it began.
    WaitStep previous{WaitStep::Kind::Sleep, awakeFrom}; // the first reading counts as a wake-up
    std::int64_t previousNow = 0;
    for (;;) {
        const std::int64_t now = clock.nowNs();
        if (trace && previous.kind == WaitStep::Kind::Sleep) {
            // Every reading right after a sleep overwrites these, so the trace keeps the last
            // wake-up.
            trace->wakeLateNs = std::max<std::int64_t>(now - awakeFrom, 0);
            trace->wokeAfterDeadline = now > deadlineNs;
        } else if (trace && previous.kind == WaitStep::Kind::Awake) {
            trace->longestAwakeGapNs = std::max(trace->longestAwakeGapNs, now - previousNow);
        }
        const WaitStep step = nextWaitStep(now, deadlineNs, awakeMarginNs);
        switch (step.kind) {
        case WaitStep::Kind::Due:
            return now;
        case WaitStep::Kind::Sleep:
            clock.sleepUntilNs(step.untilNs);
            break;
        case WaitStep::Kind::Awake:
            break;
        }
        previous = step;
        previousNow = now;
    }
}

std::int64_t MonotonicWaitClock::nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void MonotonicWaitClock::sleepUntilNs(std::int64_t deadlineNs) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadlineNs / 1000000000);
    ts.tv_nsec = static_cast<long>(deadlineNs % 1000000000);
    // EINTR restarts the sleep with the same absolute time, so a signal does not cut it short.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace kez
