/*
 * Subtracts a fixed delay from interval-mode reactions and rebuilds self-paced running times from
 * corrected per-step times kept between calls.
 */
#include "delay_correction.h"

#include <algorithm>

namespace kez {

void DelayCorrection::restart(int delayMs) {
    m_delayMs = std::max(0, delayMs);
    m_measuredBefore = 0;
    m_recordedBefore = 0;
}

int DelayCorrection::reaction(int measuredMs) const {
    if (m_delayMs == 0)
        return measuredMs;
    return std::max(1, measuredMs - m_delayMs);
}

int DelayCorrection::runningTime(int measuredRunningMs) {
    // Each step's own time is the gap since the previous strike: strikes at 500 and 900 with a 50
    // ms delay record 450, then 800.
    const int own = reaction(measuredRunningMs - m_measuredBefore);
    m_measuredBefore = measuredRunningMs;
    m_recordedBefore = m_delayMs == 0 ? measuredRunningMs : m_recordedBefore + own;
    return m_recordedBefore;
}

} // namespace kez
