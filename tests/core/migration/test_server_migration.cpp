// Copying a station's SQLite file into the server: every table checked row by row through the id
// map, the second run of the same file refused, a client merged on the operator's word, and a
// failure midway (a value the server refuses, a test naming an unknown client) leaving the
// server exactly as it was.

#include "backend_databases.h"
#include "data/database.h"
#include "migration/server_migration.h"
#include "stored_tests.h"
#include "test_main.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// The tables whose row counts serverCounts gathers before and after a migration. Some of them,
// such as migrated_files, exist on the server only once a first migration has run, so serverCounts
// checks for each table before counting it.
const QStringList AllTables = {"objectives", "countries",        "protocoltypes",  "clients",
                               "protocols",  "lights",           "batch",          "tests",
                               "results",    "test_stations",    "migrated_files", "migrated_tests",
                               "kept_tests", "touch_board_tests"};

// Runs one prepared statement with positional bind values and returns every row as a list of its
// columns, in select order. A failed query only logs a warning and yields no rows, so the caller's
// comparison is what fails, not this helper.
QList<QVariantList> rowsOf(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        qWarning() << sql << query.lastError().text();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        // The column count is read from the result's record. A row therefore holds exactly the
        // columns the select returned, which for "select *" is the whole table row.
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// Returns the first column of the first row as a 64-bit integer, or -1 when the query gave no
// rows. For example, a failed to_regclass check returns -1, which is not 1, so the table is
// counted as absent.
qint64 scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    const auto rows = rowsOf(db, sql, values);
    return rows.isEmpty() ? -1 : rows.first().value(0).toLongLong();
}

// Renders null as a marker of its own, so a null on one side never matches a stored empty text or
// zero on the other side.
QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// A station file with every table filled: three clients (one of them the administrator of a
// test), a designed protocol with its lights, two batches, tests on built-in and designed
// protocols with their steps.
struct StationRows {
    // File-side ids returned by the add helpers. A zero means the add failed, and fillStation
    // checks for that before any row refers to these ids.
    qint64 runner = 0, coach = 0, guest = 0, designed = 0;
    // File ids of the five tests, in insertion order. tests.value(1) is therefore the second test
    // (the kept one) and tests.value(2) the third (the touch board one).
    QList<qint64> tests;
};

// Fills the station file through the given connection and records the new ids in *rows. It returns
// an empty string on success; otherwise it stops at the first failing insert and returns that
// error, leaving the file partly filled.
QString fillStation(QSqlDatabase db, StationRows* rows) {
    rows->runner = addFullClient(db, QStringLiteral("Mia"), QStringLiteral("O'Neil"), 44, 315539797, 0, 2,
                                 QStringLiteral("sprint"));
    rows->coach = addFullClient(db, QStringLiteral("Lars"), QStringLiteral("Coach"), 12, 0, 1, 1);
    rows->guest = addFullClient(db, QStringLiteral("客人"), QStringLiteral("100% fit"), 0, 0, 1);
    rows->designed =
        addProtocol(db, 0, QStringLiteral("Mia's own"), 2, false, QStringLiteral("three steps"), 3);
    // Any zero id stops here, before lights or tests would refer to a row that is not there.
    if (!rows->runner || !rows->coach || !rows->guest || !rows->designed)
        return QStringLiteral("could not add the clients or the protocol");
    // Three lights for the designed protocol. Only the third (step == 2) gets 1 in the second
    // column; the others get 0. For step 0 the bound values are (designed, 0, 1, 7).
    for (int step = 0; step < 3; ++step)
        if (const QString e = runSql(db, QStringLiteral("insert into lights values(null, ?, ?, ?, ?)"),
                                     {rows->designed, step == 2 ? 1 : 0, step + 1, 7 + step});
            !e.isEmpty())
            return e;
    // A reference row only this file has (the server has its own reference rows).
    if (const QString e = runSql(db, QStringLiteral("insert into countries values(900, 'Atlantis')"));
        !e.isEmpty())
        return e;
    // Two batch rows with automatic ids, which the plans below use as 1 and 2. Plans with batch 0
    // point at no batch row, so compareRow leaves that 0 unmapped and ids.batches ends up with two
    // entries.
    for (int b = 0; b < 2; ++b)
        if (const QString e = runSql(db, QStringLiteral("insert into batch values(null)")); !e.isEmpty())
            return e;
    // One test to store, in file numbering: its batch, client, protocol and administrator ids.
    struct Plan {
        int batch;
        qint64 client, protocol, admin;
    };
    // Five tests mix the designed protocol with built-in protocols 8 and 104. The coach
    // administers plans 0, 1 and 4, which gives the three tests the merge test expects under the
    // server's client. The other two are administered by client 1, which keeps id 1 on the server.
    const QList<Plan> plans = {{1, rows->runner, rows->designed, rows->coach},
                               {1, rows->runner, 8, rows->coach},
                               {2, rows->guest, 8, 1},
                               {0, rows->runner, rows->designed, 1},
                               {0, rows->guest, 104, rows->coach}};
    // n is the plan's index. It drives the creation time, the comment, rtAve and the step count.
    int n = 0;
    for (const Plan& plan : plans) {
        StoredTestRow t;
        t.batchId = plan.batch;
        t.clientId = plan.client;
        t.protocolId = plan.protocol;
        t.adminId = plan.admin;
        // Creation times rise by 60 seconds per test (1700000000, 1700000060, ...), so the run
        // order is also the creation order.
        t.creation = 1700000000 + 60 * n;
        // arg replaces only %1, so the trailing lone % stays literal. For n = 0 this gives "test 0
        // 'quoted' %", and the quote and percent sign must reach the server unchanged for
        // compareRow to pass.
        t.comment = QStringLiteral("test %1 'quoted' %").arg(n);
        t.rtAve = 300 + n;
        t.goHits = 95.5;
        // Test n gets 4 + n steps, so the five tests hold 4+5+6+7+8 = 30 result rows. The fourth
        // step (s == 3) is the only one flagged 1, and the second value cycles 1..4.
        for (int s = 0; s < 4 + n; ++s)
            t.steps.push_back({s == 3 ? 1 : 0, 1 + s % 4, 1 + s, 250 + s, s});
        // A zero id from addStoredTest means the row was not stored, and the loop stops with an
        // error.
        const qint64 id = addStoredTest(db, t);
        if (!id)
            return QStringLiteral("could not store test %1").arg(n);
        rows->tests << id;
        ++n;
    }
    // The third test ran on the touch board: its record goes with it.
    const QString board =
        runSql(db, QStringLiteral("insert into touch_board_tests values (?, 35, 2, 8, 1.5, 3.25, 4)"),
               {rows->tests.value(2)});
    // An empty error means the touch board row went in; any other text ends the fill.
    if (!board.isEmpty())
        return board;
    // The second test was stored from a kept file: its identity goes with it.
    return runSql(db, QStringLiteral("insert into kept_tests values ('kept-2', ?)"), {rows->tests.value(1)});
}

} // namespace

// Each slot fills a station file, builds a server target that already holds rows of its own, runs
// migrateToServer, and checks ids, rows and per-table counts. cleanup drops the target and both
// connections after every slot.
class TestServerMigration : public QObject {
    Q_OBJECT

    BackendDatabases m_databases;

    // Holds together what a slot needs on the server side: the installed database (kept alive for
    // as long as the target is used), the config handed to migrateToServer, and an open connection
    // for the checks.
    struct Target {
        std::unique_ptr<InstalledDatabase> installed;
        DatabaseServerConfig config;
        QSqlDatabase db;
    };

    // Set by makeTarget and reset first thing in cleanup, before the "station" and "target"
    // connections are closed.
    std::optional<Target> m_target;

    // A server database that already holds another station's client, protocol, batch and test,
    // so the file's ids cannot land on the same numbers by chance.
    std::optional<Target>& makeTarget(const QString& connection) {
        // Returns a reference to the member, so a slot's `auto&` stays valid until cleanup resets
        // it.
        m_target = makeTargetOn(connection);
        return m_target;
    }
    // Installs a server database for station "room-2" and adds two clients, a protocol, a batch
    // and a test before any migration. Any failure logs a warning and returns nullopt, which the
    // slot's QVERIFY(target) then catches.
    std::optional<Target> makeTargetOn(const QString& connection) {
        auto installed = m_databases.make(Backend::Server, QStringLiteral("room-2"));
        if (!installed->isValid()) {
            qWarning() << installed->error();
            return std::nullopt;
        }
        const DatabaseServerLookup lookup = findDatabaseServer(installed->root());
        // Without a server config there is nothing to hand to migrateToServer, so no target is
        // built.
        if (!lookup.config)
            return std::nullopt;
        QString error;
        QSqlDatabase db = openDatabase(connection, installed->databaseFile(), &error);
        for (const QString& sql :
             {QStringLiteral(
                  "insert into clients (client_FIRSTNAME, client_LASTNAME) values ('Ann', 'Elsewhere')"),
              QStringLiteral(
                  "insert into clients (client_FIRSTNAME, client_LASTNAME) values ('Bo', 'Elsewhere')"),
              QStringLiteral("insert into protocols (protocol_NAME) values ('theirs')"),
              QStringLiteral("insert into batch default values"),
              QStringLiteral(
                  "insert into tests (batch_UNID, client_UNID, protocol_UNID) values (1, 2, 105)")})
            if (const QString e = runSql(db, sql); !e.isEmpty()) {
                qWarning() << e;
                return std::nullopt;
            }
        // The installed database is moved into the Target, so its lifetime ends only when m_target
        // is reset.
        return Target{std::move(installed), *lookup.config, db};
    }

    // Counts the rows of every table in AllTables, with 0 for a table that does not exist yet.
    // That way before and after hashes stay comparable key for key, even when the migration
    // creates a table.
    QHash<QString, qint64> serverCounts(QSqlDatabase db) {
        QHash<QString, qint64> counts;
        for (const QString& table : AllTables) {
            // The table of migrated files appears with the first migration.
            const bool exists = scalar(db, QStringLiteral("select to_regclass(?) is not null"), {table}) == 1;
            counts.insert(table,
                          exists ? scalar(db, QStringLiteral("select count(*) from %1").arg(table)) : 0);
        }
        return counts;
    }

    // Compares a file row with the server row of the mapped id; `maps` names the columns whose
    // values are ids to follow.
    void compareRow(const QVariantList& file, const QVariantList& server, const QString& what,
                    const QHash<int, const QHash<qint64, qint64>*>& maps) {
        // A differing column count means the two tables do not match, so the row is not compared
        // column by column.
        QCOMPARE(server.size(), file.size());
        // Starts at column 1 because column 0 is the row's own id, which the migration renumbers
        // and the caller has already matched through the id map.
        for (int i = 1; i < file.size(); ++i) {
            QVariant expected = file[i];
            // Only nonzero values in mapped columns are translated. For example, a test with batch
            // 0 keeps 0, while an id missing from the map becomes -1 and so fails the comparison.
            if (const auto* map = maps.value(i); map && expected.toLongLong() != 0)
                expected = map->value(expected.toLongLong(), -1);
            // Columns are compared through text(), so a value that the SQLite and server drivers
            // report as different types still matches when both render the same.
            QVERIFY2(text(server[i]) == text(expected),
                     qPrintable(QStringLiteral("%1 column %2: server %3, file %4")
                                    .arg(what)
                                    .arg(i)
                                    .arg(text(server[i]), text(expected))));
        }
    }

private slots:
    // The target is reset before the connections are closed. Both names are closed even when a
    // slot opened only one of them or skipped early.
    void cleanup() {
        m_target.reset();
        closeDatabase(QStringLiteral("station"));
        closeDatabase(QStringLiteral("target"));
    }

    void copiesEveryTableRowByRowThroughTheIdMap() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        InstalledDatabase station;
        QVERIFY2(station.isValid(), qPrintable(station.error()));
        QSqlDatabase file = openDatabase(QStringLiteral("station"), station.databaseFile());
        StationRows rows;
        QCOMPARE(fillStation(file, &rows), QString());
        auto& target = makeTarget(QStringLiteral("target"));
        QVERIFY(target);
        const QHash<QString, qint64> before = serverCounts(target->db);

        // The file and the target's config, with an empty merge list (the third field, which the
        // merge test fills).
        const MigrationOutcome out = migrateToServer({station.databaseFile(), target->config, {}, {}});
        QVERIFY2(out.ok, qPrintable(out.error));
        // imbalance() is empty when the per-table counts in the outcome add up.
        QVERIFY2(out.counts.imbalance().isEmpty(), qPrintable(out.counts.imbalance()));

        // Built-ins and the Administrator keep their ids; everything else is new and follows the
        // server's own rows.
        QCOMPARE(out.ids.clients.value(1), qint64(1));
        QCOMPARE(out.ids.protocols.value(8), qint64(8));
        QCOMPARE(out.ids.protocols.value(104), qint64(104));
        QCOMPARE(out.ids.clients.size(), qsizetype(4));
        for (qint64 local : {rows.runner, rows.coach, rows.guest})
            QVERIFY(out.ids.clients.value(local) > 3);
        QVERIFY(out.ids.protocols.value(rows.designed) > 105);
        QCOMPARE(out.ids.batches.size(), qsizetype(2));
        // The target already holds a batch of its own, so file batch 1 cannot keep id 1.
        QVERIFY(out.ids.batches.value(1) > 1);
        QCOMPARE(out.ids.tests.size(), rows.tests.size());

        QSqlDatabase server = target->db;
        // clients and protocols (the copied ones) and batch rows.
        for (const QVariantList& row :
             rowsOf(file, QStringLiteral("select * from clients where client_UNID > 1"))) {
            const auto copy = rowsOf(server, QStringLiteral("select * from clients where client_UNID = ?"),
                                     {out.ids.clients.value(row[0].toLongLong())});
            QCOMPARE(copy.size(), 1);
            compareRow(row, copy.first(), QStringLiteral("client %1").arg(row[0].toLongLong()), {});
        }
        const auto designed =
            rowsOf(file, QStringLiteral("select * from protocols where protocol_UNID = ?"), {rows.designed});
        const auto designedCopy =
            rowsOf(server, QStringLiteral("select * from protocols where protocol_UNID = ?"),
                   {out.ids.protocols.value(rows.designed)});
        QCOMPARE(designedCopy.size(), 1);
        compareRow(designed.first(), designedCopy.first(), QStringLiteral("designed protocol"), {});
        // Lights: the designed protocol's steps in their order; the built-ins' are the server's own.
        const QString lightsOf =
            QStringLiteral("select * from lights where protocol_UNID = ? order by light_UNID");
        const auto lights = rowsOf(file, lightsOf, {rows.designed});
        const auto lightsCopy = rowsOf(server, lightsOf, {out.ids.protocols.value(rows.designed)});
        QCOMPARE(lightsCopy.size(), 3);
        for (int i = 0; i < lights.size(); ++i)
            compareRow(lights[i], lightsCopy[i], QStringLiteral("light %1").arg(i),
                       {{1, &out.ids.protocols}});
        // Batch rows are only checked for being present under their new ids.
        for (qint64 b : {1, 2})
            QCOMPARE(scalar(server, QStringLiteral("select count(*) from batch where batch_UNID = ?"),
                            {out.ids.batches.value(b)}),
                     qint64(1));
        // Tests with their batch, client, protocol and administrator, their steps in order, and
        // the station that ran them.
        for (const QVariantList& row :
             rowsOf(file, QStringLiteral("select * from tests order by test_UNID"))) {
            const qint64 local = row[0].toLongLong();
            const qint64 id = out.ids.tests.value(local);
            const auto copy = rowsOf(server, QStringLiteral("select * from tests where test_UNID = ?"), {id});
            QCOMPARE(copy.size(), 1);
            // Columns 1 to 3 of a test follow the batch, client and protocol maps, and column 29
            // follows the client map as well, for the administrator.
            compareRow(row, copy.first(), QStringLiteral("test %1").arg(local),
                       {{1, &out.ids.batches},
                        {2, &out.ids.clients},
                        {3, &out.ids.protocols},
                        {29, &out.ids.clients}});
            // Steps are ordered by their own id on both sides, so the i-th file step is compared
            // with the i-th server step.
            const QString stepsOf =
                QStringLiteral("select * from results where test_UNID = ? order by result_UNID");
            const auto steps = rowsOf(file, stepsOf, {local});
            const auto stepsCopy = rowsOf(server, stepsOf, {id});
            QCOMPARE(stepsCopy.size(), steps.size());
            for (int i = 0; i < steps.size(); ++i)
                compareRow(steps[i], stepsCopy[i], QStringLiteral("step %1 of test %2").arg(i).arg(local),
                           {{1, &out.ids.tests}});
            // Every copied test is recorded under the target's station name, "room-2", which is
            // the name given to m_databases.make.
            QCOMPARE(rowsOf(server,
                            QStringLiteral("select station_NAME from test_stations where test_UNID = ?"),
                            {id})
                         .value(0)
                         .value(0)
                         .toString(),
                     QStringLiteral("room-2"));
        }
        // The kept identity "kept-2" now points at the server id of the second file test.
        QCOMPARE(scalar(server, QStringLiteral("select test_UNID from kept_tests where kept_ID = 'kept-2'")),
                 out.ids.tests.value(rows.tests.value(1)));
        // The target had no touch board rows before, so the whole table must be exactly this one
        // row, under the third test's new id.
        QCOMPARE(
            rowsOf(server, QStringLiteral(
                               "select test_UNID, touch_DELAY_MS, touch_LAG_P99_MS from touch_board_tests")),
            (QList<QVariantList>{{out.ids.tests.value(rows.tests.value(2)), 35, 3.25}}));
        // The administrator of the first test is the coach, under the coach's new id.
        QCOMPARE(scalar(server, QStringLiteral("select test_SPARE_INT from tests where test_UNID = ?"),
                        {out.ids.tests.value(rows.tests.first())}),
                 out.ids.clients.value(rows.coach));
        // The reference row 900 exists only in the file and goes over with its own id and name.
        QCOMPARE(scalar(server, QStringLiteral("select count(*) from countries where country_ID = 900 and "
                                               "country_NAME = 'Atlantis'")),
                 qint64(1));
        // Tests keep the order they were run in.
        for (int i = 1; i < rows.tests.size(); ++i)
            QVERIFY(out.ids.tests.value(rows.tests[i]) > out.ids.tests.value(rows.tests[i - 1]));

        // The server gained exactly the copied rows; the counts say so per table.
        const QHash<QString, qint64> after = serverCounts(server);
        // Taken from the file (30 rows with fillStation's plans), so the expected gain follows the
        // fill.
        const qint64 steps = scalar(file, QStringLiteral("select count(*) from results"));
        // The expected gain per table for one run. Tables left out, such as objectives and
        // protocoltypes, must gain 0. There is one migrated_files row per run and one
        // migrated_tests row per test.
        const QHash<QString, qint64> gained{
            {"countries", 1},      {"clients", 3},        {"protocols", 1},   {"lights", 3},
            {"batch", 2},          {"tests", 5},          {"results", steps}, {"test_stations", 5},
            {"migrated_files", 1}, {"migrated_tests", 5}, {"kept_tests", 1},  {"touch_board_tests", 1}};
        for (const QString& table : AllTables)
            QVERIFY2(after.value(table) - before.value(table) == gained.value(table, 0), qPrintable(table));
        // The outcome's own before and after counts must show the same gains as the direct counts.
        for (const TableCount& count : out.counts.tables())
            QCOMPARE(count.serverAfter - count.serverBefore, gained.value(count.table, 0));
    }

    // A file that has been migrated once is refused on a second run, under its own path or as a
    // copy, and the server stays unchanged.
    void secondRunOfTheSameFileIsRefusedEvenFromACopy() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        InstalledDatabase station;
        QVERIFY(station.isValid());
        {
            StationRows rows;
            QCOMPARE(fillStation(openDatabase(QStringLiteral("station"), station.databaseFile()), &rows),
                     QString());
        }
        closeDatabase(QStringLiteral("station"));
        auto& target = makeTarget(QStringLiteral("target"));
        QVERIFY(target);
        const MigrationOutcome first = migrateToServer({station.databaseFile(), target->config, {}, {}});
        QVERIFY2(first.ok, qPrintable(first.error));
        const QHash<QString, qint64> migrated = serverCounts(target->db);

        // The copy is taken after the first run. Whatever that run recorded in the file goes with
        // it, and the refusal does not depend on the path.
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("copy.db"));
        QVERIFY(QFile::copy(station.databaseFile(), copy));
        for (const QString& path : {station.databaseFile(), copy}) {
            const MigrationOutcome again = migrateToServer({path, target->config, {}, {}});
            QVERIFY(!again.ok);
            QVERIFY(again.previous);
            // The refusal names the earlier migration: same file id and its 5 tests.
            QCOMPARE(again.previous->fileId, first.fileId);
            QCOMPARE(again.previous->tests, qint64(5));
            QVERIFY2(again.error.contains(QLatin1String("migrated to this server already")),
                     qPrintable(again.error));
            // Checked after each attempt, so neither refusal writes anything.
            QCOMPARE(serverCounts(target->db), migrated);
        }
    }

    // A copy of the file taken before its first migration has no identity, but its tests are
    // known by their content: the copy is refused, naming how many tests are there, when and
    // from where; with --only-new only its tests that are not there go in, joining the clients,
    // protocol and batch the server holds from the first migration.
    void aCopyTakenBeforeTheFirstMigrationIsRecognisedByItsTests() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        InstalledDatabase station;
        QVERIFY(station.isValid());
        StationRows rows;
        QCOMPARE(fillStation(openDatabase(QStringLiteral("station"), station.databaseFile()), &rows),
                 QString());
        closeDatabase(QStringLiteral("station"));
        QTemporaryDir elsewhere;
        // The backup is taken before the first migration, so it carries none of what that run
        // records.
        const QString backup = elsewhere.filePath(QStringLiteral("backup.db"));
        QVERIFY(QFile::copy(station.databaseFile(), backup));
        auto& target = makeTarget(QStringLiteral("target"));
        QVERIFY(target);
        const MigrationOutcome first = migrateToServer({station.databaseFile(), target->config, {}, {}});
        QVERIFY2(first.ok, qPrintable(first.error));
        const QHash<QString, qint64> migrated = serverCounts(target->db);

        const MigrationOutcome again = migrateToServer({backup, target->config, {}, {}});
        QVERIFY(!again.ok);
        // The backup has no record of a previous migration, so it is recognised only by its tests,
        // as testsAlreadyThere shows.
        QVERIFY(!again.previous); // a file of its own, as far as identities go
        QCOMPARE(again.testsAlreadyThere, qint64(5));
        // The message gives "5 of the file's 5 tests", the station the tests came from, and the
        // --only-new option.
        QVERIFY2(again.error.contains(QLatin1String("5 of the file's 5 tests are on this server already (5 "
                                                    "migrated on ")) &&
                     again.error.contains(QLatin1String("from station room-2)")) &&
                     again.error.contains(QLatin1String("--only-new")),
                 qPrintable(again.error));
        QCOMPARE(serverCounts(target->db), migrated);

        // The backup gains two tests: one for the runner in the first batch on the designed
        // protocol, one for a new client.
        qint64 newcomer = 0;
        {
            // The backup gets its own connection, "backup", which is removed after the block ends
            // its handle.
            QSqlDatabase file =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
            file.setDatabaseName(backup);
            QVERIFY(file.open());
            newcomer = addFullClient(file, QStringLiteral("Nia"), QStringLiteral("New"), 1, 0, 0);
            QVERIFY(newcomer);
            StoredTestRow t;
            // The first new test reuses the runner, the designed protocol and batch 1, all of
            // which the server holds from the first migration.
            t.batchId = 1;
            t.clientId = rows.runner;
            t.protocolId = rows.designed;
            t.creation = 1700009000;
            // Two steps per new test, so the server gains 4 results.
            t.steps = {{0, 1, 1, 280, 0}, {0, 1, 2, 290, 0}};
            QVERIFY(addStoredTest(file, t));
            // The second test has no batch row (0), the newcomer as client, and built-in protocol
            // 8.
            t.batchId = 0;
            t.clientId = newcomer;
            t.protocolId = 8;
            t.creation = 1700009100;
            QVERIFY(addStoredTest(file, t));
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backup"));
        MigrationRequest onlyNew{backup, target->config, {}, {}};
        // With onlyNew set, the five tests already on the server are skipped instead of refusing
        // the file.
        onlyNew.onlyNew = true;
        const MigrationOutcome added = migrateToServer(onlyNew);
        QVERIFY2(added.ok, qPrintable(added.error));
        QVERIFY2(added.counts.imbalance().isEmpty(), qPrintable(added.counts.imbalance()));
        QCOMPARE(added.testsAlreadyThere, qint64(5));
        const QHash<QString, qint64> after = serverCounts(target->db);
        // Only the newcomer and the two new tests with their four steps and stations go in. The
        // backup counts as a new migrated file.
        const QHash<QString, qint64> gained{{"clients", 1},        {"tests", 2},
                                            {"results", 4},        {"test_stations", 2},
                                            {"migrated_files", 1}, {"migrated_tests", 2}};
        for (const QString& table : AllTables)
            QVERIFY2(after.value(table) - migrated.value(table) == gained.value(table, 0),
                     qPrintable(QStringLiteral("%1: %2 -> %3")
                                    .arg(table)
                                    .arg(migrated.value(table))
                                    .arg(after.value(table))));
        // The runner's new test joins the runner, the protocol and the batch of the first migration.
        QCOMPARE(added.ids.clients.value(rows.runner), first.ids.clients.value(rows.runner));
        QCOMPARE(added.ids.protocols.value(rows.designed), first.ids.protocols.value(rows.designed));
        QCOMPARE(added.ids.batches.value(1), first.ids.batches.value(1));
        QCOMPARE(
            scalar(target->db,
                   QStringLiteral("select count(*) from tests where client_UNID = ? and protocol_UNID = ? "
                                  "and batch_UNID = ? and test_CREATION = 1700009000"),
                   {first.ids.clients.value(rows.runner), first.ids.protocols.value(rows.designed),
                    first.ids.batches.value(1)}),
            qint64(1));
        // The newcomer is the only client that is really copied.
        QVERIFY(added.ids.clients.value(newcomer) > 0);

        // Once more: nothing is new, nothing is copied.
        const MigrationOutcome nothing = migrateToServer(onlyNew);
        QVERIFY2(nothing.ok, qPrintable(nothing.error));
        // 7 = the original 5 plus the 2 tests added a moment ago. With nothing left to copy, the
        // counts stay as they were.
        QCOMPARE(nothing.testsAlreadyThere, qint64(7));
        QCOMPARE(serverCounts(target->db), after);
    }

    void aClientIsMergedOnlyWhereTheOperatorSaysSo() {
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        InstalledDatabase station;
        QVERIFY(station.isValid());
        StationRows rows;
        QCOMPARE(fillStation(openDatabase(QStringLiteral("station"), station.databaseFile()), &rows),
                 QString());
        closeDatabase(QStringLiteral("station"));
        auto& target = makeTarget(QStringLiteral("target"));
        QVERIFY(target);
        // Ann is client 2 on the target (see makeTargetOn); the coach's file id is 3.
        const qint64 serverCoach = 2; // "Ann Elsewhere", already on the server (the coach is 3 in the file)

        // A merge into a client the server does not have is refused before anything is copied.
        const MigrationOutcome refused =
            migrateToServer({station.databaseFile(), target->config, {{rows.coach, 999}}, {}});
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QLatin1String("the server has no client 999")),
                 qPrintable(refused.error));

        const qint64 clientsBefore = scalar(target->db, QStringLiteral("select count(*) from clients"));
        const MigrationOutcome out =
            migrateToServer({station.databaseFile(), target->config, {{rows.coach, serverCoach}}, {}});
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.ids.clients.value(rows.coach), serverCoach);
        // Only the runner and the guest are added; the coach becomes Ann.
        QCOMPARE(scalar(target->db, QStringLiteral("select count(*) from clients")), clientsBefore + 2);
        QCOMPARE(scalar(target->db,
                        QStringLiteral("select count(*) from clients where client_LASTNAME = 'Coach'")),
                 qint64(0));
        // Every test the coach administered now names the server's client.
        QCOMPARE(scalar(target->db, QStringLiteral("select count(*) from tests where test_SPARE_INT = ?"),
                        {serverCoach}),
                 qint64(3));
        // clients is the fourth entry of the outcome's table list. The file's 4 clients split into
        // 2 copied and 2 already on the server.
        const TableCount clients = out.counts.tables().at(3);
        QCOMPARE(clients.table, QStringLiteral("clients"));
        QCOMPARE(clients.inFile, qint64(4));
        QCOMPARE(clients.copied, qint64(2));
        QCOMPARE(clients.onServer, qint64(2));
    }

    // Each row gives a damage statement run on the filled file and a fragment the migration error
    // must contain.
    void aFailureMidwayLeavesTheServerAsItWas_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("said");
        // The last test holds a text where the server wants a number: refused after every other
        // table (and most steps) went in.
        QTest::newRow("value the server refuses")
            << "update tests set test_RT_AVE = 'fast' where test_UNID = (select max(test_UNID) from tests)"
            << "tests row 5 of the file";
        QTest::newRow("step of the last test refused")
            << "update results set result_TIME1 = 'n/a' where result_UNID = (select max(result_UNID) from "
               "results)"
            << "results row";
        // File client 77 does not exist, and the error suggests mapping it with --merge-client.
        QTest::newRow("test of a client the file lacks")
            << "update tests set client_UNID = 77 where test_UNID = 4"
            << "names client 77, which the file does not hold. Give --merge-client 77=SERVER_ID";
    }
    void aFailureMidwayLeavesTheServerAsItWas() {
        QFETCH(QString, damage);
        QFETCH(QString, said);
        KEZ_REQUIRE_BACKEND(m_databases, Backend::Server);
        InstalledDatabase station;
        QVERIFY(station.isValid());
        {
            QSqlDatabase file = openDatabase(QStringLiteral("station"), station.databaseFile());
            StationRows rows;
            QCOMPARE(fillStation(file, &rows), QString());
            // The damage runs on the file only, after it is filled and before the target exists.
            QCOMPARE(runSql(file, damage), QString());
        }
        closeDatabase(QStringLiteral("station"));
        auto& target = makeTarget(QStringLiteral("target"));
        QVERIFY(target);
        const QHash<QString, qint64> before = serverCounts(target->db);
        // The full test rows are kept as well as the counts, so a changed value on the server's
        // own test would show too.
        const auto testsBefore = rowsOf(target->db, QStringLiteral("select * from tests order by test_UNID"));

        const MigrationOutcome out = migrateToServer({station.databaseFile(), target->config, {}, {}});
        QVERIFY(!out.ok);
        QVERIFY2(out.error.contains(said), qPrintable(out.error));
        // On failure no test ids are reported as mapped.
        QVERIFY(out.ids.tests.isEmpty());
        // Same per-table counts as before the failed run, including tables the migration would
        // have created.
        QCOMPARE(serverCounts(target->db), before);
        QCOMPARE(rowsOf(target->db, QStringLiteral("select * from tests order by test_UNID")), testsBefore);
    }
};

KEZ_TEST_GUILESS_MAIN(TestServerMigration)
#include "test_server_migration.moc"
