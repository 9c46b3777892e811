#pragma once
// A periodic timer as the run engine uses it (the step pacing and the strike poll). Real
// timers tick on their own thread; virtual ones tick when a virtual clock is advanced.
//
// Both kinds follow the same rules, so a run behaves the same in virtual and in real time:
// - setInterval(ms) stores the period (negative values as 0) and restarts it from now, whether
//   or not the timer is enabled; an interval of 0 stops the ticks.
// - setEnabled(true) lets ticks through; if no period is running yet it starts one from now.
//   setEnabled(false) only holds ticks back: the period keeps running, so enabling again does
//   not shift the phase.

#include <functional>
#include <memory>

namespace kez {

class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    // Sets the period in ms and restarts it from now.
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    // Enabling starts delivering ticks; disabling stops them. The handler is never running
    // after setEnabled(false) has returned on a thread other than the tick thread (so do not
    // hold a lock the handler takes while disabling).
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Called on every tick, on the timer's thread.
    virtual void setHandler(std::function<void()> handler) = 0;
    // Whether the timer waits the last stretch before each deadline awake (exact even on an
    // idle processor, at some processor time) or sleeps all the way (free). Off at first;
    // timers that cannot do better than sleeping ignore it.
    virtual void setAwakeWait(bool awake) { (void)awake; }
    virtual bool awakeWait() const { return false; }
    // Whether the processors are to be kept out of their deep idle states (the awake wait is
    // only exact on a processor that wakes promptly from its sleep). Asking opens a device, so
    // the engine asks when a test starts, on the thread of the command, never from a tick.
    // Off at first; timers without such a request ignore it.
    virtual void setIdleStateRequest(bool held) { (void)held; }
    virtual bool idleStateRequested() const { return false; }
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<PeriodicTimer> createTimer() = 0;
};

} // namespace kez
