#pragma once
// TMMTimer: the pacing timer. It delivers a periodic tick with millisecond accuracy on its own
// thread, from absolute deadlines on CLOCK_MONOTONIC (the last stretch of each wait is a
// clock_nanosleep to the deadline, or, with the awake wait on, a sleep to a short margin before
// it and an awake wait on the clock for the rest: see deadline_wait.h; the margin is learnt, see
// awake_margin.h). Where the process may, the thread runs SCHED_FIFO; where it may not, it runs
// at normal priority with the finest timer slack. Given a priority chain, the timer starts its
// thread at once and asks the chain (which may ask the desktop's RealtimeKit service), so the
// answer is known before the first test starts.
//
// The component keeps its classic interface: Interval, Resolution, Enabled, Type, OnMMTimer.
// Every assignment of Interval, Resolution or Type replaces the running event by a new
// periodic one, which restarts the period from that moment. Enabled does not start or stop the
// event; it only decides whether a tick reaches the handler. Type reads etPeriodic always:
// the program only ever uses periodic ticks. An Interval of 0 runs no event (there is no
// zero-period tick).
//
// It is also a PeriodicTimer (setInterval = SetInterval, setHandler = OnMMTimer; setEnabled
// additionally starts the event if none runs yet, and on disabling waits for a tick in
// progress to finish unless called from the tick itself).

#include "timing/awake_margin.h"
#include "timing/cpu_latency_request.h"
#include "timing/deadline_wait.h"
#include "timing/periodic_timer.h"
#include "timing/realtime_priority.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kez {

enum class TimerEventType { etOneShot, etPeriodic };

class TMMTimer final : public PeriodicTimer {
public:
    using NotifyEvent = std::function<void(TMMTimer* sender)>;

    TMMTimer();
    // `chain` (may be null: SCHED_FIFO only where permitted) must outlive the timer.
    explicit TMMTimer(RealtimePriorityChain* chain);
    // Kills the running event and waits for a tick in progress. Not from its own handler.
    ~TMMTimer() override;
    TMMTimer(const TMMTimer&) = delete;
    TMMTimer& operator=(const TMMTimer&) = delete;

    int Interval() const;
    void SetInterval(int ms);
    int Resolution() const;
    void SetResolution(int ms);
    bool Enabled() const { return enabled_.load(); }
    // A plain flag: a tick already on its way may still reach the handler.
    void SetEnabled(bool enabled) { enabled_.store(enabled); }
    TimerEventType Type() const;
    void SetType(TimerEventType type);
    void SetOnMMTimer(NotifyEvent handler);

    // True once an event is running (after the first setter).
    bool isRunning() const { return eventId() != 0; }
    // Identifier of the running event, 0 = none; every new event has a new one.
    std::uint64_t eventId() const;
    // Whether the tick thread got SCHED_FIFO (known once the first event has started).
    bool realtimeScheduling() const { return realtime_.load(); }
    // How the tick thread's priority turned out; nothing before the thread has asked.
    std::optional<PriorityOutcome> priorityOutcome() const;

    // How long before each deadline the awake wait stops sleeping. It starts from the margin
    // set here (DefaultAwakeMarginNs at first; negative values as 0, which is a plain sleep even
    // with the awake wait on) and then learns from the wake-ups of the deadlines waited awake
    // (see awake_margin.h). The timer keeps what it learnt from one test to the next.
    std::int64_t awakeMarginNs() const { return marginNs_.load(); }
    // Sets the margin to start from and forgets what was learnt and counted.
    void setAwakeMarginNs(std::int64_t marginNs);
    // The deadlines waited while the awake wait was on (a test's steps) whose wake-up came after
    // the deadline itself: those steps came late whatever the margin. Counted since the margin
    // was last set.
    std::int64_t lateWakes() const { return lateWakes_.load(); }

    // PeriodicTimer
    void setInterval(int ms) override { SetInterval(ms); }
    int interval() const override { return Interval(); }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return Enabled(); }
    void setHandler(std::function<void()> handler) override;
    // Takes effect from the next deadline on.
    void setAwakeWait(bool awake) override;
    bool awakeWait() const override { return awakeWait_.load(); }
    // With a margin above 0, holds the kernel's idle-state request (CpuLatencyRequest) until
    // released; opens the device on the calling thread.
    void setIdleStateRequest(bool held) override;
    bool idleStateRequested() const override { return idleStateRequested_.load(); }
    // The device the idle-state request opens (tests point it elsewhere).
    void setLatencyDevice(std::string path);
    // Whether the last idle-state request held, and why not; nothing before one.
    struct LatencyOutcome {
        bool held = false;
        QString detail;
    };
    std::optional<LatencyOutcome> latencyOutcome() const;
    // Processor time the tick thread has used so far (0 before it starts).
    std::int64_t threadCpuNs() const;
    // For the timing benchmark: with tracing on, every deadline reached while the awake wait is
    // on (a test's steps) leaves the trace of its wait, to tell why a step came late.
    void setWaitTracing(bool on);
    std::vector<WaitTrace> takeWaitTraces();

private:
    void startEventLocked(); // kills the running event and starts a new one from now
    void waitForTickToFinish(std::unique_lock<std::mutex>& lock);
    void run();
    void startThreadLocked();

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // tells the tick thread that its event changed or ended
    std::condition_variable tickDone_; // tells waiters that a tick has left the handler
    int interval_ = 10;
    int resolution_ = 0;
    TimerEventType type_ = TimerEventType::etPeriodic;
    std::shared_ptr<NotifyEvent> handler_;
    std::uint64_t eventId_ = 0;     // 0 = no event; changes with every new event
    std::int64_t eventStartNs_ = 0; // CLOCK_MONOTONIC start of the running event
    std::int64_t nextDeadlineNs_ = 0;
    bool stopping_ = false;
    bool inTick_ = false;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> realtime_{false};
    std::atomic<bool> awakeWait_{false};
    std::atomic<bool> idleStateRequested_{false};
    // The margin: set by any thread (the start, and a flag telling the tick thread to begin
    // learning afresh), learnt on the tick thread only (stepWait_), and shown to any thread.
    std::atomic<std::int64_t> startMarginNs_{DefaultAwakeMarginNs};
    std::atomic<bool> restartLearning_{false};
    LearningDeadlineWait stepWait_; // the tick thread's
    std::atomic<std::int64_t> marginNs_{DefaultAwakeMarginNs};
    std::atomic<std::int64_t> lateWakes_{0};
    std::atomic<bool> waitTracing_{false};
    std::vector<WaitTrace> waitTraces_; // under mutex_
    mutable std::mutex latencyMutex_;   // the idle-state request; never held with mutex_
    std::unique_ptr<CpuLatencyRequest> latency_;
    std::optional<LatencyOutcome> latencyOutcome_;
    RealtimePriorityChain* chain_ = nullptr;
    std::optional<PriorityOutcome> outcome_;
    std::thread thread_; // started with the first event
    std::thread::id threadId_;
};

// The real timers: TMMTimers for both the step timer and the strike poll.
class PreciseTimerFactory final : public TimerFactory {
public:
    // `chain` may be null: the timers then use SCHED_FIFO only where the process may.
    explicit PreciseTimerFactory(RealtimePriorityChain* chain = nullptr) : m_chain(chain) {}
    std::unique_ptr<PeriodicTimer> createTimer() override;
    // The awake margin the timers made from now on start from (0: they sleep all the way, as
    // before the awake wait existed; the benchmark compares both).
    void setAwakeMarginNs(std::int64_t marginNs) { m_awakeMarginNs = marginNs; }

private:
    RealtimePriorityChain* m_chain;
    std::int64_t m_awakeMarginNs = DefaultAwakeMarginNs;
};

} // namespace kez
