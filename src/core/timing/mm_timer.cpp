/*
 * A periodic timer on its own thread, raised to real-time priority where it can be. Setters change
 * the shared state under mutex_, and startEventLocked gives every restart a new event id and a
 * fresh deadline grid. run() waits on the condition variable until the final stretch, then does
 * the precise wait and calls the handler with the lock released. Settings the tick thread reads
 * without the lock are atomics, and the latency request has its own mutex.
 */
#include "mm_timer.h"

#include "realtime_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>
#include <utility>

namespace kez {

namespace {

constexpr std::int64_t NsPerMs = 1000000;
// The tick thread waits on a condition variable (so a new interval can wake it) until this
// long before the deadline (or the awake margin, if longer), then waits the rest with
// waitForDeadline: clock_nanosleep to the exact deadline, or to the margin and awake after.
constexpr std::int64_t FinalStretchNs = 2 * NsPerMs;
constexpr int RealtimePriority = 40;

std::int64_t monotonicNs() {
    return MonotonicWaitClock().nowNs();
}

} // namespace

TMMTimer::TMMTimer() = default;

// Without a chain the thread starts only once an event is set up. With a chain it starts at once.
TMMTimer::TMMTimer(RealtimePriorityChain* chain) : chain_(chain) {
    if (!chain_)
        return;
    std::lock_guard lock(mutex_);
    startThreadLocked();
}

void TMMTimer::setAwakeMarginNs(std::int64_t marginNs) {
    const std::int64_t start = std::max<std::int64_t>(marginNs, 0);
    startMarginNs_.store(start);
    // A temporary LearningDeadlineWait gives the margin the tick thread will report after it
    // restarts (0 for a start of 0). So marginNs_ is right even before that thread gets there.
    marginNs_.store(LearningDeadlineWait(start).marginNs());
    lateWakes_.store(0);
    restartLearning_.store(true);
}

void TMMTimer::setAwakeWait(bool awake) {
    awakeWait_.store(awake);
}

void TMMTimer::setIdleStateRequest(bool held) {
    idleStateRequested_.store(held);
    std::lock_guard lock(latencyMutex_);
    // A start margin of 0 means sleeping all the way, so any request is released and none is made.
    // latencyOutcome_ then keeps the result of the last hold.
    if (!held || startMarginNs_.load() <= 0) {
        if (latency_)
            latency_->release();
        return;
    }
    if (!latency_)
        latency_ = std::make_unique<CpuLatencyRequest>();
    const bool holds = latency_->hold();
    latencyOutcome_ = LatencyOutcome{holds, latency_->describe()};
}

void TMMTimer::setLatencyDevice(std::string path) {
    std::lock_guard lock(latencyMutex_);
    latency_ = std::make_unique<CpuLatencyRequest>(std::move(path));
}

std::optional<TMMTimer::LatencyOutcome> TMMTimer::latencyOutcome() const {
    std::lock_guard lock(latencyMutex_);
    return latencyOutcome_;
}

std::int64_t TMMTimer::threadCpuNs() const {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable())
        return 0;
    clockid_t clock{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0)
        return 0;
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void TMMTimer::setWaitTracing(bool on) {
    waitTracing_.store(on);
}

std::vector<WaitTrace> TMMTimer::takeWaitTraces() {
    std::lock_guard lock(mutex_);
    return std::exchange(waitTraces_, {});
}

std::optional<PriorityOutcome> TMMTimer::priorityOutcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

void TMMTimer::startThreadLocked() {
    if (thread_.joinable())
        return;
    // The thread id is kept so that waitForTickToFinish can tell a call made from the handler
    // itself.
    thread_ = std::thread([this] { run(); });
    threadId_ = thread_.get_id();
}

TMMTimer::~TMMTimer() {
    {
        std::unique_lock lock(mutex_);
        // Clearing the event and setting stopping_ under the lock, then notifying, gets the tick
        // thread out of its condition wait. join() still waits for a final stretch already begun,
        // or a running handler, to end.
        eventId_ = 0;
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

int TMMTimer::Interval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

void TMMTimer::SetInterval(int ms) {
    std::lock_guard lock(mutex_);
    interval_ = std::max(ms, 0);
    // Any change of interval, resolution or type restarts the event: a new id and a first deadline
    // one interval from now.
    startEventLocked();
}

int TMMTimer::Resolution() const {
    std::lock_guard lock(mutex_);
    return resolution_;
}

void TMMTimer::SetResolution(int ms) {
    std::lock_guard lock(mutex_);
    resolution_ = std::max(ms, 0);
    startEventLocked();
}

TimerEventType TMMTimer::Type() const {
    std::lock_guard lock(mutex_);
    return type_;
}

void TMMTimer::SetType(TimerEventType type) {
    std::lock_guard lock(mutex_);
    type_ = type;
    startEventLocked();
}

void TMMTimer::SetOnMMTimer(NotifyEvent handler) {
    std::lock_guard lock(mutex_);
    handler_ = handler ? std::make_shared<NotifyEvent>(std::move(handler)) : nullptr;
}

void TMMTimer::setHandler(std::function<void()> handler) {
    if (handler)
        SetOnMMTimer([handler = std::move(handler)](TMMTimer*) { handler(); });
    else
        SetOnMMTimer(nullptr);
}

std::uint64_t TMMTimer::eventId() const {
    std::lock_guard lock(mutex_);
    return eventId_;
}

void TMMTimer::setEnabled(bool enabled) {
    std::unique_lock lock(mutex_);
    enabled_.store(enabled);
    // Enabling starts an event only when none is running. Disabling blocks until a handler call in
    // progress returns, unless it is called from that handler.
    if (enabled && eventId_ == 0)
        startEventLocked();
    if (!enabled)
        waitForTickToFinish(lock);
}

void TMMTimer::waitForTickToFinish(std::unique_lock<std::mutex>& lock) {
    if (std::this_thread::get_id() == threadId_)
        return; // called from the handler itself
    tickDone_.wait(lock, [this] { return !inTick_; });
}

void TMMTimer::startEventLocked() {
    // The program only ever uses periodic events.
    type_ = TimerEventType::etPeriodic;
    if (interval_ <= 0) {
        eventId_ = 0; // no zero-period event
        wake_.notify_all();
        return;
    }
    // Ids come from one counter shared by all timers and start at 1, so 0 can mean no event. The
    // tick thread compares ids to notice a restart.
    static std::atomic<std::uint64_t> lastEventId{0};
    eventId_ = ++lastEventId;
    eventStartNs_ = monotonicNs();
    nextDeadlineNs_ = eventStartNs_ + static_cast<std::int64_t>(interval_) * NsPerMs;
    startThreadLocked();
    wake_.notify_all();
}

void TMMTimer::run() {
    PriorityOutcome outcome;
    if (chain_) {
        outcome = chain_->raiseCurrentThread(RealtimePriority);
    } else if (raiseCurrentThreadToRealtime(RealtimePriority)) {
        outcome.route = RealtimeRoute::Direct;
        outcome.priority = RealtimePriority;
    }
    std::unique_lock lock(mutex_);
    realtime_.store(outcome.realtime());
    outcome_ = outcome;
    // A deadline waited awake, learnt from once its tick is done (learning never delays a step).
    std::optional<WaitTrace> lesson;
    for (;;) {
        // A restart drops the pending lesson, which belongs to waits before it. Either way the
        // published margin and late count are refreshed.
        const bool restart = restartLearning_.exchange(false);
        if (lesson && !restart)
            stepWait_.learn(*lesson);
        if (restart)
            stepWait_.restart(startMarginNs_.load());
        if (lesson || restart) {
            marginNs_.store(stepWait_.marginNs());
            lateWakes_.store(stepWait_.lateWakes());
        }
        lesson.reset();
        if (stopping_)
            return;
        if (eventId_ == 0) {
            wake_.wait(lock);
            continue;
        }
        const std::uint64_t event = eventId_;
        const std::int64_t deadline = nextDeadlineNs_;
        const std::int64_t periodNs = static_cast<std::int64_t>(interval_) * NsPerMs;
        const bool awake = awakeWait_.load();
        const std::int64_t margin = awake ? stepWait_.marginNs() : 0;
        // The condition wait ends at least 2 ms before the deadline, or earlier when the margin is
        // longer, so the precise wait always covers the whole margin.
        const std::int64_t stretch = std::max(FinalStretchNs, margin);
        if (monotonicNs() < deadline - stretch) {
            const auto until =
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline - stretch));
            wake_.wait_until(lock, until);
            continue; // look again: the event may have changed meanwhile
        }
        // The final wait runs without the lock so setters are not blocked. An event replaced in
        // the meantime is caught below by comparing ids.
        lock.unlock();
        MonotonicWaitClock clock;
        WaitTrace trace;
        if (awake)
            stepWait_.wait(clock, deadline, trace);
        else
            waitForDeadline(clock, deadline, 0);
        lock.lock();
        if (stopping_)
            return;
        if (awake) {
            lesson = trace;
            if (waitTracing_.load())
                waitTraces_.push_back(trace);
        }
        if (eventId_ != event)
            continue; // replaced during the final stretch: the new event has its own deadline
        // Next deadline on the absolute grid; periods already missed are skipped, not burst.
        std::int64_t next = deadline + periodNs;
        const std::int64_t now = monotonicNs();
        // Example: period 200 ms, deadline 1000 ms, now 1450 ms. next is 1200, and
        // (1450-1200)/200+1 = 2 adds 400 ms, giving 1600, so 1400 is skipped.
        if (next <= now)
            next += ((now - next) / periodNs + 1) * periodNs;
        nextDeadlineNs_ = next;
        // A disabled timer, or one without a handler, still moves along its grid, so enabling it
        // later keeps the same phase.
        if (!enabled_.load() || !handler_)
            continue;
        // The shared pointer copy keeps this handler alive while it runs unlocked, even if
        // SetOnMMTimer replaces it.
        std::shared_ptr<NotifyEvent> handler = handler_;
        inTick_ = true;
        lock.unlock();
        (*handler)(this);
        lock.lock();
        inTick_ = false;
        tickDone_.notify_all();
    }
}

std::unique_ptr<PeriodicTimer> PreciseTimerFactory::createTimer() {
    auto timer = std::make_unique<TMMTimer>(m_chain);
    timer->setAwakeMarginNs(m_awakeMarginNs);
    return timer;
}

} // namespace kez
