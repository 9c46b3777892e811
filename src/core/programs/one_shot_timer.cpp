/*
 * Implements OneShotTimer twice, over a single-shot QTimer and over an engine PeriodicTimer. Each
 * keeps the pending handler in a member that start overwrites and cancel clears. When the timer
 * fires, both move the handler out and clear the member before calling it, so a start made from
 * inside the handler keeps its new handler. Each factory call builds a new timer.
 */
#include "one_shot_timer.h"

#include "timing/periodic_timer.h"

#include <QTimer>

namespace kez {

namespace {

class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto handler = std::move(m_handler);
            m_handler = nullptr;
            if (handler)
                handler();
        });
    }
    void start(int ms, std::function<void()> handler) override {
        m_handler = std::move(handler);
        // QTimer::start on a running timer restarts it, which gives the interface's restart rule.
        m_timer.start(ms);
    }
    void cancel() override {
        m_timer.stop();
        m_handler = nullptr;
    }
    bool active() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};

class PacedOneShotTimer final : public OneShotTimer {
public:
    explicit PacedOneShotTimer(std::unique_ptr<PeriodicTimer> timer) : m_timer(std::move(timer)) {
        m_timer->setHandler([this] {
            // Disabled first, so the handler may start this timer again.
            m_timer->setEnabled(false);
            // Resets the interval as cancel() does, so a fired timer is left in the same state as
            // a cancelled one.
            m_timer->setInterval(0);
            auto handler = std::move(m_handler);
            m_handler = nullptr;
            if (handler)
                handler();
        });
    }
    // Disables the periodic timer, whose handler captures this, before m_timer is destroyed.
    ~PacedOneShotTimer() override { cancel(); }
    void start(int ms, std::function<void()> handler) override {
        m_handler = std::move(handler);
        // At least 1 ms: start(0) or a negative ms still arms a 1 ms tick instead of passing 0 or
        // less to the periodic timer.
        m_timer->setInterval(std::max(1, ms));
        m_timer->setEnabled(true);
    }
    void cancel() override {
        m_timer->setEnabled(false);
        m_timer->setInterval(0);
        m_handler = nullptr;
    }
    // Follows the enabled flag, which the firing handler clears before calling the stored handler.
    bool active() const override { return m_timer->isEnabled(); }

private:
    std::unique_ptr<PeriodicTimer> m_timer;
    std::function<void()> m_handler;
};

} // namespace

std::unique_ptr<OneShotTimer> QtOneShotTimerFactory::createOneShot() {
    return std::make_unique<QtOneShotTimer>();
}

std::unique_ptr<OneShotTimer> PacedOneShotTimerFactory::createOneShot() {
    // Each one-shot owns its own periodic timer, taken from the shared TimerFactory.
    return std::make_unique<PacedOneShotTimer>(m_timers.createTimer());
}

} // namespace kez
