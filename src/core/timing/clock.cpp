/*
 * Reads CLOCK_MONOTONIC and truncates it to whole milliseconds for the engine's Clock.
 */
#include "clock.h"

#include <time.h>

namespace kez {

std::int64_t SteadyClock::nowMs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace kez
