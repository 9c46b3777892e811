/*
 * Steps the countdown once per tick, holding it still while paused and after it has closed.
 */
#include "countdown.h"

namespace kez {

void Countdown::begin(int seconds) {
    m_remaining = seconds > 0 ? seconds : DefaultSeconds;
    m_shown = m_remaining;
    m_paused = false;
    m_closed = false;
}

bool Countdown::tick() {
    if (m_closed || m_paused)
        return m_closed;
    // The shown value lags by one tick: begin(3) shows 3, then ticks show 3, 2, 1, and the fourth
    // shows 0 and closes.
    m_shown = m_remaining;
    if (m_remaining > 0)
        --m_remaining;
    else
        m_closed = true;
    return m_closed;
}

} // namespace kez
