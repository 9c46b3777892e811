/*
 * Keeps the learnt awake margin and the test's wait around it. AwakeMargin folds each wake-up
 * lateness into a ring and works out the margin again at once. LearningDeadlineWait waits with
 * that margin, and through learn() it feeds each trace back and counts the late wake-ups.
 */
#include "awake_margin.h"

#include "timing/sample_rank.h"

#include <algorithm>

namespace kez {

void AwakeMargin::restart(std::int64_t startNs) {
    m_count = 0;
    m_next = 0;
    m_ns = std::clamp(startNs, FloorNs, CeilingNs);
}

void AwakeMargin::noteWake(std::int64_t wakeLateNs) {
    // An early wake-up counts as 0 lateness.
    m_late[static_cast<std::size_t>(m_next)] = std::max<std::int64_t>(wakeLateNs, 0);
    m_next = (m_next + 1) % Window;
    m_count = std::min(m_count + 1, Window);
    // The ring fills from its start, so its first m_count entries are the ones kept.
    std::array<std::int64_t, Window> kept{};
    const auto first = kept.begin();
    const auto last = std::copy_n(m_late.begin(), m_count, first);
    const auto p99 =
        first + static_cast<std::ptrdiff_t>(nearestRankIndex(static_cast<std::size_t>(m_count), 0.99));
    std::nth_element(first, p99, last);
    // Example: a 99th-percentile lateness of 0.8 ms gives a 1.6 ms margin, and one of 2 ms would
    // give 4 ms, clamped to 3 ms.
    m_ns = std::clamp(2 * *p99, FloorNs, CeilingNs);
}

void LearningDeadlineWait::restart(std::int64_t startMarginNs) {
    // A zero or negative start switches learning off. The margin still holds its clamped value,
    // but marginNs() reports 0.
    m_sleepOnly = startMarginNs <= 0;
    m_margin.restart(startMarginNs);
    m_lateWakes = 0;
}

std::int64_t LearningDeadlineWait::wait(WaitClock& clock, std::int64_t deadlineNs, WaitTrace& trace) {
    trace = WaitTrace{};
    return waitForDeadline(clock, deadlineNs, marginNs(), &trace);
}

void LearningDeadlineWait::learn(const WaitTrace& trace) {
    if (trace.wokeAfterDeadline)
        ++m_lateWakes;
    if (!m_sleepOnly)
        m_margin.noteWake(trace.wakeLateNs);
}

} // namespace kez
