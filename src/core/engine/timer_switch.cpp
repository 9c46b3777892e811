#include "timer_switch.h"

namespace kez {

namespace {
// The switch whose tick this thread is running, if any.
thread_local const TimerSwitch* t_tickOf = nullptr;
} // namespace

TimerSwitch::TimerSwitch(std::unique_ptr<PeriodicTimer> timer, std::function<void()> onTick)
    : m_timer(std::move(timer)) {
    m_timer->setHandler([this, onTick = std::move(onTick)] {
        const TimerSwitch* outer = t_tickOf;
        t_tickOf = this;
        onTick();
        t_tickOf = outer;
    });
}

TimerSwitch::~TimerSwitch() {
    m_timer->setEnabled(false);
    m_timer->setInterval(0);
    m_timer->setHandler(nullptr);
}

void TimerSwitch::setInterval(int ms) {
    m_interval = ms;
    ++m_restarts;
    std::lock_guard lock(m_wantedMutex);
    m_wanted.interval = m_interval;
    m_wanted.restarts = m_restarts;
}

void TimerSwitch::setEnabled(bool enabled) {
    m_enabled = enabled;
    std::lock_guard lock(m_wantedMutex);
    m_wanted.enabled = enabled;
}

void TimerSwitch::setAwakeWait(bool awake) {
    std::lock_guard lock(m_wantedMutex);
    m_wanted.awake = awake;
}

void TimerSwitch::setIdleStateRequest(bool held) {
    std::lock_guard lock(m_wantedMutex);
    m_wanted.idleStateRequest = held;
}

bool TimerSwitch::apply() {
    // Mark the work first, then try to do it: an applier that is busy re-checks the mark
    // after it lets go, so no request is lost and no thread ever waits for another here
    // (the tick thread may be the one the busy applier is waiting for).
    const bool mayWait = t_tickOf == nullptr || t_tickOf == this;
    m_dirty.store(true);
    for (;;) {
        std::unique_lock applyLock(m_applyMutex, std::try_to_lock);
        if (!applyLock.owns_lock())
            return true;
        while (m_dirty.exchange(false)) {
            Wanted wanted;
            {
                std::lock_guard lock(m_wantedMutex);
                wanted = m_wanted;
            }
            bool disableLeft = false;
            if (!wanted.enabled && m_applied.enabled) {
                if (mayWait)
                    m_timer->setEnabled(false);
                else
                    disableLeft = true;
            }
            if (wanted.idleStateRequest != m_applied.idleStateRequest)
                m_timer->setIdleStateRequest(wanted.idleStateRequest);
            if (wanted.awake != m_applied.awake)
                m_timer->setAwakeWait(wanted.awake);
            if (wanted.restarts != m_applied.restarts)
                m_timer->setInterval(wanted.interval);
            if (wanted.enabled && !m_applied.enabled)
                m_timer->setEnabled(true);
            m_applied = wanted;
            if (disableLeft)
                m_applied.enabled = true;
            m_deferred.store(disableLeft);
        }
        applyLock.unlock();
        if (!m_dirty.load())
            return !m_deferred.load();
    }
}

} // namespace kez
