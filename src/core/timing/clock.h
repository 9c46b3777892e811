#pragma once
// Time as the run engine sees it: monotonic whole milliseconds from an injected clock, so a
// whole test can run in virtual time under test.

#include <cstdint>

namespace kez {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; only differences mean anything.
    virtual std::int64_t nowMs() const = 0;
};

// CLOCK_MONOTONIC in milliseconds.
class SteadyClock final : public Clock {
public:
    std::int64_t nowMs() const override;
};

} // namespace kez
