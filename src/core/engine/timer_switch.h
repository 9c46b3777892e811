#pragma once
// One of the engine's timers, switched under the engine lock and applied to the real timer
// outside it.
//
// The engine decides under its lock whether a timer runs and with which period (the logical
// state); a tick that arrives while the logical state says "off" is ignored by the engine.
// The real timer is brought in line afterwards by apply(), called once the engine lock is
// released: disabling a real timer waits for a tick in progress, and that tick may itself be
// waiting for the engine lock, so it must never happen under that lock. Whoever applies last
// applies the latest logical state, so the real timer always ends as the engine left it.

#include "timing/periodic_timer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace kez {

class TimerSwitch {
public:
    // `onTick` runs on the timer's thread for every real tick (the engine checks enabled()).
    TimerSwitch(std::unique_ptr<PeriodicTimer> timer, std::function<void()> onTick);
    ~TimerSwitch();
    TimerSwitch(const TimerSwitch&) = delete;
    TimerSwitch& operator=(const TimerSwitch&) = delete;

    // --- logical state: call with the engine lock held ---
    // Sets the period and restarts it from the moment it is applied.
    void setInterval(int ms);
    void setEnabled(bool enabled);
    // Whether the real timer waits the last stretch before each deadline awake (see
    // PeriodicTimer::setAwakeWait): on only while a test runs.
    void setAwakeWait(bool awake);
    // Whether the real timer holds the idle-state request (PeriodicTimer::setIdleStateRequest):
    // from a test's start (the command that starts it, so the device is opened on that
    // command's thread and never from a tick) to its end.
    void setIdleStateRequest(bool held);
    bool enabled() const { return m_enabled; }
    int interval() const { return m_interval; }

    // --- outside the engine lock, on any thread (the tick thread included) ---
    // Inside the tick of another timer, a pending disable is left for later (waiting there
    // for this timer's tick could wait for a tick that waits for us); the logical state keeps
    // such ticks out meanwhile. Returns false when something was left for later.
    bool apply();

private:
    struct Wanted {
        bool enabled = false;
        int interval = 0;
        std::uint64_t restarts = 0;
        bool awake = false;
        bool idleStateRequest = false;
    };

    std::unique_ptr<PeriodicTimer> m_timer;
    // Logical state, written under the engine lock.
    bool m_enabled = false;
    int m_interval = 0;
    std::uint64_t m_restarts = 0;

    std::mutex m_wantedMutex; // guards m_wanted; never held while calling the real timer
    Wanted m_wanted;
    std::mutex m_applyMutex; // one applier at a time; others leave the work to it
    std::atomic<bool> m_dirty{false};
    Wanted m_applied; // what the real timer was last told (m_applyMutex)
    std::atomic<bool> m_deferred{false};
};

} // namespace kez
