/*
 * Measures how long the change reader takes to give a protocol's norms, a filtered norm, one
 * client's series and a test's standing, first with the tests_by_protocol index and then after
 * dropping it. It also measures what a trainer-style test save costs before and after the index is
 * rebuilt. measureChangeFigures runs measureBackend on the SQLite file, then optionally migrates
 * the same history to a throw-away server, vacuums and analyzes it, and measures again; print
 * writes each backend's table. Inside measureBackend the order is fixed: indexed reads, drop,
 * unindexed reads and saves, timed rebuild, saves again. Each read figure is the median and worst
 * of repeated calls.
 */
#include "change_figures_bench.h"
#include "bench_timing.h"

#include "data/database.h"
#include "data/database_server.h"
#include "data/sql_dialect.h"
#include "insights/change_reader.h"
#include "installed_database.h"
#include "migration/server_migration.h"
#include "subcommands.h"
#include "throwaway_server.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <vector>

namespace kez::bench {

namespace {

// Times each of `runs` calls in ms from the timer's nanoseconds. For example, runs of 3, 1, 4, 1
// and 5 ms sort to 1, 1, 3, 4, 5 and give median 3 and worst 5; with runs 0 the result is all
// zeros.
Timing measure(const std::function<void()>& work, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return medianAndWorst(std::move(ms));
}

// Gives the first column of the first row as an integer, or 0 when the query fails or returns no
// row, so a missing protocol or client comes back as id 0 rather than an error.
qint64 scalar(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : 0;
}

bool exec(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    return query.exec(sql);
}

// Mean ms of a test save as the trainer makes it: the test row and its 20 steps in one
// transaction, through the same driver. The saved rows are removed afterwards. Synced as the
// trainer's saves are, SQLite's flush to the disk dominates and varies; unsynced shows what the
// index adds in work.
double saveMs(const QSqlDatabase& db, int saves, bool synced = true) {
    // The dialect supplies the insert-with-new-id statement and the way to read the new id back,
    // which differ between SQLite and the server.
    const SqlDialect dialect = SqlDialect::of(db);
    if (!synced)
        exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < saves; ++i) {
        // One transaction per save gives one commit per test, as in the trainer, so on synced
        // SQLite each save pays one flush.
        Transaction transaction(db);
        QSqlQuery test(db);
        // 30 placeholders, bound in order by the 30 values below; the 1800000000 among them marks
        // these rows for the cleanup.
        test.prepare(dialect.insertWithNewId(QStringLiteral("tests"), QStringLiteral("test_UNID"), 30));
        for (const QVariant& value :
             QVariantList{0,   5,   8,   0,     1800000000, 1,        QString(), 450, 400, 600,
                          10,  0,   255, 65280, 1,          16711680, 8421504,   1,   0,   20,
                          250, 300, 400, 6000,  0.0,        95.5,     0.0,       0,   1,   0})
            test.addBindValue(value);
        test.exec();
        // The new test's id is the first value of each of its 20 result rows.
        const qint64 id = dialect.insertedId(test);
        QSqlQuery step(db);
        step.prepare(dialect.insertWithNewId(QStringLiteral("results"), QStringLiteral("result_UNID"), 6));
        for (int s = 0; s < 20; ++s) {
            for (const QVariant& value : QVariantList{id, 0, 2, 7, 310, 0})
                step.addBindValue(value);
            step.exec();
        }
        transaction.commit();
    }
    const double ms = timer.nsecsElapsed() / 1e6 / saves;
    if (!synced)
        exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
    // Results go first because their subquery finds the marked tests, which must still exist at
    // that point.
    exec(db, QStringLiteral("delete from results where test_UNID in (select test_UNID from tests where "
                            "test_CREATION = 1800000000)"));
    exec(db, QStringLiteral("delete from tests where test_CREATION = 1800000000"));
    return ms;
}

// One printed line: a read figure, whether the index existed when it was timed, and its median and
// worst.
struct Row {
    QString figure;
    bool indexed = false;
    Timing timing;
};

// When error is non-empty the other fields are unset, and print shows only the error.
struct BackendFigures {
    QString name;
    qint64 protocolTests = 0;
    qint64 protocolClients = 0;
    qint64 seriesTests = 0;
    std::vector<Row> rows;
    double saveWithoutMs = 0;
    double saveWithMs = 0;
    // Set only on SQLite; print shows the unsynced line only when both are set.
    std::optional<double> unsyncedWithoutMs; // SQLite only
    std::optional<double> unsyncedWithMs;
    double indexS = 0;
    QString error;
};

// The connection name carries the backend name, so the SQLite and server connections stay apart.
BackendFigures measureBackend(const QString& name, const QString& databaseFile, int runs) {
    BackendFigures figures;
    figures.name = name;
    const QString connection = QStringLiteral("bench-change-") + name;
    {
        QString error;
        const QSqlDatabase db = openDatabase(connection, databaseFile, &error);
        if (!db.isOpen()) {
            figures.error = error;
            return figures;
        }
        // On a server the planner is re-analyzed after each index change, and the unsynced saves
        // are skipped.
        const bool server = SqlDialect::of(db).isServer();
        // The most tested protocol (the largest norms) and the busiest client's most tested
        // protocol (its longest series); ids differ between the file and its server copy.
        const qint64 protocol =
            scalar(db, QStringLiteral("select protocol_UNID from tests group by protocol_UNID "
                                      "order by count(*) desc limit 1"));
        // The busiest client overall; its protocol is then chosen among that client's tests
        // meeting seriesCondition.
        const qint64 client = scalar(db, QStringLiteral("select client_UNID from tests group by client_UNID "
                                                        "order by count(*) desc limit 1"));
        const qint64 clientProtocol = scalar(
            db, QStringLiteral("select protocol_UNID from tests where client_UNID = %1 and %2 group by "
                               "protocol_UNID order by count(*) desc limit 1")
                    .arg(client)
                    .arg(seriesCondition()));
        const ChangeReader reader(db);
        const auto points = reader.seriesPoints(client, clientProtocol, &error);
        // Both calls share `error`, so the text shown is whichever failed last; norms with an
        // empty filter cover all of the protocol's clients.
        const auto norms = reader.norms(protocol, {}, &error);
        // An empty series counts as a failure too; the reader's own error text is preferred when
        // there is one.
        if (!points || points->empty() || !norms) {
            figures.error = error.isEmpty() ? QStringLiteral("no series to measure") : error;
            return figures;
        }
        figures.seriesTests = qint64(points->size());
        figures.protocolClients = norms->clients();
        figures.protocolTests =
            scalar(db, QStringLiteral("select count(*) from tests where protocol_UNID = %1").arg(protocol));
        // The standing is timed for the last test of the measured series.
        const qint64 lastTest = points->back().testId;
        NormFilter women;
        women.gender = 0;
        women.minAge = 20;
        women.maxAge = 40;

        // Each call appends four rows, so rows ends with the four indexed figures followed by the
        // four unindexed ones; results and errors are thrown away.
        auto timeAll = [&](bool indexed) {
            QString ignored;
            figures.rows.push_back({QStringLiteral("norms of one protocol"), indexed,
                                    measure([&] { reader.norms(protocol, {}, &ignored); }, runs)});
            figures.rows.push_back({QStringLiteral("norms, women aged 20-40"), indexed,
                                    measure([&] { reader.norms(protocol, women, &ignored); }, runs)});
            figures.rows.push_back(
                {QStringLiteral("a client's change (pooled TE)"), indexed,
                 measure([&] { reader.series(client, clientProtocol, {}, &ignored); }, runs)});
            figures.rows.push_back({QStringLiteral("a test's standing (3 statements)"), indexed,
                                    measure([&] { reader.standing(lastTest, {}, &ignored); }, runs)});
        };
        timeAll(true);
        // With IF EXISTS, a database that never had the index still goes on to the unindexed
        // figures.
        exec(db, QStringLiteral("DROP INDEX IF EXISTS tests_by_protocol"));
        if (server)
            exec(db, QStringLiteral("ANALYZE tests"));
        timeAll(false);
        // 50 synced saves, and on SQLite 200 unsynced ones, give the cost without the index.
        figures.saveWithoutMs = saveMs(db, 50);
        if (!server)
            figures.unsyncedWithoutMs = saveMs(db, 200, false);
        QElapsedTimer timer;
        timer.start();
        // The server's installer makes it; ensureChangeIndex leaves a server alone.
        exec(db, QString::fromLatin1(ChangeIndexStatement));
        figures.indexS = timer.nsecsElapsed() / 1e9;
        if (server)
            exec(db, QStringLiteral("ANALYZE tests"));
        figures.saveWithMs = saveMs(db, 50);
        if (!server)
            figures.unsyncedWithMs = saveMs(db, 200, false);
    }
    // Reached only on success; the early returns above leave the connection to their own handling.
    closeDatabase(connection);
    return figures;
}

// Any failure prints one line for the backend instead of the table.
void print(const BackendFigures& figures) {
    QTextStream& out = standardOutput();
    if (!figures.error.isEmpty()) {
        out << figures.name << ": not measured: " << figures.error << '\n';
        return;
    }
    out << QStringLiteral("%1: the protocol has %2 tests of %3 clients in their series; the client's series "
                          "%4 tests\n")
               .arg(figures.name)
               .arg(figures.protocolTests)
               .arg(figures.protocolClients)
               .arg(figures.seriesTests);
    // A negative field width left-aligns the text columns; the numbers are right-aligned.
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg("figure", -34)
               .arg("index", -6)
               .arg("median ms", 10)
               .arg("max ms", 10);
    for (const Row& row : figures.rows)
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(row.figure, -34)
                   .arg(row.indexed ? QStringLiteral("yes") : QStringLiteral("no"), -6)
                   .arg(row.timing.median, 10, 'f', 1)
                   .arg(row.timing.worst, 10, 'f', 1);
    out << QStringLiteral("test save (1 test + 20 steps): %1 ms without tests_by_protocol, %2 ms with it; "
                          "the index made in %3 s\n")
               .arg(figures.saveWithoutMs, 0, 'f', 2)
               .arg(figures.saveWithMs, 0, 'f', 2)
               .arg(figures.indexS, 0, 'f', 1);
    if (figures.unsyncedWithoutMs && figures.unsyncedWithMs)
        out << QStringLiteral("unsynced: %1 ms without, %2 ms with\n")
                   .arg(*figures.unsyncedWithoutMs, 0, 'f', 3)
                   .arg(*figures.unsyncedWithMs, 0, 'f', 3);
}

} // namespace

// Returns empty both on success and when no server programs are present (a skip line is printed).
// It returns an error text when the server is present but does not run, or when installing or
// migrating fails.
QString measureChangeFigures(const RootFolder& root, qint64 tests, int runs, bool withServer) {
    standardOutput() << QStringLiteral("\nChange figures and clinic norms, %1 tests:\n").arg(tests);
    standardOutput().flush();
    print(measureBackend(QStringLiteral("SQLite"), root.databaseFile(), runs));
    standardOutput().flush();
    if (!withServer)
        return {};
    testing::ThrowawayServer server;
    if (!server.available()) {
        standardOutput() << "server: not measured: " << server.skipReason() << '\n';
        return {};
    }
    if (!server.isRunning())
        return server.error();
    // A fresh installed database on the throw-away server, which becomes the migration target.
    testing::InstalledDatabase room(server, QStringLiteral("station-1"));
    const DatabaseServerLookup target = findDatabaseServer(room.root());
    if (!room.isValid() || !target.config)
        return room.error() + target.error;
    QElapsedTimer timer;
    timer.start();
    // The SQLite history is copied to the server's database, and the copy time is printed.
    const MigrationOutcome copied = migrateToServer({root.databaseFile(), *target.config, {}, {}});
    if (!copied.ok)
        return QStringLiteral("the migration to the server failed: %1").arg(copied.error);
    standardOutput() << QStringLiteral("(the history migrated to a throw-away server in %1 s)\n")
                            .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 1);
    {
        // A freshly filled server has no planner statistics and no visibility map (which lets
        // the norms be read off the index alone) until its background worker has run, as it
        // has long since on a clinic's server.
        const QSqlDatabase db = openDatabase(QStringLiteral("bench-change-analyze"), room.databaseFile());
        exec(db, QStringLiteral("VACUUM ANALYZE"));
    }
    // This analyze connection is closed before measureBackend opens its own connection to the same
    // database.
    closeDatabase(QStringLiteral("bench-change-analyze"));
    print(measureBackend(QStringLiteral("server"), room.databaseFile(), runs));
    standardOutput().flush();
    return {};
}

} // namespace kez::bench
