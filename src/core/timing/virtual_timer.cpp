#include "virtual_timer.h"

#include <algorithm>

namespace kez {

// One virtual timer. Follows the rules of PeriodicTimer: the period restarts on setInterval,
// enabling starts it only when none runs, disabling holds ticks back without stopping it.
class VirtualTimer final : public PeriodicTimer {
public:
    VirtualTimer(VirtualTimerFactory& factory, std::uint64_t sequence)
        : factory_(&factory), sequence_(sequence) {
        factory_->add(this);
    }
    ~VirtualTimer() override {
        if (factory_)
            factory_->remove(this);
    }

    void setInterval(int ms) override {
        interval_ = std::max(ms, 0);
        restart();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        if (enabled && !running_)
            restart();
    }
    bool isEnabled() const override { return enabled_; }
    void setHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // Virtual time has no wake-up delay and no idle states; the flags are only kept so a test
    // can see them.
    void setAwakeWait(bool awake) override { awake_ = awake; }
    bool awakeWait() const override { return awake_; }
    void setIdleStateRequest(bool held) override { idleStateRequested_ = held; }
    bool idleStateRequested() const override { return idleStateRequested_; }

    bool due(std::int64_t now) const { return running_ && deadline_ <= now; }
    std::int64_t deadline() const { return deadline_; }
    std::uint64_t sequence() const { return sequence_; }
    void detachFactory() { factory_ = nullptr; }

    // Moves the deadline on first, so a handler that restarts the period wins; returns whether
    // the tick reaches a handler.
    bool fire() {
        deadline_ += interval_;
        if (!enabled_ || !handler_)
            return false;
        std::function<void()> handler = handler_; // the handler may replace itself or delete us
        handler();
        return true;
    }

private:
    void restart() {
        running_ = interval_ > 0 && factory_;
        if (running_)
            deadline_ = factory_->clock().nowMs() + interval_;
    }

    VirtualTimerFactory* factory_;
    std::uint64_t sequence_;
    int interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
    bool awake_ = false;
    bool idleStateRequested_ = false;
    std::int64_t deadline_ = 0;
    std::function<void()> handler_;
};

VirtualTimerFactory::VirtualTimerFactory(VirtualClock& clock) : clock_(clock) {
    observerId_ = clock_.addObserver(VirtualClock::Phase::Timers, [this](std::int64_t now) { fireDue(now); });
}

VirtualTimerFactory::~VirtualTimerFactory() {
    clock_.removeObserver(observerId_);
    for (VirtualTimer* timer : timers_)
        timer->detachFactory();
}

std::unique_ptr<PeriodicTimer> VirtualTimerFactory::createTimer() {
    return std::make_unique<VirtualTimer>(*this, nextSequence_++);
}

void VirtualTimerFactory::add(VirtualTimer* timer) {
    timers_.push_back(timer);
}

void VirtualTimerFactory::remove(VirtualTimer* timer) {
    std::erase(timers_, timer);
}

int VirtualTimerFactory::timersWaitingAwake() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(),
                                          [](const VirtualTimer* timer) { return timer->awakeWait(); }));
}

int VirtualTimerFactory::timersHoldingIdleStateRequest() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const VirtualTimer* timer) {
        return timer->idleStateRequested();
    }));
}

void VirtualTimerFactory::fireDue(std::int64_t now) {
    // Pick the earliest due timer afresh after every tick: a handler may change, create or
    // delete timers. Every deadline moves past `now` when it fires, so this ends.
    for (;;) {
        VirtualTimer* next = nullptr;
        for (VirtualTimer* timer : timers_) {
            if (!timer->due(now))
                continue;
            if (!next || timer->deadline() < next->deadline() ||
                (timer->deadline() == next->deadline() && timer->sequence() < next->sequence()))
                next = timer;
        }
        if (!next)
            return;
        if (next->fire())
            ++ticksDelivered_;
    }
}

} // namespace kez
