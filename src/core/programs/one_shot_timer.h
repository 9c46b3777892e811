#pragma once
// The testing program's timers: one-shot, restartable, cancellable. They pace the gaps between
// runs (rest times, the pause before a new block, the pause before a result dialog), never the
// steps of a run, which keep the engine's precise timers.
//
// On the bench they are plain user-interface timers (QtOneShotTimerFactory), so their
// handlers may open dialogs. In virtual time (headless runs, tests) they tick with the virtual
// clock through the engine's timer kind (PacedOneShotTimerFactory).

#include <functional>
#include <memory>

namespace kez {

class TimerFactory;

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Calls `handler` once, `ms` from now; a timer already running is restarted.
    virtual void start(int ms, std::function<void()> handler) = 0;
    // Nothing is called after cancel() has returned.
    virtual void cancel() = 0;
    virtual bool active() const = 0;
};

class OneShotTimerFactory {
public:
    virtual ~OneShotTimerFactory() = default;
    virtual std::unique_ptr<OneShotTimer> createOneShot() = 0;
};

// QTimer on the thread that creates it (the user-interface thread).
class QtOneShotTimerFactory final : public OneShotTimerFactory {
public:
    std::unique_ptr<OneShotTimer> createOneShot() override;
};

// Over the periodic timers of a TimerFactory; meant for virtual time, where the ticks come on
// the thread that advances the clock.
class PacedOneShotTimerFactory final : public OneShotTimerFactory {
public:
    explicit PacedOneShotTimerFactory(TimerFactory& timers) : m_timers(timers) {}
    std::unique_ptr<OneShotTimer> createOneShot() override;

private:
    TimerFactory& m_timers;
};

} // namespace kez
