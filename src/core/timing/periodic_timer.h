#pragma once
// A periodic timer as the run engine uses it (the step pacing and the strike poll). Real
// timers tick on their own thread; virtual ones tick when a virtual clock is advanced.

#include <functional>
#include <memory>

namespace kez {

class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    // Sets the period in ms and restarts it from now (when enabled).
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    // Enabling starts delivering ticks; disabling stops them. The handler is never running
    // after setEnabled(false) has returned on a thread other than the tick thread.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Called on every tick, on the timer's thread.
    virtual void setHandler(std::function<void()> handler) = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<PeriodicTimer> createTimer() = 0;
};

} // namespace kez
