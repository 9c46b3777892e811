// timing: how well the run engine paces steps and times strikes with the real timers, the
// virtual panel and a scripted athlete, at ScanResolution 1 and 10, idle and with both cores
// busy, each way the step timer can wait: sleeping to every deadline, and sleeping to a margin
// before it and waiting the rest awake (as it does in a test). The timer threads get their
// priority as the trainer's do (SCHED_FIFO, else the RealtimeKit service, else normal). The
// last column is the processor time all timer threads used per second of test: the awake
// wait costs the difference between a pair of rows. Pacing error: how long a step stayed lit minus its
// interval (measured in microseconds at the panel operation). Strike error: the recorded
// R-Time minus the athlete's own reaction time. Prints median, p99 and max in ms; nothing here
// asserts a figure.
//
// More columns say where a late step's time went: "wake" how much later than asked the step
// timer came back from its sleep (p99, max), "gap" its longest stretch without running while
// it waited awake (a thread of real-time priority is only kept from running there by the host
// of a virtual machine or by interrupts), and "steal" the time the host ran something else
// while this machine's processors wanted to run (all processors, ms per s, from /proc/stat).
// The last two: the awake margin the step timer learnt by the round's end ("margin", ms; every
// round starts afresh from --margin) and its steps whose wake-up came after their deadline
// ("late"; in a round that sleeps all the way, every step).

#include "subcommands.h"

#include "timing/mm_timer.h"
#include "timing/realtime_kit.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_round.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>

namespace {

using namespace kez;

// The processors' stolen time so far, in ms (the host ran something else while they had work);
// 0 where the system does not account it.
double stolenMs() {
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    if (fields.size() < 9 || fields[0] != "cpu")
        return 0;
    return fields[8].toDouble() * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int timingBench(const QStringList& args) {
    int steps = 40;
    int intervalMs = 250;
    int reactionMs = 137;
    int marginUs = static_cast<int>(DefaultAwakeMarginNs / 1000);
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
        else if (rest[i] == QLatin1String("--margin"))
            marginUs = value;
        else {
            standardError() << "kez-bench timing: unknown argument " << rest[i]
                            << " (--steps N --interval MS --reaction MS --margin US --no-athlete)\n";
            return 2;
        }
    }
    if (rest.size() % 2 != 0) {
        standardError()
            << "usage: kez-bench timing [--steps N] [--interval MS] [--reaction MS] [--margin US] "
               "[--no-athlete]\n";
        return 2;
    }
    QTextStream& out = standardOutput();
    out << "Fixed-interval test, " << steps << " steps of " << intervalMs << " ms, ";
    if (withAthlete)
        out << "athlete strikes " << reactionMs << ".." << reactionMs + 22 << " ms after each light";
    else
        out << "no athlete (pacing alone)";
    out << "; real timers, virtual panel.\n";
    out << "pacing = |lit duration - interval|, strike = recorded R-Time - athlete's own time (ms)\n";
    out << "wait: sleep = to each deadline; awake = sleep to a margin before it (starting at " << marginUs
        << " us, then learnt), then awake; CPU = timer threads' ms per s of test\n\n";
    out << QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8 %9 | %10 | %11 %12 %13 %14 | %15 %16\n")
               .arg(QStringLiteral("scan"), 4)
               .arg(QStringLiteral("load"), 5)
               .arg(QStringLiteral("wait"), 6)
               .arg(QStringLiteral("pace med"), 9)
               .arg(QStringLiteral("p99"), 6)
               .arg(QStringLiteral("max"), 6)
               .arg(QStringLiteral("strike med"), 10)
               .arg(QStringLiteral("p99"), 5)
               .arg(QStringLiteral("max"), 5)
               .arg(QStringLiteral("CPU ms/s"), 8)
               .arg(QStringLiteral("wake p99"), 8)
               .arg(QStringLiteral("max"), 6)
               .arg(QStringLiteral("gap max"), 7)
               .arg(QStringLiteral("steal ms/s"), 10)
               .arg(QStringLiteral("margin"), 6)
               .arg(QStringLiteral("late"), 5);
    PosixScheduling scheduling;
    DBusRealtimeKit service(QDBusConnection::systemBus());
    RealtimePriorityChain chain(scheduling, &service);
    PreciseTimerFactory timers(&chain);
    timers.setAwakeMarginNs(static_cast<std::int64_t>(marginUs) * 1000);
    std::optional<TMMTimer::LatencyOutcome> latency;
    for (int scan : {1, 10}) {
        for (bool busy : {false, true})
            for (bool awake : {false, true}) {
                TimingRoundOptions options;
                options.awakeWait = awake;
                options.scanMs = scan;
                options.busy = busy;
                options.steps = steps;
                options.intervalMs = intervalMs;
                options.reactionMs = reactionMs;
                options.withAthlete = withAthlete;
                const double stolenBefore = stolenMs();
                QElapsedTimer elapsed;
                elapsed.start();
                const TimingRound m = runTimingRound(options, timers);
                const double steal =
                    (stolenMs() - stolenBefore) * 1000.0 / std::max<qint64>(elapsed.elapsed(), 1);
                if (m.latency && (!latency || !m.latency->held))
                    latency = m.latency;
                const QString wait = awake ? QStringLiteral("awake") : QStringLiteral("sleep");
                if (!m.finished) {
                    out << QStringLiteral("%1 %2 %3 | the test did not finish\n")
                               .arg(scan, 4)
                               .arg(busy ? "busy" : "idle", 5)
                               .arg(wait, 6);
                    continue;
                }
                const TimingFigures pace = figuresOf(m.pacingMs);
                const TimingFigures strike = figuresOf(m.strikeMs);
                const auto strikeCell = [&m](double value, int width) {
                    return m.strikeMs.empty() ? QStringLiteral("-").rightJustified(width)
                                              : QString::number(value, 'f', 0).rightJustified(width);
                };
                const TimingFigures wake = figuresOf(m.wakeLateMs);
                const TimingFigures gap = figuresOf(m.awakeGapMs);
                out << QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8 %9 | %10 | %11 %12 %13 %14 | %15 %16\n")
                           .arg(scan, 4)
                           .arg(busy ? QStringLiteral("busy") : QStringLiteral("idle"), 5)
                           .arg(wait, 6)
                           .arg(pace.median, 9, 'f', 3)
                           .arg(pace.p99, 6, 'f', 3)
                           .arg(pace.max, 6, 'f', 3)
                           .arg(strikeCell(strike.median, 10), strikeCell(strike.p99, 5),
                                strikeCell(strike.max, 5))
                           .arg(m.timerCpuMsPerS, 8, 'f', 2)
                           .arg(wake.p99, 8, 'f', 3)
                           .arg(wake.max, 6, 'f', 3)
                           .arg(gap.max, 7, 'f', 3)
                           .arg(steal, 10, 'f', 1)
                           .arg(m.awakeMarginMs, 6, 'f', 3)
                           .arg(m.lateWakes, 5);
                out.flush();
            }
    }
    const std::optional<PriorityOutcome> priority = chain.weakestOutcome();
    out << "\ntimer threads ran " << (priority ? priority->describe() : QStringLiteral("-"));
    if (priority && !priority->realtime())
        out << ": " << priority->detail;
    out << "\nidle-state request: "
        << (!latency        ? QStringLiteral("none was made")
            : latency->held ? latency->detail
                            : QStringLiteral("not held: ") + latency->detail)
        << '\n';
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("timing", "step pacing and strike timing error of the run engine with real timers",
               timingBench);
