// kez-bench timer: how late the pacing timer's ticks are against their absolute deadlines,
// at the step interval of the fast tests (10 ms) and of a typical interval test (450 ms), on
// an idle machine and with every core kept busy, beside a QTimer (Qt::PreciseTimer) in the
// same run.

#include "subcommands.h"
#include "timing/mm_timer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <time.h>
#include <vector>

namespace {

// Both timer measurements stamp ticks with this monotonic clock, so the two kinds of timer are
// judged against the same time base.
std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Spinning threads, one per core, for the "busy" rows.
class BusyCores {
public:
    // With on false no threads start. With on true it starts one thread per reported hardware
    // thread, and at least one if the count is reported as 0. The volatile counter keeps each spin
    // loop from being optimised away.
    explicit BusyCores(bool on) {
        if (!on)
            return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            threads_.emplace_back([this] {
                volatile std::uint64_t sink = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    sink = sink + 1;
            });
    }
    // Stopping and joining here means the load lasts exactly as long as the object lives.
    ~BusyCores() {
        stop_.store(true);
        for (auto& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

struct Lateness {
    std::vector<double> us; // one per tick
};

// The callback records only the first `ticks` arrivals, and the count is atomic because the
// polling loop reads it while the callback writes it. Polling every 20 ms can return up to one
// poll after the last tick. Deadlines count from just before SetInterval, so tick i (from 0) is
// due at start + (i+1) × interval; with 10 ms, tick 2 arriving 31.2 ms after start is 1200 us
// late.
Lateness measureMMTimer(int intervalMs, int ticks, bool* realtime) {
    std::vector<std::int64_t> at(ticks);
    std::atomic<int> count{0};
    kez::TMMTimer timer;
    timer.SetOnMMTimer([&](kez::TMMTimer*) {
        const int i = count.load();
        if (i < ticks) {
            at[i] = nowNs();
            count.store(i + 1);
        }
    });
    timer.SetEnabled(true);
    const std::int64_t start = nowNs();
    timer.SetInterval(intervalMs);
    while (count.load() < ticks)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The timer is disabled before reading its scheduling flag; each call overwrites *realtime.
    timer.SetEnabled(false);
    *realtime = timer.realtimeScheduling();
    Lateness result;
    for (int i = 0; i < ticks; ++i)
        result.us.push_back((at[i] - (start + std::int64_t(i + 1) * intervalMs * 1000000)) / 1000.0);
    return result;
}

// Runs a local event loop until exactly `ticks` timeouts are recorded. Reserving first means
// push_back never reallocates during the measurement.
Lateness measureQTimer(int intervalMs, int ticks) {
    std::vector<std::int64_t> at;
    at.reserve(ticks);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        at.push_back(nowNs());
        if (int(at.size()) == ticks)
            loop.quit();
    });
    const std::int64_t start = nowNs();
    timer.start();
    loop.exec();
    Lateness result;
    for (int i = 0; i < ticks; ++i)
        result.us.push_back((at[i] - (start + std::int64_t(i + 1) * intervalMs * 1000000)) / 1000.0);
    return result;
}

// Lateness is taken by value, so sorting does not touch the caller's data. Quantiles use the
// nearest rank with rounding: with 300 ticks the median is index 150 and p99 index 296, while with
// 30 ticks p99 is index 29, which is the max.
QString row(const QString& timer, int intervalMs, bool busy, Lateness lateness) {
    auto& v = lateness.us;
    std::sort(v.begin(), v.end());
    const auto pick = [&](double q) {
        return v[std::min(v.size() - 1, std::size_t(q * (v.size() - 1) + 0.5))];
    };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(timer, -22)
        .arg(intervalMs, 6)
        .arg(busy ? QStringLiteral("busy") : QStringLiteral("idle"), 5)
        .arg(v.size(), 6)
        .arg(v.front(), 9, 'f', 0)
        .arg(pick(0.5), 9, 'f', 0)
        .arg(pick(0.99), 9, 'f', 0)
        .arg(v.back(), 9, 'f', 0);
}

int runTimerBench(const QStringList&) {
    auto& out = kez::standardOutput();
    out << "Tick lateness against the absolute deadline start + k x interval, microseconds\n";
    out << "(busy: one spinning thread per core)\n\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg("timer", -22)
               .arg("ms", 6)
               .arg("load", 5)
               .arg("ticks", 6)
               .arg("min", 9)
               .arg("median", 9)
               .arg("p99", 9)
               .arg("max", 9);
    // Each row is flushed as soon as it is written, because the cases take seconds each: 10 ms ×
    // 300 ticks is 3 s and 450 ms × 30 ticks is 13.5 s.
    out.flush();
    bool realtime = false;
    struct Case {
        int intervalMs;
        int ticks;
    };
    for (const Case c : {Case{10, 300}, Case{450, 30}}) {
        for (bool busy : {false, true}) {
            // The load is created before both measurements of an iteration and lasts through them,
            // so TMMTimer and QTimer see the same idle or busy conditions.
            BusyCores load(busy);
            out << row(QStringLiteral("TMMTimer"), c.intervalMs, busy,
                       measureMMTimer(c.intervalMs, c.ticks, &realtime))
                << "\n";
            out.flush();
            out << row(QStringLiteral("QTimer PreciseTimer"), c.intervalMs, busy,
                       measureQTimer(c.intervalMs, c.ticks))
                << "\n";
            out.flush();
        }
    }
    // The reported scheduling reflects the last TMMTimer measurement, which is the busy 450 ms
    // case.
    out << "\nTMMTimer thread scheduling: "
        << (realtime ? "SCHED_FIFO (real-time priority)" : "normal (SCHED_FIFO not permitted)") << "\n";
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("timer", "tick lateness of the pacing timer (TMMTimer) and of a QTimer, idle and busy",
               runTimerBench);
