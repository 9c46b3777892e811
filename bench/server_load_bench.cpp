// kez-bench server-load: several stations storing tests at the same moment into one database,
// on a throw-away database server beside the same load on one SQLite file; then the results
// search's first screen on a large history, on the server and on SQLite.
//
// Each station is a loop of `kezctl run --virtual-time` processes (one test each, as a station
// stores them), all stations at once. Counted afterwards in the database: tests lost (kezctl
// said stored, the database has none), duplicated (one run stored twice), stored partly (fewer
// steps than lights) and failed (kezctl said not stored). Save times are the stations' own.

#include "results_history.h"

#include "common/message_presenter.h"
#include "data/database.h"
#include "data/database_installer.h"
#include "installed_database.h"
#include "migration/server_migration.h"
#include "results/form_results_bench.h"
#include "results/results_indexes.h"
#include "results/results_table_model.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "subcommands.h"
#include "throwaway_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace kez;

// Printed to standard error, with exit code 2, when an argument is unknown or when a valued option
// comes last without its value.
constexpr const char* Usage =
    "usage: kez-bench server-load [--tests N] [--stations S] [--search-tests M] [--runs R]\n"
    "                             [--skip-load] [--skip-search] [--kezctl PATH]";
// The run comment "load s<station> t<index>" is the key that matches each run kezctl reported
// stored to the test rows found afterwards. The check queries select these rows with LIKE 'load
// s%'.
const QString LoadComment = QStringLiteral("load s%1 t%2");

// Shared by all stations of one backend run. The station loops add runs, failures and save times;
// runLoad adds the wall time and the counts taken from the database.
struct LoadFigures {
    int runs = 0;
    int failed = 0;     // kezctl said the test was not stored
    int lost = 0;       // kezctl said stored; the database has no such test
    int duplicated = 0; // a run found more than once
    int partial = 0;    // a stored test without all its steps
    // The save_ms value from kezctl's JSON for each run reported stored, across all stations;
    // percentile sorts a copy of it.
    std::vector<double> saveMs;
    // Seconds from the first start to the last station finishing, including the process start-up
    // of every run.
    double wallS = 0;
    // Trimmed standard error of the first failed run of any station, kept for the report.
    QString firstFailure;
};

// Nearest-rank percentile on a sorted copy, at index round(p*(n-1)). With five values, p=0.5 gives
// index 2, p=0.99 gives 3.96, rounded to 4, and p=1 gives the maximum. An empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

// One station: a chain of kezctl runs on its own root, the next started when one ends.
class StationLoop {
public:
    // figures is held by reference and shared with the other stations, so it must outlive the
    // station. Each process gets KEZ_ROOT set to this station's root.
    StationLoop(int station, int tests, QString kezctl, const RootFolder& root, LoadFigures& figures,
                std::function<void()> done)
        : m_station(station), m_tests(tests), m_kezctl(std::move(kezctl)), m_figures(figures),
          m_done(std::move(done)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KEZ_ROOT"), root.path());
        // The station's own connection file decides; a server named in the shell must not.
        environment.insert(QStringLiteral("KEZ_DATABASE_SERVER"), QString());
        m_process.setProcessEnvironment(environment);
        // A crash is turned into code -1, so finished counts it as a failure whatever exit code
        // the process left.
        QObject::connect(&m_process, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
            finished(status == QProcess::NormalExit ? code : -1);
        });
    }

    // Starts the next run, or calls done once m_tests runs have finished. A station whose share is
    // 0 calls done straight from its first start. Because finished calls start again, each station
    // has at most one kezctl running at a time.
    void start() {
        if (m_next >= m_tests) {
            m_done();
            return;
        }
        // Every run uses protocol 8 and client 1. The athlete seed is derived from the station
        // number and run index, so runs differ from one another.
        m_process.start(m_kezctl,
                        {QStringLiteral("run"), QStringLiteral("--protocol"), QStringLiteral("8"),
                         QStringLiteral("--client"), QStringLiteral("1"), QStringLiteral("--virtual-time"),
                         QStringLiteral("--json"), QStringLiteral("--comment"),
                         LoadComment.arg(m_station).arg(m_next), QStringLiteral("--athlete"),
                         QStringLiteral("rt=400,sd=40,seed=%1").arg(m_station * 1000003 + m_next)});
    }

    // The runs kezctl reported stored, by comment.
    const QStringList& stored() const { return m_stored; }

private:
    // Success needs exit code 0 and a test_id in the JSON output that is not null; the run's
    // comment is then recorded for the loss check. m_next is advanced only after the comment has
    // been built from it, and start comes last, so the next run begins from this handler.
    void finished(int code) {
        ++m_figures.runs;
        const QJsonObject out = QJsonDocument::fromJson(m_process.readAllStandardOutput()).object();
        if (code == 0 && !out.value(QStringLiteral("test_id")).isNull()) {
            m_stored << LoadComment.arg(m_station).arg(m_next);
            m_figures.saveMs.push_back(out.value(QStringLiteral("save_ms")).toDouble());
        } else {
            ++m_figures.failed;
            if (m_figures.firstFailure.isEmpty())
                m_figures.firstFailure = QString::fromUtf8(m_process.readAllStandardError()).trimmed();
        }
        ++m_next;
        start();
    }

    int m_station;
    int m_tests;
    int m_next = 0;
    QString m_kezctl;
    LoadFigures& m_figures;
    std::function<void()> m_done;
    QProcess m_process;
    QStringList m_stored;
};

// Runs `tests` tests spread over the stations (one root each), all at once, and counts them in
// the database `check` opens.
LoadFigures runLoad(const QString& kezctl, const QList<RootFolder>& stations, int tests,
                    const QString& checkFile) {
    LoadFigures figures;
    QEventLoop loop;
    int running = int(stations.size());
    std::vector<std::unique_ptr<StationLoop>> loops;
    for (int s = 0; s < stations.size(); ++s) {
        // Splits the tests as evenly as possible, with the first tests % n stations taking one
        // extra. For example, 10 tests on 4 stations give 3, 3, 2 and 2.
        const int share = tests / int(stations.size()) + (s < tests % stations.size() ? 1 : 0);
        // Each station's done callback counts running down and quits the loop when the last
        // station finishes. loop and running are declared before loops, so they outlive the
        // callbacks.
        loops.push_back(std::make_unique<StationLoop>(s + 1, share, kezctl, stations[s], figures, [&] {
            if (--running == 0)
                loop.quit();
        }));
    }
    QElapsedTimer wall;
    wall.start();
    for (auto& station : loops)
        station->start();
    // If every station already called done inside start, quit came before exec and would not end
    // it, so exec is skipped.
    if (running > 0)
        loop.exec();
    figures.wallS = wall.nsecsElapsed() / 1e9;

    const QString connection = QStringLiteral("server-load-check");
    {
        // The handle lives only in this inner scope, so no copy is left when closeDatabase removes
        // the connection. Rows are counted per comment in the database the stations wrote to.
        QSqlDatabase db = openDatabase(connection, checkFile);
        QHash<QString, int> found;
        QSqlQuery query(db);
        query.exec(
            QStringLiteral("select test_COMMENT, count(*) from tests where test_COMMENT like 'load s%' "
                           "group by test_COMMENT"));
        while (query.next())
            found.insert(query.value(0).toString(), query.value(1).toInt());
        // A comment kezctl reported stored but the database lacks counts as lost. Every row beyond
        // the first for a comment counts as duplicated, including rows from runs kezctl reported
        // failed.
        for (const auto& station : loops)
            for (const QString& comment : station->stored())
                figures.lost += found.contains(comment) ? 0 : 1;
        for (int count : std::as_const(found))
            figures.duplicated += std::max(0, count - 1);
        query.exec(QStringLiteral("select count(*) from tests t where test_COMMENT like 'load s%' and "
                                  "test_LIGHT_COUNT <> (select count(*) from results r where r.test_UNID = "
                                  "t.test_UNID)"));
        // A test is partial when its light count differs from its number of result rows; -1 means
        // the count query returned no row.
        figures.partial = query.next() ? query.value(0).toInt() : -1;
    }
    closeDatabase(connection);
    return figures;
}

// One report row, its widths matching the header printed in serverLoad; the negative width
// left-aligns the backend name. Throughput divides runs by wall seconds, with the divisor floored
// at 0.001 s.
QString loadLine(const QString& backend, const LoadFigures& f) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(backend, -8)
        .arg(f.runs, 7)
        .arg(int(f.saveMs.size()), 7)
        .arg(f.lost, 5)
        .arg(f.duplicated, 5)
        .arg(f.partial, 8)
        .arg(f.failed, 7)
        .arg(percentile(f.saveMs, 0.5), 10, 'f', 2)
        .arg(percentile(f.saveMs, 0.99), 9, 'f', 2)
        .arg(f.runs / std::max(0.001, f.wallS), 8, 'f', 1);
}

// Writes each message the results window reports as one line on standard error, caption first, so
// the messages show up in the benchmark's own output.
class SilentPresenter : public MessagePresenter {
public:
    void inform(QWidget*, const QString& caption, const QString& text) override {
        standardError() << caption << ": " << text << '\n';
    }
    void databaseError(QWidget*, const QString& text) override {
        standardError() << "database: " << text << '\n';
    }
};

// Milliseconds to open and first paint, the median and worst of the timed refreshes, and the rows
// the model holds after the last refresh.
struct ScreenFigures {
    double openMs = 0;
    double refreshMedian = 0;
    double refreshWorst = 0;
    int rows = 0;
};

// The results window on `root`'s database: opened once, then the unfiltered search run again.
ScreenFigures firstScreen(const RootFolder& root, int runs) {
    SilentPresenter messages;
    SettingsRecord settings;
    ResultsBenchDependencies deps{messages, nullptr, [](bool) { return std::optional<ClientChoice>(); },
                                  settings, root,    nullptr};
    // The opening time covers PrepareOpening, show and a synchronous repaint of the grid's
    // viewport, so it includes drawing the first screen.
    TFormResultsBench window(deps);
    window.resize(1000, 640);
    ScreenFigures figures;
    QElapsedTimer timer;
    timer.start();
    window.PrepareOpening();
    window.show();
    window.Grid->viewport()->repaint();
    figures.openMs = timer.nsecsElapsed() / 1e6;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        window.model().forgetLastStatement();
        // Pending events are processed before the timer restarts, so they fall outside the timed
        // span, which covers only RefreshResults and a forced repaint.
        QCoreApplication::processEvents();
        timer.restart();
        window.RefreshResults();
        window.Grid->viewport()->repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    figures.rows = window.model().rowCount();
    window.hide();
    figures.refreshMedian = percentile(ms, 0.5);
    // With p = 1, percentile returns the largest timing.
    figures.refreshWorst = percentile(ms, 1.0);
    return figures;
}

// Formats one row under the search header, with the same widths.
QString screenLine(const QString& backend, const ScreenFigures& f) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(backend, -8)
        .arg(f.openMs, 10, 'f', 1)
        .arg(f.refreshMedian, 12, 'f', 1)
        .arg(f.refreshWorst, 10, 'f', 1)
        .arg(f.rows, 8);
}

int serverLoad(const QStringList& args) {
    int tests = 10000;
    int stations = 4;
    qint64 searchTests = 1000000;
    int runs = 5;
    bool load = true;
    bool search = true;
    // The default kezctl path is resolved relative to this executable's directory.
    QString kezctl =
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/kezctl/kezctl"))
            .absoluteFilePath();
    // A valued option matches only when another argument follows; otherwise it falls through to
    // the usage message. Values are clamped: a non-numeric --tests reads as 0 and becomes 1, and
    // --search-tests is at least 1000.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool valued = i + 1 < args.size();
        if (arg == QLatin1String("--tests") && valued)
            tests = std::max(1, args[++i].toInt());
        else if (arg == QLatin1String("--stations") && valued)
            stations = std::max(1, args[++i].toInt());
        else if (arg == QLatin1String("--search-tests") && valued)
            searchTests = std::max<qint64>(1000, args[++i].toLongLong());
        else if (arg == QLatin1String("--runs") && valued)
            runs = std::max(1, args[++i].toInt());
        else if (arg == QLatin1String("--kezctl") && valued)
            kezctl = args[++i];
        else if (arg == QLatin1String("--skip-load"))
            load = false;
        else if (arg == QLatin1String("--skip-search"))
            search = false;
        else {
            standardError() << Usage << '\n';
            return 2;
        }
    }
    // The throw-away server must be running before either phase starts, even when one phase is
    // skipped. The message prefers the skip reason over the error.
    testing::ThrowawayServer server;
    if (!server.isRunning()) {
        standardError() << "kez-bench server-load: no throw-away server: "
                        << (server.skipReason().isEmpty() ? server.error() : server.skipReason()) << '\n';
        return 1;
    }

    if (load) {
        if (!QFileInfo(kezctl).isExecutable()) {
            standardError() << "kez-bench server-load: no kezctl at " << kezctl << " (give --kezctl PATH)\n";
            return 1;
        }
        // SQLite: every station on the one file of one root. Server: a root per station, each
        // naming the same server database under its own station name.
        testing::InstalledDatabase file;
        std::vector<std::unique_ptr<testing::InstalledDatabase>> rooms;
        // Only the first room is created on the server. The others are plain installed databases
        // whose roots are then pointed at the first room's server connection as station-2,
        // station-3 and so on.
        rooms.push_back(std::make_unique<testing::InstalledDatabase>(server, QStringLiteral("station-1")));
        QList<RootFolder> serverRoots{rooms.front()->root()};
        for (int s = 2; s <= stations; ++s) {
            rooms.push_back(std::make_unique<testing::InstalledDatabase>());
            testing::ThrowawayServer::configureStation(rooms.back()->root().path(),
                                                       rooms.front()->serverConnection(),
                                                       QStringLiteral("station-%1").arg(s));
            serverRoots << rooms.back()->root();
        }
        // Only the SQLite file and the first room are checked; their two error strings are printed
        // back to back.
        if (!file.isValid() || !rooms.front()->isValid()) {
            standardError() << "kez-bench server-load: " << file.error() << rooms.front()->error() << '\n';
            return 1;
        }
        standardOutput() << QStringLiteral(
                                "%1 tests from %2 stations at once (kezctl run --virtual-time, protocol "
                                "8):\n")
                                .arg(tests)
                                .arg(stations);
        standardOutput().flush();
        // The SQLite run goes first and the server run after it, never both together. Each run is
        // counted in its own database, so their identical comment keys never meet.
        const LoadFigures onFile =
            runLoad(kezctl, QList<RootFolder>(stations, file.root()), tests, file.databaseFile());
        const LoadFigures onServer = runLoad(kezctl, serverRoots, tests, rooms.front()->databaseFile());
        standardOutput() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                                .arg(QStringLiteral("backend"), -8)
                                .arg(QStringLiteral("runs"), 7)
                                .arg(QStringLiteral("stored"), 7)
                                .arg(QStringLiteral("lost"), 5)
                                .arg(QStringLiteral("dup"), 5)
                                .arg(QStringLiteral("partial"), 8)
                                .arg(QStringLiteral("failed"), 7)
                                .arg(QStringLiteral("median ms"), 10)
                                .arg(QStringLiteral("p99 ms"), 9)
                                .arg(QStringLiteral("tests/s"), 8)
                         << loadLine(QStringLiteral("SQLite"), onFile) << '\n'
                         << loadLine(QStringLiteral("server"), onServer) << '\n';
        // Each backend's first failure, if any, is printed and cut to 300 characters.
        for (const auto& [name, figures] : {std::pair{"SQLite", &onFile}, std::pair{"server", &onServer}})
            if (!figures->firstFailure.isEmpty())
                standardOutput() << name << ", first failure: " << figures->firstFailure.left(300) << '\n';
        standardOutput().flush();
    }

    if (search) {
        // One synthetic history, made in a SQLite file by the results benchmark's builder and
        // copied to the server by the migration a station would run.
        testing::InstalledDatabase file;
        bench::HistoryShape shape;
        shape.tests = searchTests;
        QElapsedTimer timer;
        timer.start();
        // An invalid installed file becomes a History carrying the file's error, so one check
        // below covers both failures.
        const bench::History history = file.isValid() ? bench::makeHistory(file.databaseFile(), shape)
                                                      : bench::History{0, 0, file.error()};
        if (!history.error.isEmpty()) {
            standardError() << "kez-bench server-load: " << history.error << '\n';
            return 1;
        }
        {
            // The results indexes are added to the SQLite file before migration, and their build
            // time counts in madeS.
            QSqlDatabase db = openDatabase(QStringLiteral("server-load-indexes"), file.databaseFile());
            ensureResultsIndexes(db);
        }
        closeDatabase(QStringLiteral("server-load-indexes"));
        const double madeS = timer.nsecsElapsed() / 1e9;
        testing::InstalledDatabase room(server, QStringLiteral("station-1"));
        const DatabaseServerLookup target = findDatabaseServer(room.root());
        if (!room.isValid() || !target.config) {
            standardError() << "kez-bench server-load: " << room.error() << target.error << '\n';
            return 1;
        }
        timer.restart();
        // migrateToServer gets the SQLite file and the server configuration found for the room's
        // root; its duration is reported as migrateS.
        const MigrationOutcome copied = migrateToServer({file.databaseFile(), *target.config, {}, {}});
        if (!copied.ok) {
            standardError() << "kez-bench server-load: the migration failed: " << copied.error << '\n';
            return 1;
        }
        const double migrateS = timer.nsecsElapsed() / 1e9;
        {
            // A freshly filled server has no planner statistics until its background worker runs.
            QSqlDatabase db = openDatabase(QStringLiteral("server-load-analyze"), room.databaseFile());
            // ANALYZE runs on the room's own connection, which is closed before any timing starts.
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        }
        closeDatabase(QStringLiteral("server-load-analyze"));
        // SQLite is measured first, then the server, each with the same number of refreshes.
        const ScreenFigures onFile = firstScreen(file.root(), runs);
        const ScreenFigures onServer = firstScreen(room.root(), runs);
        standardOutput() << QStringLiteral(
                                "\nResults search, first screen, no filter, %1 tests of 20 steps (history "
                                "made in %2 s, migrated to the server in %3 s):\n")
                                .arg(searchTests)
                                .arg(madeS, 0, 'f', 1)
                                .arg(migrateS, 0, 'f', 1)
                         << QStringLiteral("%1 %2 %3 %4 %5\n")
                                .arg(QStringLiteral("backend"), -8)
                                .arg(QStringLiteral("open ms"), 10)
                                .arg(QStringLiteral("refresh med"), 12)
                                .arg(QStringLiteral("max ms"), 10)
                                .arg(QStringLiteral("rows"), 8)
                         << screenLine(QStringLiteral("SQLite"), onFile) << '\n'
                         << screenLine(QStringLiteral("server"), onServer) << '\n';
    }
    standardOutput().flush();
    return 0;
}

} // namespace

// Registers the server-load subcommand. The description's four stations and 1,000,000 tests match
// the defaults of --stations and --search-tests.
KEZ_SUBCOMMAND("server-load",
               "four stations storing tests at once on a throw-away server and on SQLite; the results "
               "search's first screen at 1,000,000 tests on both",
               serverLoad);
