// kezctl timing-check [--json] [--scan MS] [--seconds N]
// The trainer's timing check without a window: the pacing timer and the strike poll against a
// virtual panel, quiet and with every core busy, with the priority the timers ran at and a
// verdict.

#include "command_arguments.h"

#include "settings/root_folder.h"
#include "settings/settings_file.h"
#include "timing/mm_timer.h"
#include "timing/realtime_kit.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_check.h"

#include <QDBusConnection>
#include <QJsonDocument>

namespace timing_check_command {

using namespace kez;

constexpr const char* Usage =
    "usage: kezctl timing-check [--json] [--scan MS] [--seconds N] [--root DIR]\n"
    "  --scan MS     strike poll period (default: ScanResolution of the settings)\n"
    "  --seconds N   length of the whole check, half quiet, half busy (default 10)\n"
    "refused (exit 3): the timing is unreliable on this machine";

int usageError(const QString& message) {
    standardError() << "kezctl timing-check: " << message << '\n' << Usage << '\n';
    return 2;
}

QString figures(const TimingFigures& f, int decimals) {
    return QStringLiteral("%1 %2 %3")
        .arg(f.median, 7, 'f', decimals)
        .arg(f.p99, 7, 'f', decimals)
        .arg(f.max, 7, 'f', decimals);
}

void printTable(const TimingCheckReport& report, QTextStream& out) {
    out << "Timer threads: "
        << (report.priority ? report.priority->describe() : QStringLiteral("did not start")) << '\n';
    if (report.priority && !report.priority->realtime())
        out << "  (" << report.priority->detail << ")\n";
    out << "Idle-state request: "
        << (!report.idleStateRequest ? QStringLiteral("none was made")
            : report.idleStateRequest->held
                ? QStringLiteral("held (%1)").arg(report.idleStateRequest->detail)
                : QStringLiteral("not held: %1").arg(report.idleStateRequest->detail))
        << '\n';
    out << "Strike poll every " << report.scanMs << " ms\n\n";
    out << "             |  pacing error (ms)      |  strike error (ms)      | timers   | late  | margin\n";
    out << "load  wait   |  median     p99     max |  median     p99     max | CPU ms/s | wakes |     ms\n";
    for (const TimingCheckRound& round : report.rounds) {
        out << (round.busy ? "busy  " : "idle  ") << (round.awakeWait ? "awake  | " : "sleep  | ");
        if (!round.finished) {
            out << "the test did not finish\n";
            continue;
        }
        out << figures(round.pacingMs, 3) << " | " << figures(round.strikeMs, 0) << " | "
            << QString::number(round.timerCpuMsPerS, 'f', 2).rightJustified(8) << " | "
            << QString::number(round.lateWakes).rightJustified(5) << " | "
            << QString::number(round.awakeMarginMs, 'f', 3).rightJustified(6) << '\n';
    }
    out << "(sleep: the step timer sleeps to each deadline; awake: it wakes a margin early and waits "
           "awake, as in a test, the margin learnt from its wake-ups; late wakes: steps whose timer "
           "came back after the step's time; the verdict judges the awake rounds)\n";
    out << "\nVerdict: " << verdictName(report.verdict) << ". " << report.verdictText << '\n';
}

int timingCheck(const QStringList& args) {
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::flag("--json"), CommandOption::value("--scan"),
                                  CommandOption::value("--seconds"), rootOption()}});
    if (const auto code = answeredEarly(line, "timing-check", Usage))
        return *code;
    const bool json = line.has(QStringLiteral("--json"));
    std::optional<int> scan;
    int seconds = 10;
    for (const QString& name : {QStringLiteral("--scan"), QStringLiteral("--seconds")}) {
        if (!line.has(name))
            continue;
        bool ok = false;
        const int value = line.value(name).toInt(&ok);
        if (!ok || value <= 0 || value > 600)
            return usageError(QStringLiteral("%1 takes a whole number from 1 to 600, not '%2'")
                                  .arg(name, line.value(name)));
        if (name == QLatin1String("--scan"))
            scan = value;
        else
            seconds = value;
    }
    if (!scan) {
        // The poll period the trainer uses: the settings file as it stands, or the default.
        SettingsRecord settings;
        SettingsFile(commandRootFolder(line).settingsFile()).read(settings);
        scan = std::max(1, static_cast<int>(settings.ScanResolution));
    }
    if (!json)
        standardOutput() << "Timing check: " << seconds << " s on a virtual panel, half quiet, half with "
                         << "every core busy...\n"
                         << Qt::flush;

    PosixScheduling scheduling;
    DBusRealtimeKit service(QDBusConnection::systemBus());
    RealtimePriorityChain chain(scheduling, &service);
    PreciseTimerFactory timers(&chain);
    const TimingCheckReport report = runTimingCheck(TimingCheckOptions{*scan, seconds}, timers);

    if (json)
        standardOutput() << QJsonDocument(toJson(report)).toJson(QJsonDocument::Indented);
    else
        printTable(report, standardOutput());
    return report.verdict == TimingVerdict::Unreliable ? 3 : 0;
}

KEZ_SUBCOMMAND("timing-check",
               "measure the trainer's timing on this machine (pacing and strike error, priority, verdict)",
               timingCheck, ::kez::Refuses);

} // namespace timing_check_command
