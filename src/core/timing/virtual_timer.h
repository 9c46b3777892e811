#pragma once
// Timers that tick in virtual time: a VirtualTimerFactory hands out PeriodicTimers that fire
// when their VirtualClock is advanced. In each millisecond every due timer fires, earliest
// deadline first (ties in creation order), on the thread that advances the clock. A handler
// may change any timer, create timers or destroy them.

#include "timing/periodic_timer.h"
#include "timing/virtual_clock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kez {

class VirtualTimer;

class VirtualTimerFactory final : public TimerFactory {
public:
    explicit VirtualTimerFactory(VirtualClock& clock);
    ~VirtualTimerFactory() override;
    VirtualTimerFactory(const VirtualTimerFactory&) = delete;
    VirtualTimerFactory& operator=(const VirtualTimerFactory&) = delete;

    std::unique_ptr<PeriodicTimer> createTimer() override;

    VirtualClock& clock() { return clock_; }
    // Shorthand for clock().advance(ms).
    void advance(std::int64_t ms) { clock_.advance(ms); }
    // Number of ticks handed to handlers so far (all timers).
    std::int64_t ticksDelivered() const { return ticksDelivered_; }
    // Number of live timers told to wait awake (PeriodicTimer::setAwakeWait).
    int timersWaitingAwake() const;
    // Number of live timers told to hold the idle-state request (PeriodicTimer::setIdleStateRequest).
    int timersHoldingIdleStateRequest() const;

private:
    friend class VirtualTimer;
    void fireDue(std::int64_t nowMs);
    void add(VirtualTimer* timer);
    void remove(VirtualTimer* timer);

    VirtualClock& clock_;
    int observerId_ = 0;
    std::vector<VirtualTimer*> timers_;
    std::uint64_t nextSequence_ = 0;
    std::int64_t ticksDelivered_ = 0;
};

} // namespace kez
