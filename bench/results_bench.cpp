// kez-bench results: how fast the results window shows its first screen of rows after a filter
// or sort change on a large clinic history, the process memory, and what the sort indexes cost
// a test save; then the change figures (change_figures_bench.h). Builds its own database of N
// synthetic tests (20 steps each) in a temporary root.

#include "bench_timing.h"
#include "change_figures_bench.h"
#include "results_history.h"

#include "common/message_presenter.h"
#include "data/database.h"
#include "data/database_installer.h"
#include "insights/change_reader.h"
#include "reports/csv_writer.h"
#include "results/form_results_bench.h"
#include "results/results_indexes.h"
#include "results/results_table_model.h"
#include "results/table_export.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "subcommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace kez;
using bench::medianAndWorst;
using bench::Timing;

// Prints each message, with its caption, to standard error instead of showing it.
class PrintingPresenter : public MessagePresenter {
public:
    void inform(QWidget*, const QString& caption, const QString& text) override {
        standardError() << caption << ": " << text << '\n';
    }
    void databaseError(QWidget*, const QString& text) override {
        standardError() << "database: " << text << '\n';
    }
};

// Resident and peak memory of this process in MB.
std::pair<double, double> memoryMb() {
    // The status lines have the form "VmRSS:  204800 kB". The tag is skipped, the first field is
    // read in kB, and dividing by 1024 gives MB (204800 gives 200). If the file cannot be opened,
    // both values stay 0.
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return {rss, peak};
}

// `prepare` brings the window to the state before the change (not timed); `change` is the
// operator's action. Timed: the change, its statement, filling the model and painting the grid.
Timing measure(TFormResultsBench& window, const std::function<void()>& prepare,
               const std::function<void()>& change, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // prepare and the event flush run before the timer starts, so work queued by prepare is
        // not counted against the change.
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        change();
        // repaint paints at once instead of scheduling a paint, so drawing the grid falls inside
        // the measured time.
        window.Grid->viewport()->repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return medianAndWorst(std::move(ms));
}

// Mean milliseconds of a test save (one test row and 20 steps in one transaction). Synced as
// the trainer's saves are, the disk's flush dominates and varies; unsynced shows what the
// indexes add in work.
double saveMs(const QString& file, int saves, bool synced) {
    sqlite3* db = nullptr;
    // The file is opened read-write without the create flag, so it must already exist.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // As the trainer's connections: a save waits for a reader's lock instead of failing.
    sqlite3_busy_timeout(db, 5000);
    if (!synced)
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < saves; ++i) {
        // BEGIN IMMEDIATE takes the write lock at the start, as a real save does, rather than at
        // the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(
            db,
            "insert into tests values(null, 0, 5, 8, 0, 1800000000, 1, '', 450, 400, 600, 10, 0, 255, "
            "65280, 1, 16711680, 8421504, 1, 0, 20, 250, 300, 400, 6000, 0, 95.5, 0, 0, 1, 0)",
            nullptr, nullptr, nullptr);
        // The new test's row id ties the 20 result rows to it.
        const qint64 id = sqlite3_last_insert_rowid(db);
        const QByteArray step =
            QStringLiteral("insert into results values(null, %1, 0, 2, 7, 310, 0)").arg(id).toUtf8();
        for (int s = 0; s < 20; ++s)
            sqlite3_exec(db, step.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Only the saves are averaged; the cleanup below is not timed.
    const double ms = timer.nsecsElapsed() / 1e6 / saves;
    // Every row from these saves carries the creation value 1800000000. Deleting by that value
    // returns the database to its earlier size, so the timings with and without indexes, and the
    // later measurements, see the same data.
    sqlite3_exec(db,
                 "delete from results where test_UNID in (select test_UNID from tests where test_CREATION = "
                 "1800000000); delete from tests where test_CREATION = 1800000000",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ms;
}

void runSql(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void dropSortIndexes(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (const QString& statement : resultsIndexStatements()) {
        // Takes the sixth space-separated word as the index name, so each statement must place the
        // name there: in "CREATE INDEX IF NOT EXISTS name ON ...", words 0 to 4 come first and the
        // name is word 5.
        const QString name = statement.section(QLatin1Char(' '), 5, 5);
        sqlite3_exec(db, ("DROP INDEX IF EXISTS " + name).toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

int runForSize(std::int64_t tests, int runs, bool changeOnly, bool withServer) {
    QTemporaryDir dir;
    // KEZ_BENCH_KEEP=1 leaves the database behind; KEZ_BENCH_ROOT=<that folder> measures it
    // again without making a new one.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("KEZ_BENCH_KEEP"));
    const QString reuse = qEnvironmentVariable("KEZ_BENCH_ROOT");
    const RootFolder root(reuse.isEmpty() ? dir.path() : reuse);
    QElapsedTimer timer;
    timer.start();
    bench::History history;
    if (reuse.isEmpty()) {
        const InstallResult installed = installDatabase(root.databaseFile(), ExistingDatabase::Refuse);
        if (!installed.installed()) {
            standardError() << "kez-bench results: " << installed.message << '\n';
            return 1;
        }
        // Bulk loading first and indexing after is faster, and the save is measured both ways.
        dropSortIndexes(root.databaseFile());
        runSql(root.databaseFile(), "DROP INDEX IF EXISTS tests_by_protocol");
        bench::HistoryShape shape;
        shape.tests = tests;
        history = bench::makeHistory(root.databaseFile(), shape);
        // The schema's own index (the change figures'), back before anything is measured.
        runSql(root.databaseFile(), ChangeIndexStatement);
    } else {
        // On a reused database the sort indexes are dropped as well, so their build and both kinds
        // of save timings are measured again.
        history = bench::historyIn(root.databaseFile());
        dropSortIndexes(root.databaseFile());
    }
    if (!history.error.isEmpty()) {
        standardError() << "kez-bench results: " << history.error << '\n';
        return 1;
    }
    // Covers installing and filling the database, or only reading the history back when one is
    // reused.
    const double generateS = timer.nsecsElapsed() / 1e9;
    // --change-only skips the window, the export and the memory figures, and goes straight to the
    // change figures.
    if (changeOnly) {
        standardOutput()
            << QStringLiteral("%1 tests (20 steps) generated in %2 s\n").arg(tests).arg(generateS, 0, 'f', 1);
        const QString error = bench::measureChangeFigures(root, tests, runs, withServer);
        if (!error.isEmpty()) {
            standardError() << "kez-bench results: " << error << '\n';
            return 1;
        }
        return 0;
    }

    // Synced saves run 100 times and unsynced ones 500, since the unsynced ones are much shorter.
    const double saveWithout = saveMs(root.databaseFile(), 100, true);
    const double saveWithoutUnsynced = saveMs(root.databaseFile(), 500, false);
    timer.restart();
    {
        QSqlDatabase db = openDatabase(QStringLiteral("bench-indexes"), root.databaseFile());
        ensureResultsIndexes(db);
    }
    closeDatabase(QStringLiteral("bench-indexes"));
    const double indexS = timer.nsecsElapsed() / 1e9;
    const double saveWith = saveMs(root.databaseFile(), 100, true);
    const double saveWithUnsynced = saveMs(root.databaseFile(), 500, false);

    PrintingPresenter messages;
    SettingsRecord settings;
    std::optional<ClientChoice> choice;
    // The client picker returns whatever choice holds when it is asked. The client rows set choice
    // in their untimed prepare and then click search, so the window picks that client.
    ResultsBenchDependencies deps{messages, nullptr, [&choice](bool) { return choice; },
                                  settings, root,    nullptr};
    TFormResultsBench window(deps);
    window.resize(1000, 640);
    timer.restart();
    // The opening time covers preparing the window, showing it and its first paint.
    window.PrepareOpening();
    window.show();
    window.Grid->viewport()->repaint();
    const double openMs = timer.nsecsElapsed() / 1e6;

    struct Row {
        const char* name;
        Timing timing;
    };
    std::vector<Row> rows;
    // Clears the operator's filter and sets the look-in, sort-by and order lists to their first
    // entries, so each run starts from the same window state.
    auto reset = [&] {
        window.ButtonUserClear->click();
        window.ComboBoxExLookIn->setCurrentIndex(0);
        window.ComboBoxExSortBy->setCurrentIndex(0);
        window.ComboBoxExSortOrder->setCurrentIndex(0);
    };
    rows.push_back({"no filter (refresh)", measure(
                                               window,
                                               [&] {
                                                   reset();
                                                   window.model().forgetLastStatement();
                                               },
                                               [&] { window.RefreshResults(); }, runs)});
    rows.push_back({"one client (100 tests)",
                    measure(
                        window,
                        [&] {
                            reset();
                            choice = ClientChoice{"c", QString::number(history.typicalClientId)};
                        },
                        [&] { window.ButtonUserSearch->click(); }, runs)});
    rows.push_back({"one client (2,000 tests)",
                    measure(
                        window,
                        [&] {
                            reset();
                            choice = ClientChoice{"c", QString::number(history.heavyClientId)};
                        },
                        [&] { window.ButtonUserSearch->click(); }, runs)});
    rows.push_back(
        {"keyword: country \"Bahamas\"", measure(
                                             window,
                                             [&] {
                                                 reset();
                                                 // Only the look-in column is set here. The timed
                                                 // change is typing the keyword, so the window's
                                                 // reaction to the text is what gets measured.
                                                 window.ComboBoxExLookIn->setCurrentText("Country");
                                             },
                                             [&] { window.EditKeyword->setText("Bahamas"); }, runs)});
    rows.push_back(
        {"keyword: no match (full scan)", measure(
                                              window,
                                              [&] {
                                                  reset();
                                                  window.ComboBoxExLookIn->setCurrentText("Country");
                                              },
                                              [&] { window.EditKeyword->setText("Atlantis"); }, runs)});
    rows.push_back(
        {"sort by RT Ave descending", measure(
                                          window,
                                          [&] {
                                              reset();
                                              window.ComboBoxExSortBy->setCurrentText("RT Ave");
                                          },
                                          [&] { window.ComboBoxExSortOrder->setCurrentIndex(1); }, runs)});
    rows.push_back(
        {"sort by Hits Go% ascending",
         measure(
             window, [&] { reset(); }, [&] { window.ComboBoxExSortBy->setCurrentText("Hits Go%"); }, runs)});
    // The same statement without the window: what the grid's drawing adds.
    rows.push_back(
        {"no filter, rows read only", measure(
                                          window,
                                          [&] {
                                              reset();
                                              window.model().forgetLastStatement();
                                          },
                                          [&] { window.model().refresh(ResultsFilter{}); }, runs)});
    // Scrolling: the next page after 50 pages read.
    reset();
    // The 50 pages are read once here, untimed.
    for (int i = 0; i < 50; ++i)
        window.model().fetchMore({});
    rows.push_back(
        {"next page after 10,000 rows", measure(
                                            window, [] {}, [&] { window.model().fetchMore({}); }, runs)});
    window.hide();

    // Memory is taken after the browsing rows and before the export, so the two figures printed
    // later can be compared.
    const auto [browsingRss, browsingPeak] = memoryMb();
    // Export Table of the whole history as the window runs it: on a worker thread with its own
    // connection. Meanwhile the window's thread is timed (how long it goes without answering)
    // and, half-way, another connection saves a test.
    reset();
    TableExportJob job;
    job.databaseFile = root.databaseFile();
    job.filter = window.model().filter();
    job.path = QDir(dir.path()).filePath(QStringLiteral("table.csv"));
    TableExport exporter(std::move(job));
    QSemaphore halfWay, resume;
    // With 100,000 tests, half is 50,000.
    const qint64 half = tests / 2;
    // The callback runs on the export thread. The first time at least half the rows are written,
    // it wakes the window's thread and then blocks on resume until the save there is done, so the
    // save happens while the export is midway. signalled makes this happen once.
    exporter.setBetweenPages([&, signalled = false](qint64 written) mutable {
        if (!signalled && written >= half) {
            signalled = true;
            halfWay.release();
            resume.acquire();
        }
    });
    QThread exportThread;
    // After the move, run is started by the thread's started signal and runs on exportThread, not
    // on the window's thread.
    exporter.moveToThread(&exportThread);
    QObject::connect(&exportThread, &QThread::started, &exporter, &TableExport::run);
    std::atomic_bool exportDone = false;
    // DirectConnection runs the lambda on the thread that emits finished. The flag is atomic
    // because the loop below polls it from the window's thread.
    QObject::connect(
        &exporter, &TableExport::finished, &exporter, [&] { exportDone = true; }, Qt::DirectConnection);
    double worstGapMs = 0;
    double concurrentSaveMs = -1;
    timer.restart();
    exportThread.start();
    QElapsedTimer gap;
    gap.start();
    // Each pass handles events for up to 5 ms and sleeps 2 ms. The gap is the longest time between
    // passes, which is how long the window's thread went without handling events.
    while (!exportDone) {
        if (halfWay.tryAcquire()) {
            // The save is not on the window's thread in the trainer; its wait is left out.
            concurrentSaveMs = saveMs(root.databaseFile(), 1, true);
            resume.release();
            gap.restart();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        worstGapMs = std::max(worstGapMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
    }
    // quit ends the thread's event loop and wait blocks until it has stopped, before the exporter
    // and the thread go out of scope.
    exportThread.quit();
    exportThread.wait();
    const double exportS = timer.nsecsElapsed() / 1e9;
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("table.csv")));

    // kezctl tests as its own process: time and peak memory of the child.
    auto kezctlTests = [&](const QString& format) -> std::pair<double, double> {
        // kezctl is found relative to this executable's folder, so the bench must sit in its usual
        // place in the build tree.
        const QString kezctl =
            QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/kezctl/kezctl"))
                .absoluteFilePath();
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer run;
        run.start();
        process.start(kezctl, {QStringLiteral("tests"), format, QStringLiteral("--root"), root.path()});
        // The child's own high-water mark, read while it runs (the rusage of children keeps the
        // forking parent's pages).
        double peakMb = 0;
        // Polls every 20 ms. The child's peak is read from its own status file while it lives;
        // once it has exited the file is gone, and the last reading stands.
        while (!process.waitForFinished(20)) {
            if (process.state() == QProcess::NotRunning)
                break;
            QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmHWM:"))
                    peakMb = std::max(peakMb, line.mid(6).trimmed().split(' ').front().toDouble() / 1024);
            }
        }
        // A failed or crashed child gives -1 for both figures, which the report prints as is.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {-1, -1};
        return {run.nsecsElapsed() / 1e9, peakMb};
    };
    const auto [csvS, csvPeakMb] = kezctlTests(QStringLiteral("--csv"));
    const auto [jsonS, jsonPeakMb] = kezctlTests(QStringLiteral("--json"));

    const auto [rss, peak] = memoryMb();
    // The client count printed is worked out here from the test count: 100,000 tests give 1,000
    // clients, and anything up to 20,000 gives 200.
    standardOutput()
        << QStringLiteral("\n%1 tests (20 steps; %2 clients): generated in %3 s, sort indexes made in %4 s\n")
               .arg(tests)
               .arg(std::max<std::int64_t>(200, tests / 100))
               .arg(generateS, 0, 'f', 1)
               .arg(indexS, 0, 'f', 1);
    standardOutput() << QStringLiteral("opening the window: %1 ms\n").arg(openMs, 0, 'f', 1);
    // A negative field width in arg pads on the right, so the change names are left-aligned in 34
    // columns.
    standardOutput()
        << QStringLiteral("%1 %2 %3\n").arg("change", -34).arg("median ms", 10).arg("max ms", 10);
    for (const Row& row : rows) {
        standardOutput() << QStringLiteral("%1 %2 %3\n")
                                .arg(QString::fromUtf8(row.name), -34)
                                .arg(row.timing.median, 10, 'f', 1)
                                .arg(row.timing.worst, 10, 'f', 1);
    }
    standardOutput() << QStringLiteral(
                            "Export Table, no filter, every test (worker thread): %1 s; the window's "
                            "thread went at most %2 ms without answering; a save by another "
                            "connection half-way took %3 ms\n")
                            .arg(exportS, 0, 'f', 1)
                            .arg(worstGapMs, 0, 'f', 0)
                            .arg(concurrentSaveMs, 0, 'f', 1);
    standardOutput() << QStringLiteral(
                            "kezctl tests --csv: %1 s, peak %2 MB; kezctl tests --json: %3 s, peak "
                            "%4 MB\n")
                            .arg(csvS, 0, 'f', 1)
                            .arg(csvPeakMb, 0, 'f', 0)
                            .arg(jsonS, 0, 'f', 1)
                            .arg(jsonPeakMb, 0, 'f', 0);
    standardOutput() << QStringLiteral(
                            "memory: resident %1 MB (peak %2 MB) after the changes above, %3 MB (peak %4 MB) "
                            "after the export\n")
                            .arg(browsingRss, 0, 'f', 0)
                            .arg(browsingPeak, 0, 'f', 0)
                            .arg(rss, 0, 'f', 0)
                            .arg(peak, 0, 'f', 0);
    standardOutput()
        << QStringLiteral(
               "test save (1 test + 20 steps): synced %1 ms without the 8 sort indexes, %2 ms with them; "
               "unsynced %3 ms without, %4 ms with\n")
               .arg(saveWithout, 0, 'f', 2)
               .arg(saveWith, 0, 'f', 2)
               .arg(saveWithoutUnsynced, 0, 'f', 3)
               .arg(saveWithUnsynced, 0, 'f', 3);
    // The path is printed only for a newly made database that is being kept, not for a reused one.
    if (!dir.autoRemove() && reuse.isEmpty())
        standardOutput() << "database kept: " << dir.path() << '\n';
    standardOutput().flush();
    // The change figures run last, on the same root and with the indexes now in place.
    if (const QString error = bench::measureChangeFigures(root, tests, runs, withServer); !error.isEmpty()) {
        standardError() << "kez-bench results: " << error << '\n';
        return 1;
    }
    return 0;
}

int resultsBench(const QStringList& args) {
    // Without --tests, both sizes are run in turn, each in its own temporary database.
    QList<std::int64_t> sizes{100000, 1000000};
    int runs = 5;
    bool changeOnly = false;
    bool withServer = true;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--change-only")) {
            changeOnly = true;
            continue;
        }
        if (args[i] == QLatin1String("--no-server")) {
            withServer = false;
            continue;
        }
        if (args[i] == QLatin1String("--tests") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& n : args[++i].split(QLatin1Char(',')))
                sizes << n.toLongLong();
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            // The run count is at least 1, so measure and medianAndWorst always get at least one
            // time.
            runs = std::max(1, args[++i].toInt());
        } else {
            standardError()
                << "usage: kez-bench results [--tests N[,N...]] [--runs R] [--change-only] [--no-server]\n"
                   "  --change-only: only the change figures' rows (norms, a client's change);\n"
                   "  --no-server: those rows on SQLite only, not also on a throw-away server\n";
            return 2;
        }
    }
    for (std::int64_t n : sizes) {
        // Stops at the first size that fails and returns its code; the sizes after it are not run.
        if (const int rc = runForSize(n, runs, changeOnly, withServer))
            return rc;
    }
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("results",
               "first screen of the results window after a filter or sort change, at 100,000 and "
               "1,000,000 tests; the clinic norms and a client's change on SQLite and on a server",
               resultsBench);
