// kez-bench table-export: Export Table of a database made earlier (kez-bench results with
// KEZ_BENCH_KEEP=1 leaves one behind), run on this thread exactly as the window's worker runs
// it. It times the per-row work alone, with nothing else in the process, so it can be
// profiled, and it keeps the file, so two builds' files can be compared byte for byte.

#include "subcommands.h"

#include "results/table_export.h"
#include "settings/root_folder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <sys/resource.h>

namespace {

using namespace kez;

// Sums the user and system CPU time charged to the whole process so far, in seconds, so it counts
// every thread; only the difference between two calls is used, which gives the CPU spent between
// them.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Printed for any unknown flag, for a flag that needs a value but ends the list, and when --root
// or --out is missing.
constexpr const char* TableExportUsage =
    "usage: kez-bench table-export --root DIR --out FILE [--sort ENTRY] [--descending] [--look-in ENTRY]\n"
    "                              [--from SECONDS] [--separator TEXT]\n"
    "  DIR holds a database made by kez-bench results (KEZ_BENCH_KEEP=1 keeps it); ENTRY is the\n"
    "  index of the results window's sort or look-in entry; --from keeps the tests stored from these\n"
    "  seconds on (a short run for a profiler); the separator is \", \" unless given";

int tableExportBench(const QStringList& args) {
    QString root;
    TableExportJob job;
    // Flags may come in any order and a repeated flag overwrites the earlier value; a value is
    // consumed only if another argument follows, otherwise the flag falls through to the usage
    // branch. Numeric values that fail to parse become 0 without complaint.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--root") && hasValue) {
            root = args[++i];
        } else if (arg == QLatin1String("--out") && hasValue) {
            // Made absolute against the current directory, so a relative --out does not depend on
            // the exporter's working directory.
            job.path = QFileInfo(args[++i]).absoluteFilePath();
        } else if (arg == QLatin1String("--sort") && hasValue) {
            job.filter.sortEntry = args[++i].toInt();
        } else if (arg == QLatin1String("--descending")) {
            job.filter.descending = true;
        } else if (arg == QLatin1String("--look-in") && hasValue) {
            job.filter.lookInEntry = args[++i].toInt();
        } else if (arg == QLatin1String("--from") && hasValue) {
            job.filter.createdFrom = args[++i].toLongLong();
        } else if (arg == QLatin1String("--separator") && hasValue) {
            job.separator = args[++i];
        } else {
            standardError() << TableExportUsage << '\n';
            return 2;
        }
    }
    if (root.isEmpty() || job.path.isEmpty()) {
        standardError() << TableExportUsage << '\n';
        return 2;
    }
    job.databaseFile = RootFolder(root).databaseFile();
    // The job is moved into the exporter and not touched again.
    TableExport exporter(std::move(job));
    // CPU is sampled and the wall timer started only around run(), so argument parsing and
    // exporter construction stay out of both figures.
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    exporter.run();
    const double wallS = timer.nsecsElapsed() / 1e9;
    const double cpuS = cpuSeconds() - cpuBefore;
    if (exporter.outcome() != TableExport::Outcome::Written) {
        standardError() << "kez-bench table-export: " << exporter.error() << '\n';
        return 1;
    }
    standardOutput() << QStringLiteral("Export Table: %1 rows in %2 s (CPU %3 s, %4 us a row)\n")
                            .arg(exporter.rowsWritten())
                            .arg(wallS, 0, 'f', 2)
                            .arg(cpuS, 0, 'f', 2)
                            .arg(exporter.rowsWritten() > 0 ? cpuS * 1e6 / exporter.rowsWritten() : 0.0, 0,
                                 'f', 1);
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("table-export",
               "Export Table of a kept results database on this thread: time and CPU per row, the "
               "file kept for comparison",
               tableExportBench);
