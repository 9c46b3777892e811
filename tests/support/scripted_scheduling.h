#pragma once
// Direct SCHED_FIFO as a test wants it (granted up to a priority, or refused even to root);
// thread ids and the RLIMIT_RTTIME call stay the real ones. Link with kez_core_timing.

#include "timing/realtime_priority.h"

#include <algorithm>

namespace kez::testing {

class ScriptedScheduling final : public DirectScheduling {
public:
    // nullopt: every request is refused.
    explicit ScriptedScheduling(std::optional<int> granted) : m_granted(granted) {}
    std::optional<int> setFifo(int priority, QString* why) override {
        if (m_granted)
            return std::min(priority, *m_granted);
        *why = QStringLiteral("SCHED_FIFO not permitted");
        return std::nullopt;
    }
    std::uint64_t currentThreadId() override { return m_real.currentThreadId(); }
    bool limitRealtimeCpu(std::int64_t usec, QString* why) override {
        return m_real.limitRealtimeCpu(usec, why);
    }

private:
    std::optional<int> m_granted;
    PosixScheduling m_real;
};

} // namespace kez::testing
