/*
 * Keeps the smallest received-minus-stamp offset seen and adds it to each stamp.
 */
#include "event_time_converter.h"

namespace kez {

std::int64_t EventTimeConverter::toEngineMs(std::uint64_t stampMs, std::int64_t receivedMs) {
    if (stampMs == 0)
        return receivedMs;
    const std::int64_t sample = receivedMs - static_cast<std::int64_t>(stampMs);
    // Stamp 1000 received at 5030 sets 4030; a later 4010 replaces it; 5200 starts over.
    if (!m_offsetMs || sample < *m_offsetMs || sample - *m_offsetMs > MaxDeliveryMs)
        m_offsetMs = sample;
    return static_cast<std::int64_t>(stampMs) + *m_offsetMs;
}

} // namespace kez
