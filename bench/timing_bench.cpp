// timing: how well the run engine paces steps and times strikes with the real timers, the
// virtual panel and a scripted athlete, at ScanResolution 1 and 10, idle and with both cores
// busy. Pacing error: how long a step stayed lit minus its interval (measured in microseconds
// at the panel operation). Strike error: the recorded R-Time minus the athlete's own reaction
// time. Prints median, p99 and max in ms; nothing here asserts a figure.

#include "subcommands.h"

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
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace kez;
using Steady = std::chrono::steady_clock;

// Stamps every light command with a microsecond clock on its way to the panel.
class StampingPanel final : public PanelPort {
public:
    explicit StampingPanel(PanelPort& inner) : m_inner(inner) {}
    void lightOn(int q, int l, int r, int g, int b) override {
        stamp();
        m_inner.lightOn(q, l, r, g, b);
    }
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
    std::optional<ProtocolRecord> readProtocol(const QString&, QString*) override { return m_record; }
    std::optional<QString> readClientName(const QString&, QString*) override {
        return QStringLiteral("Bench Athlete");
    }

private:
    ProtocolRecord m_record;
};

// Keeps both cores busy while it lives.
class CpuLoad {
public:
    explicit CpuLoad(bool on) {
        if (!on)
            return;
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                volatile std::uint64_t x = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005ULL + 1;
            });
    }
    ~CpuLoad() {
        m_stop = true;
        for (auto& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

struct Stats {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Stats statsOf(std::vector<double> values) {
    Stats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * (values.size() - 1) + 0.5))];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.max = values.back();
    return s;
}

struct Measured {
    std::vector<double> pacing; // |lit duration - interval|, ms
    std::vector<double> strike; // recorded - true, ms
    bool realtime = false;
    bool finished = false;
};

Measured measure(int scanMs, bool busy, int steps, int intervalMs, int reactionMs, bool withAthlete) {
    SteadyClock clock;
    PreciseTimerFactory timers;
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

    ProtocolRecord protocol;
    protocol.name = QStringLiteral("Timing benchmark");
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
    OneProtocol data(protocol);
    BenchModel model;
    EngineSettings settings;
    settings.scanResolutionMs = scanMs;
    RunEngine engine(EngineDependencies{stamping, layout, cues, clock, timers, data, model}, settings, 2);
    engine.loadProtocol(QStringLiteral("1"));
    engine.loadClient(QStringLiteral("1"));

    // Reaction times spread over a few poll periods, so strikes fall at every phase of the poll.
    VirtualAthlete::Script script;
    for (int i = 0; i < steps; ++i)
        script.push_back(reactionMs + (i * 7) % 23);
    VirtualAthlete athlete(panel, clock, script, std::min(80, reactionMs / 2));
    Measured measured;
    QEventLoop loop;
    std::optional<CompletedTest> completed;
    QObject::connect(&engine, &RunEngine::testCompleted, &loop, [&](const CompletedTest& test) {
        completed = test;
        loop.quit();
    });
    CpuLoad load(busy);
    if (withAthlete)
        athlete.start();
    engine.run(); // the second bench's start: no count-in
    QTimer::singleShot(steps * intervalMs + 5000, &loop, &QEventLoop::quit);
    loop.exec();
    if (withAthlete)
        athlete.stop();
    if (!completed)
        return measured;
    measured.finished = true;

    // Stamps: one light command per step, then the all-off that ends the test.
    const std::vector<double> stamps = stamping.stampsMs();
    std::vector<double> lit;
    for (double t : stamps)
        lit.push_back(t);
    // The first stamp after the reset is the Clear Results all-off; the step lights follow, the
    // last stamp is the end of the test.
    if (lit.size() >= static_cast<std::size_t>(steps + 2)) {
        const std::size_t first = lit.size() - static_cast<std::size_t>(steps) - 1;
        for (std::size_t i = first; i + 1 < lit.size(); ++i)
            measured.pacing.push_back(std::abs(lit[i + 1] - lit[i] - intervalMs));
    }
    const auto strikes = athlete.strikes();
    for (const StrikeTruth& strike : strikes) {
        if (strike.step < 0 || strike.step >= steps)
            continue;
        const int recorded = completed->results[static_cast<std::size_t>(strike.step)].time1;
        if (recorded > 0)
            measured.strike.push_back(recorded - static_cast<double>(strike.pressMs - strike.litMs));
    }
    return measured;
}

int timingBench(const QStringList& args) {
    int steps = 40;
    int intervalMs = 250;
    int reactionMs = 137;
    bool withAthlete = true;
    QStringList rest = args;
    if (rest.removeAll(QStringLiteral("--no-athlete")) > 0)
        withAthlete = false; // pacing alone: nothing else touches the panel
    for (int i = 0; i + 1 < rest.size(); i += 2) {
        bool ok = false;
        const int value = rest[i + 1].toInt(&ok);
        if (!ok || value <= 0) {
            standardError() << "kez-bench timing: " << rest[i] << " takes a positive whole number\n";
            return 2;
        }
        if (rest[i] == QLatin1String("--steps"))
            steps = value;
        else if (rest[i] == QLatin1String("--interval"))
            intervalMs = value;
        else if (rest[i] == QLatin1String("--reaction"))
            reactionMs = value;
        else {
            standardError() << "kez-bench timing: unknown argument " << rest[i]
                            << " (--steps N --interval MS --reaction MS --no-athlete)\n";
            return 2;
        }
    }
    if (rest.size() % 2 != 0) {
        standardError()
            << "usage: kez-bench timing [--steps N] [--interval MS] [--reaction MS] [--no-athlete]\n";
        return 2;
    }
    QTextStream& out = standardOutput();
    out << "Fixed-interval test, " << steps << " steps of " << intervalMs << " ms, ";
    if (withAthlete)
        out << "athlete strikes " << reactionMs << ".." << reactionMs + 22 << " ms after each light";
    else
        out << "no athlete (pacing alone)";
    out << "; real timers, virtual panel.\n";
    out << "pacing = |lit duration - interval|, strike = recorded R-Time - athlete's own time (ms)\n\n";
    out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8\n")
               .arg(QStringLiteral("scan"), 4)
               .arg(QStringLiteral("load"), 5)
               .arg(QStringLiteral("pace med"), 9)
               .arg(QStringLiteral("p99"), 6)
               .arg(QStringLiteral("max"), 6)
               .arg(QStringLiteral("strike med"), 10)
               .arg(QStringLiteral("p99"), 5)
               .arg(QStringLiteral("max"), 5);
    for (int scan : {1, 10}) {
        for (bool busy : {false, true}) {
            const Measured m = measure(scan, busy, steps, intervalMs, reactionMs, withAthlete);
            if (!m.finished) {
                out << QStringLiteral("%1 %2 | the test did not finish\n")
                           .arg(scan, 4)
                           .arg(busy ? "busy" : "idle", 5);
                continue;
            }
            const Stats pace = statsOf(m.pacing);
            const Stats strike = statsOf(m.strike);
            const auto strikeCell = [&m](double value, int width) {
                return m.strike.empty() ? QStringLiteral("-").rightJustified(width)
                                        : QString::number(value, 'f', 0).rightJustified(width);
            };
            out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8\n")
                       .arg(scan, 4)
                       .arg(busy ? QStringLiteral("busy") : QStringLiteral("idle"), 5)
                       .arg(pace.median, 9, 'f', 3)
                       .arg(pace.p99, 6, 'f', 3)
                       .arg(pace.max, 6, 'f', 3)
                       .arg(strikeCell(strike.median, 10), strikeCell(strike.p99, 5),
                            strikeCell(strike.max, 5));
            out.flush();
        }
    }
    TMMTimer probe;
    probe.setHandler([] {});
    probe.setInterval(1);
    probe.setEnabled(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    out << "\ntimer threads " << (probe.realtimeScheduling() ? "ran SCHED_FIFO" : "ran at normal priority")
        << '\n';
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("timing", "step pacing and strike timing error of the run engine with real timers",
               timingBench);
