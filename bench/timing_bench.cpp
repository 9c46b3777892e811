// timing: how well the run engine paces steps and times strikes with the real timers, the
// virtual panel and a scripted athlete, at ScanResolution 1 and 10, idle and with both cores
// busy. The timer threads get their priority as the trainer's do (SCHED_FIFO, else the
// RealtimeKit service, else normal). Pacing error: how long a step stayed lit minus its
// interval (measured in microseconds at the panel operation). Strike error: the recorded
// R-Time minus the athlete's own reaction time. Prints median, p99 and max in ms; nothing here
// asserts a figure.

#include "subcommands.h"

#include "timing/mm_timer.h"
#include "timing/realtime_kit.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_round.h"

#include <QDBusConnection>

namespace {

using namespace kez;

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
    PosixScheduling scheduling;
    DBusRealtimeKit service(QDBusConnection::systemBus());
    RealtimePriorityChain chain(scheduling, &service);
    PreciseTimerFactory timers(&chain);
    for (int scan : {1, 10}) {
        for (bool busy : {false, true}) {
            TimingRoundOptions options;
            options.scanMs = scan;
            options.busy = busy;
            options.steps = steps;
            options.intervalMs = intervalMs;
            options.reactionMs = reactionMs;
            options.withAthlete = withAthlete;
            const TimingRound m = runTimingRound(options, timers);
            if (!m.finished) {
                out << QStringLiteral("%1 %2 | the test did not finish\n")
                           .arg(scan, 4)
                           .arg(busy ? "busy" : "idle", 5);
                continue;
            }
            const TimingFigures pace = figuresOf(m.pacingMs);
            const TimingFigures strike = figuresOf(m.strikeMs);
            const auto strikeCell = [&m](double value, int width) {
                return m.strikeMs.empty() ? QStringLiteral("-").rightJustified(width)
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
    const std::optional<PriorityOutcome> priority = chain.weakestOutcome();
    out << "\ntimer threads ran " << (priority ? priority->describe() : QStringLiteral("-"));
    if (priority && !priority->realtime())
        out << ": " << priority->detail;
    out << '\n';
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("timing", "step pacing and strike timing error of the run engine with real timers",
               timingBench);
