/*
 * Runs one timing round of the real run engine against a virtual panel struck by a virtual
 * athlete. runTimingRound wires the panel through the virtual HID backend, Cusb and PanelOps into
 * StampingPanel, which records a steady-clock time for each light command. WatchedTimers sits
 * between the engine and the caller's timer factory to tune and read the TMMTimers. An event loop
 * runs until the test completes or times out, with CpuLoad spinning when busy is set; afterwards
 * the stamp gaps give pacing errors and the recorded times against the athlete's true presses give
 * strike errors.
 */
#include "timing_round.h"

#include "audio/cue.h"
#include "engine/bench_data.h"
#include "engine/run_engine.h"
#include "panel/cusb.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "settings/settings_record.h"
#include "sim/virtual_athlete.h"
#include "sim/virtual_hid_backend.h"
#include "sim/virtual_panel.h"
#include "timing/mm_timer.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace kez {

namespace {

using Steady = std::chrono::steady_clock;

// Stamps every light command with a microsecond clock on its way to the panel.
class StampingPanel final : public PanelPort {
public:
    explicit StampingPanel(PanelPort& inner) : m_inner(inner) {}
    // Stamped before the command is passed on, so the stamp marks when the engine sent it.
    void lightOn(int q, int l, int r, int g, int b) override {
        stamp();
        m_inner.lightOn(q, l, r, g, b);
    }
    // Not stamped, so only lightOn and allLightsOff count when runTimingRound pairs stamps into
    // intervals.
    void lightOnAdjacent(int q, int l, int r, int g, int b) override {
        m_inner.lightOnAdjacent(q, l, r, g, b);
    }
    void allLightsOff() override {
        stamp();
        m_inner.allLightsOff();
    }
    void resetPanelLink(bool simultaneous) override {
        {
            std::lock_guard lock(m_mutex);
            // Only stamps taken since the last link reset are kept.
            m_stamps.clear();
        }
        m_inner.resetPanelLink(simultaneous);
    }
    int readHit() override { return m_inner.readHit(); }
    int readDoubleHit() override { return m_inner.readDoubleHit(); }

    std::vector<double> stampsMs() const {
        std::lock_guard lock(m_mutex);
        return m_stamps;
    }

private:
    void stamp() {
        // Fractional milliseconds of the steady clock keep sub-millisecond detail for the pacing
        // figures; the mutex lets stampsMs copy the list while commands may arrive from another
        // thread.
        const double ms = std::chrono::duration<double, std::milli>(Steady::now().time_since_epoch()).count();
        std::lock_guard lock(m_mutex);
        m_stamps.push_back(ms);
    }
    PanelPort& m_inner;
    mutable std::mutex m_mutex;
    std::vector<double> m_stamps;
};

class OneProtocol final : public BenchData {
public:
    explicit OneProtocol(ProtocolRecord record) : m_record(std::move(record)) {}
    // Returns the same record for any id and never fills the error text.
    std::optional<ProtocolRecord> readProtocol(const QString&, QString*) override { return m_record; }
    std::optional<QString> readClientName(const QString&, QString*) override {
        return QStringLiteral("Timing Athlete");
    }

private:
    ProtocolRecord m_record;
};

// Keeps the TMMTimers the engine creates, to read how their threads' priority turned out.
class WatchedTimers final : public TimerFactory {
public:
    WatchedTimers(TimerFactory& inner, bool awakeWait) : m_inner(inner), m_awakeWait(awakeWait) {}
    // Only TMMTimers are watched; other timers pass through untouched and add nothing to the
    // figures. Raw pointers are kept, so reading them needs the engine that owns the timers to be
    // alive.
    std::unique_ptr<PeriodicTimer> createTimer() override {
        std::unique_ptr<PeriodicTimer> timer = m_inner.createTimer();
        if (auto* precise = dynamic_cast<TMMTimer*>(timer.get())) {
            // A zero awake margin makes the timer sleep all the way to each deadline, for the
            // comparison rounds.
            if (!m_awakeWait)
                precise->setAwakeMarginNs(0);
            precise->setWaitTracing(true);
            m_precise.push_back(precise);
        }
        return timer;
    }
    std::int64_t cpuNs() const {
        std::int64_t sum = 0;
        for (const TMMTimer* timer : m_precise)
            sum += timer->threadCpuNs();
        return sum;
    }
    std::vector<WaitTrace> takeWaitTraces() const {
        std::vector<WaitTrace> traces;
        for (TMMTimer* timer : m_precise) {
            const std::vector<WaitTrace> more = timer->takeWaitTraces();
            traces.insert(traces.end(), more.begin(), more.end());
        }
        return traces;
    }
    // Only the step timer waits awake: the others count no late wake-ups and keep the margin
    // they started from, which the step timer's never falls below.
    std::int64_t lateWakes() const {
        std::int64_t sum = 0;
        for (const TMMTimer* timer : m_precise)
            sum += timer->lateWakes();
        return sum;
    }
    std::int64_t awakeMarginNs() const {
        std::int64_t widest = 0;
        for (const TMMTimer* timer : m_precise)
            widest = std::max(widest, timer->awakeMarginNs());
        return widest;
    }
    std::optional<TMMTimer::LatencyOutcome> latency() const {
        for (const TMMTimer* timer : m_precise)
            if (std::optional<TMMTimer::LatencyOutcome> outcome = timer->latencyOutcome())
                return outcome;
        return std::nullopt;
    }
    // Valid while the engine that owns the timers lives.
    std::optional<PriorityOutcome> weakestOutcome() const {
        std::optional<PriorityOutcome> weakest;
        for (const TMMTimer* timer : m_precise) {
            if (const std::optional<PriorityOutcome> outcome = timer->priorityOutcome())
                keepWeakest(weakest, *outcome);
        }
        return weakest;
    }

private:
    TimerFactory& m_inner;
    bool m_awakeWait;
    std::vector<TMMTimer*> m_precise;
};

ProtocolRecord fixedIntervalProtocol(int steps, int intervalMs) {
    ProtocolRecord protocol;
    protocol.name = QStringLiteral("Timing check");
    protocol.mode = 1;
    protocol.interval = intervalMs;
    protocol.randomMin = 400;
    protocol.randomMax = 500;
    protocol.intensity = 10;
    protocol.goColour = ChoiceRed;
    protocol.noGoColour = ChoiceGreen;
    protocol.adjacencyX = 1;
    for (int i = 0; i < steps; ++i)
        protocol.steps.push_back(ProtocolLight{false, 1 + (i / 20) % 4, 1 + i % 20});
    return protocol;
}

} // namespace

CpuLoad::CpuLoad(bool on) {
    if (!on)
        return;
    // At least two spinning threads, also when hardware_concurrency reports 0; each runs until the
    // destructor sets m_stop.
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        m_threads.emplace_back([this] {
            // volatile keeps the arithmetic from being optimised away, so the thread really uses
            // its core.
            volatile std::uint64_t x = 0;
            while (!m_stop.load(std::memory_order_relaxed))
                x = x * 6364136223846793005ULL + 1;
        });
}

CpuLoad::~CpuLoad() {
    m_stop = true;
    for (auto& t : m_threads)
        t.join();
}

TimingRound runTimingRound(const TimingRoundOptions& options, TimerFactory& timers) {
    const int steps = std::max(options.steps, 2);
    SteadyClock clock;
    SilentCuePlayer cues;
    VirtualPanel panel(clock, VirtualPanelConfig{});
    VirtualHidBackend backend;
    backend.addPanel(&panel);
    Cusb usb(backend);
    usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, AnyUnit);
    PanelLayout layout;
    PanelOps ops(usb, layout);
    ops.setPanelConnected(usb.connected());
    StampingPanel stamping(ops);

    OneProtocol data(fixedIntervalProtocol(steps, options.intervalMs));
    BenchModel model;
    EngineSettings settings;
    settings.scanResolutionMs = options.scanMs;
    WatchedTimers watched(timers, options.awakeWait);
    RunEngine engine(EngineDependencies{stamping, layout, cues, clock, watched, data, model}, settings, 2);
    engine.loadProtocol(QStringLiteral("1"));
    engine.loadClient(QStringLiteral("1"));

    // Reaction times spread over a few poll periods, so strikes fall at every phase of the poll.
    VirtualAthlete::Script script;
    // With reactionMs 40: step 0 strikes at 40 ms, step 1 at 47, step 3 at 61, step 4 at 45; the
    // spread is 40..62.
    for (int i = 0; i < steps; ++i)
        script.push_back(options.reactionMs + (i * 7) % 23);
    VirtualAthlete athlete(panel, clock, script, std::min(80, options.reactionMs / 2));
    TimingRound round;
    QEventLoop loop;
    std::optional<CompletedTest> completed;
    QObject::connect(&engine, &RunEngine::testCompleted, &loop, [&](const CompletedTest& test) {
        completed = test;
        loop.quit();
    });
    {
        CpuLoad load(options.busy);
        if (options.withAthlete)
            athlete.start();
        const Steady::time_point started = Steady::now();
        const std::int64_t cpuBefore = watched.cpuNs();
        engine.run(); // the second bench's start: no count-in
        // Timeout of the whole test plus five seconds: 25 steps of 100 ms wait at most 7.5 s
        // before the loop quits without a completed test.
        QTimer::singleShot(steps * options.intervalMs + 5000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = std::chrono::duration<double>(Steady::now() - started).count();
        if (seconds > 0)
            round.timerCpuMsPerS = static_cast<double>(watched.cpuNs() - cpuBefore) / 1e6 / seconds;
        if (options.withAthlete)
            athlete.stop();
    }
    round.priority = watched.weakestOutcome();
    round.latency = watched.latency();
    round.lateWakes = watched.lateWakes();
    round.awakeMarginMs = static_cast<double>(watched.awakeMarginNs()) / 1e6;
    for (const WaitTrace& trace : watched.takeWaitTraces()) {
        round.wakeLateMs.push_back(static_cast<double>(trace.wakeLateNs) / 1e6);
        round.awakeGapMs.push_back(static_cast<double>(trace.longestAwakeGapNs) / 1e6);
    }
    // A timed-out test still reports priority, CPU and wait figures, but finished stays false and
    // no pacing or strike samples are taken.
    if (!completed) {
        engine.stop();
        return round;
    }
    round.finished = true;

    // The first stamp after the reset is the Clear Results all-off; one light command per step
    // follows, and the last stamp is the all-off that ends the test.
    const std::vector<double> lit = stamping.stampsMs();
    // With 25 steps and 28 stamps, first is 2 and the pairs (2,3) to (26,27) give 25 intervals,
    // the last ending at the closing all-off; fewer than steps + 2 stamps give no pacing samples.
    if (lit.size() >= static_cast<std::size_t>(steps + 2)) {
        const std::size_t first = lit.size() - static_cast<std::size_t>(steps) - 1;
        for (std::size_t i = first; i + 1 < lit.size(); ++i)
            round.pacingMs.push_back(std::abs(lit[i + 1] - lit[i] - options.intervalMs));
    }
    for (const StrikeTruth& strike : athlete.strikes()) {
        if (strike.step < 0 || strike.step >= steps)
            continue;
        const int recorded = completed->results[static_cast<std::size_t>(strike.step)].time1;
        // Steps with no recorded time are left out; the error is the engine's whole-millisecond
        // time minus the athlete's true press delay, so 48 recorded for a press 47 ms after the
        // light gives 1 ms.
        if (recorded > 0)
            round.strikeMs.push_back(recorded - static_cast<double>(strike.pressMs - strike.litMs));
    }
    return round;
}

} // namespace kez
