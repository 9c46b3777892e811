// report-speed: how long the visual analysis of a 999-step test and the progress report of a
// client with 2,000 tests (40,000 results) take to open, in the core (read, work out, draw) and
// in their windows, on a synthetic database made in a temporary root folder.

#include "bench_timing.h"
#include "subcommands.h"

#include "analysis/form_progress_report.h"
#include "analysis/form_view_data.h"
#include "common/message_presenter.h"
#include "data/database.h"
#include "data/database_installer.h"
#include "reports/progress_data.h"
#include "reports/report_page.h"
#include "reports/stored_test.h"
#include "reports/test_analysis.h"
#include "settings/root_folder.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <random>

namespace {

using namespace kez;
using bench::medianAndWorst;
using bench::Timing;
using Clock = std::chrono::steady_clock;

// Writes each message the windows raise to standard error and opens no window of its own, so a
// timed run never waits on the operator.
class SilentPresenter : public MessagePresenter {
public:
    void inform(QWidget*, const QString&, const QString& text) override { standardError() << text << '\n'; }
    void databaseError(QWidget*, const QString& text) override { standardError() << text << '\n'; }
};

// Binds the values by position in the order given, then runs the prepared query. On failure it
// prints the driver's error and returns false, and the caller then stops.
bool exec(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (query.exec())
        return true;
    standardError() << "report-speed: " << query.lastError().text() << '\n';
    return false;
}

// One client with `tests` tests of `steps` results each; returns the first test's id.
qint64 addTests(QSqlDatabase db, qint64 clientId, int tests, int steps, std::mt19937& random) {
    // All the inserts share one transaction. commit is reached only when every insert succeeded,
    // because any failed exec returns 0 first.
    Transaction transaction(db);
    QSqlQuery test(db);
    test.prepare(QStringLiteral("insert into tests (batch_UNID, client_UNID, protocol_UNID, test_PANEL_TYPE, "
                                "test_CREATION, test_TYPE, "
                                "test_COMMENT, test_LIGHT_COUNT, test_RT_MIN, test_RT_AVE, test_RT_MAX, "
                                "test_GO_COLOUR, test_NOGO_COLOUR) "
                                "values(0, ?, 1, 0, ?, ?, '', ?, ?, ?, ?, 1, 0)"));
    QSqlQuery result(db);
    result.prepare(QStringLiteral("insert into results values(null, ?, ?, ?, ?, ?, 0)"));
    // Draws are clamped to 150..1100, so a draw of 1200 is stored as 1100. The minimum, average
    // and maximum written with the test come from these same values.
    std::normal_distribution<double> rt(420, 90);
    qint64 first = 0;
    for (int t = 0; t < tests; ++t) {
        std::vector<int> times(steps);
        for (int& v : times)
            v = std::clamp(int(rt(random)), 150, 1100);
        const int lo = *std::min_element(times.begin(), times.end());
        const int hi = *std::max_element(times.begin(), times.end());
        // The sum is taken in 64 bits and then divided as an integer, which truncates: times of
        // 400 and 401 give 801 / 2 = 400. steps must be above zero.
        const int ave = int(std::accumulate(times.begin(), times.end(), 0LL) / steps);
        // Creation times are 600 apart, one per test, and the type cycles through 0..7.
        if (!exec(test, {clientId, 1700000000 + t * 600, t % 8, steps, lo, ave, hi}))
            return 0;
        const qint64 id = test.lastInsertId().toLongLong();
        // first stays 0 until the first insert succeeds. Returning 0 is how callers detect a
        // failure, and SQLite row ids start at 1, so a real id is never 0.
        if (!first)
            first = id;
        for (int s = 0; s < steps; ++s) {
            // The second value is 1 only for steps 5, 22, 39 and so on; the third cycles 1..4 and
            // the fourth 1..20.
            if (!exec(result, {id, s % 17 == 5 ? 1 : 0, 1 + s % 4, 1 + s % 20, times[s]}))
                return 0;
        }
    }
    transaction.commit();
    return first;
}

// Times each call on the steady clock in milliseconds, then reduces the list to its median and
// worst.
Timing measure(int repeats, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return medianAndWorst(std::move(ms));
}

// A label padded to 58 columns, then the median and the worst, each right-aligned in 9 columns
// with one decimal.
void row(const QString& what, const Timing& t) {
    standardOutput() << what.leftJustified(58) << QString::number(t.median, 'f', 1).rightJustified(9)
                     << QString::number(t.worst, 'f', 1).rightJustified(9) << '\n';
}

// kez-bench report-speed [RUNS] [--root DIR --test ID --client ID]: on the synthetic database,
// or on an existing one (for example the one the results benchmark makes).
int reportSpeed(const QStringList& args) {
    int repeats = 10;
    QString existingRoot;
    qint64 longTest = 0;
    qint64 busyClient = 0;
    // A positive number sets the run count. An unknown word, or an option missing its value (whose
    // toInt() is 0), prints the usage and exits with 2.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--root") && i + 1 < args.size())
            existingRoot = args[++i];
        else if (args[i] == QLatin1String("--test") && i + 1 < args.size())
            longTest = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--client") && i + 1 < args.size())
            busyClient = args[++i].toLongLong();
        else if (args[i].toInt() > 0)
            repeats = args[i].toInt();
        else {
            standardError() << "usage: kez-bench report-speed [RUNS] [--root DIR --test ID --client ID]\n";
            return 2;
        }
    }
    // With an existing root, both ids must be given, because nothing is generated to supply them.
    if (!existingRoot.isEmpty() && (longTest < 1 || busyClient < 1)) {
        standardError() << "report-speed: with --root give the --test and the --client to open\n";
        return 2;
    }
    QTemporaryDir dir;
    const RootFolder root(existingRoot.isEmpty() ? dir.path() : existingRoot);
    if (existingRoot.isEmpty()) {
        // A fresh database is installed only in the temporary folder. With --root the database is
        // opened as it is.
        const InstallResult installed = installDatabase(root.databaseFile(), ExistingDatabase::Refuse);
        if (!installed.installed()) {
            standardError() << "report-speed: " << installed.message << '\n';
            return 1;
        }
    }
    QString error;
    QSqlDatabase db = openDatabase(QStringLiteral("report-speed"), root.databaseFile(), &error);
    if (!db.isOpen()) {
        standardError() << "report-speed: " << error << '\n';
        return 1;
    }
    if (!existingRoot.isEmpty()) {
        standardOutput() << "On " << root.databaseFile() << ": test " << longTest << " and client "
                         << busyClient << " in place of the synthetic ones named below\n";
    } else {
        std::mt19937 random(13);
        standardOutput()
            << "Making the database: one test of 999 steps, a client with 2,000 tests of 20 steps...\n";
        standardOutput().flush();
        // The long test goes to client 1. The busy client is inserted with id 2 so its 2,000 tests
        // have a known owner. A return of 0 from either addTests means an insert failed.
        longTest = addTests(db, 1, 1, 999, random);
        busyClient = 2;
        QSqlQuery(db).exec(
            QStringLiteral("insert into clients (client_UNID, client_FIRSTNAME, client_LASTNAME, "
                           "objective_UNID, client_COUNTRY) values (2, 'Busy', 'Client', 1, 1)"));
        if (!longTest || !addTests(db, busyClient, 2000, 20, random))
            return 1;
    }

    standardOutput() << QStringLiteral("%1 runs each").arg(repeats).leftJustified(58)
                     << "  median    worst (ms)\n";
    row("analysis, core: read 999 steps, heat map, charts", measure(repeats, [&] {
            const auto test = StoredTestReader(db).read(longTest);
            const TestAnalysis analysis = analyseTest(*test, {});
            Q_UNUSED(analysis);
        }));
    // The analysis is worked out once, outside the timer, so the printed-page row times only the
    // drawing.
    const TestAnalysis analysis = analyseTest(*StoredTestReader(db).read(longTest), {});
    row("analysis, printed page",
        measure(repeats, [&] { renderAnalysisPage(analysis, HeatStatistic::Average); }));
    row("progress, core: read 2,000 tests and 40,000 results", measure(repeats, [&] {
            const auto entries = readProgressEntries(db, busyClient, 0);
            Q_UNUSED(entries);
        }));
    // The entries are read once here, so the next row times only building the report from them.
    const auto entries = *readProgressEntries(db, busyClient, 0);
    row("progress, core: summary, progression, waterfall", measure(repeats, [&] {
            buildProgressReport(QStringLiteral("Busy Client"), entries, Qt::black, Qt::black);
        }));

    SilentPresenter messages;
    // Both windows are made once and reopened on every run. processEvents lets the work they queue
    // run inside the timed call.
    TFormViewData view(QStringLiteral("report-speed"), messages, nullptr);
    row("TFormViewData: open the 999-step test (window)", measure(repeats, [&] {
            view.OpenForTest(longTest);
            QApplication::processEvents();
        }));
    TFormProgressReport progress(QStringLiteral("report-speed"), messages, nullptr, nullptr);
    row("TFormProgressReport: open the 2,000-test client (window)", measure(repeats, [&] {
            progress.ShowForClient(busyClient, QStringLiteral("Busy Client"));
            QApplication::processEvents();
        }));
    // With no rows there is no item to toggle, so the last measurement is skipped.
    if (progress.ListView1->topLevelItemCount() == 0)
        return 0;
    row("TFormProgressReport: untick a test and redraw", measure(repeats, [&] {
            // The middle row is taken (item 1000 of 2000). Each run flips its tick, so runs
            // alternate between unticking and ticking, and an even number of runs leaves it as it
            // was.
            QTreeWidgetItem* item =
                progress.ListView1->topLevelItem(progress.ListView1->topLevelItemCount() / 2);
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }));
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("report-speed",
               "opening the visual analysis of a 999-step test and a 2,000-test progress report",
               reportSpeed);
