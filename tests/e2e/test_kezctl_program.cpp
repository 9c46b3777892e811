// kezctl program and kezctl report end to end: a whole testing program headless in virtual
// time, its runs checked in the database, and the stored batch's report checked against what
// the program printed.

#include "kezctl_process.h"
#include "sqlite_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez::testing;

namespace {

// The name of this test's own connection to the shared station database, opened in initTestCase
// and removed in cleanupTestCase.
const QString Connection = QStringLiteral("e2e-program");

} // namespace

// Most tests work on KEZ_ROOT's database, which is shared through the whole test case. The
// save-failure and unusable-database tests copy it into temporary roots, and since slots run in
// declaration order, those copies already lack protocol 3.
class TestKezctlProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void programIsStoredAndReportedAsPrinted();
    void aProgramThatFailsLeavesNoEmptyBatch();
    void aRunWhoseSaveFailsIsKeptAndStoredLater_data();
    void aRunWhoseSaveFailsIsKeptAndStoredLater();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
    void aDatabaseThatCannotBeUsedIsNamedNeverReplaced_data();
    void aDatabaseThatCannotBeUsedIsNamedNeverReplaced();
};

void TestKezctlProgram::initTestCase() {
    // KEZ_ROOT is emptied and install-db recreates the station, so the ids used here start from a
    // fresh install.
    const QString root = qEnvironmentVariable("KEZ_ROOT");
    QVERIFY(!root.isEmpty());
    QDir(root).removeRecursively();
    QVERIFY(QDir().mkpath(root));
    const Outcome installed = kezctl({QStringLiteral("install-db")});
    QVERIFY2(installed.exitCode == 0, installed.err.constData());
    // One connection for the whole test case; kezctl runs as a separate process and writes to the
    // same file.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    db.setDatabaseName(root + QStringLiteral("/kez database/kez.db"));
    QVERIFY(db.open());
}

void TestKezctlProgram::cleanupTestCase() {
    // Closed first; database() returns a temporary handle, so no handle outlives removeDatabase.
    QSqlDatabase::database(Connection).close();
    QSqlDatabase::removeDatabase(Connection);
}

void TestKezctlProgram::programIsStoredAndReportedAsPrinted() {
    // --json makes the printed summary parseable, and virtual time with the athlete flags lets the
    // whole program run headless.
    const Outcome run = kezctl({"program", "--client", "1", "--lights", "10", "--rest", "1", "--athlete",
                                "rt=300,sd=30,seed=5", "--virtual-time", "--json"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject printed = QJsonDocument::fromJson(run.out).object();
    const int batch = printed.value("batch_id").toInt();
    QVERIFY(batch > 0);
    const QJsonArray totals = printed.value("proaction_totals").toArray();
    // Six proaction totals, matched below against six self-paced runs of protocol 1.
    QCOMPARE(totals.size(), 6);
    const QJsonArray blocks = printed.value("blocks").toArray();
    QVERIFY(!blocks.isEmpty());

    // Stored: six self-paced runs of protocol 1, then each block's runs of protocol 8 at its
    // interval, all with the batch id.
    QStringList expected;
    // A self-paced run is compared by its reaction time total, as "protocol type total", for
    // example "1 0 1834".
    for (const QJsonValue& total : totals)
        expected << QStringLiteral("1 0 %1").arg(total.toInt());
    for (const QJsonValue& value : blocks) {
        const QJsonObject block = value.toObject();
        // Each entry of a block's gohits array is one run of protocol 8, stored with the block's
        // interval.
        for (int i = 0; i < block.value("gohits").toArray().size(); ++i)
            expected << QStringLiteral("8 %1 -").arg(block.value("interval").toInt());
    }
    QSqlQuery query(QSqlDatabase::database(Connection));
    // The rows come in test_UNID order, so they must appear in the same order the program printed
    // them.
    QVERIFY(
        query.exec(QStringLiteral("select protocol_UNID, test_TYPE, test_INTERVAL, test_RT_TOTAL from tests "
                                  "where batch_UNID = %1 order by test_UNID")
                       .arg(batch)));
    QStringList stored;
    // Rows of type 0 are written with their total, like the proaction lines; any other type is
    // written with its interval, so a single list compares both kinds.
    while (query.next())
        stored << (query.value(1).toInt() == 0
                       ? QStringLiteral("%1 0 %2").arg(query.value(0).toInt()).arg(query.value(3).toInt())
                       : QStringLiteral("%1 %2 -").arg(query.value(0).toInt()).arg(query.value(2).toInt()));
    QCOMPARE(stored, expected);
    // tests_saved must equal the number of rows actually stored.
    QCOMPARE(printed.value("tests_saved").toInt(), int(expected.size()));

    // The report of the stored batch ends with the threshold the program found.
    const Outcome report = kezctl({"report", "--batch", QString::number(batch)});
    QVERIFY2(report.exitCode == 0, report.err.constData());
    // trimmed drops the final newline, so the last element is the last line and not an empty
    // string.
    const QStringList lines = QString::fromUtf8(report.out).trimmed().split('\n');
    QCOMPARE(lines.last(),
             QStringLiteral("Reaction time threshold:   %1 ms").arg(printed.value("threshold").toInt()));
    // One Attempt line for each stored run after the six self-paced ones.
    QCOMPARE(lines.filter("Attempt ").size(), stored.size() - 6);

    const Outcome csv = kezctl({"report", "--batch", QString::number(batch), "--csv"});
    // The CSV starts with its export line, and its fixed interval must equal the printed
    // start_interval; its lines end in CRLF.
    QVERIFY(csv.out.startsWith("Testing report exported from database using "));
    QVERIFY(csv.out.contains(QStringLiteral("TI Fixed set to (ms):, %1\r\n")
                                 .arg(printed.value("start_interval").toInt())
                                 .toUtf8()));
    // The CSV holds two more CRLF lines than the plain report has lines.
    QCOMPARE(csv.out.count("\r\n"), lines.size() + 2);
}

void TestKezctlProgram::aProgramThatFailsLeavesNoEmptyBatch() {
    // Without the 30-light proaction protocol the program fails at its first run.
    QSqlDatabase db = QSqlDatabase::database(Connection);
    QSqlQuery query(db);
    // The deletion stays in the shared file for the rest of the test case.
    QVERIFY(query.exec(QStringLiteral("delete from protocols where protocol_UNID = 3")));
    // Counts the rows of batch, or returns -1 when the query cannot be read, which would then fail
    // the comparison.
    auto batches = [&db] {
        QSqlQuery count(QStringLiteral("select count(*) from batch"), db);
        return count.next() ? count.value(0).toInt() : -1;
    };
    const int before = batches();
    const Outcome run = kezctl({"program", "--client", "1", "--lights", "30", "--virtual-time"});
    // Exit code 1; the message must name protocol 3 with a space on each side.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(" 3 "), run.err.constData()); // names the protocol
    // The failed program must leave no batch row behind.
    QCOMPARE(batches(), before);
}

// The database refuses every test from the program's first run, or from its third: the run
// that failed is kept in a file before the program says so, and goes in with store-unsaved.
// A program that stored no run leaves no batch, and its kept run names none.
void TestKezctlProgram::aRunWhoseSaveFailsIsKeptAndStoredLater_data() {
    QTest::addColumn<int>("storedBefore"); // the runs stored before the database refuses
    QTest::newRow("from the first run") << 0;
    // With 2, the trigger lets two tests in and refuses the third; with 0, it refuses the first.
    QTest::newRow("from the third run") << 2;
}

void TestKezctlProgram::aRunWhoseSaveFailsIsKeptAndStoredLater() {
    QFETCH(int, storedBefore);
    // A separate root for each row, so neither the trigger nor the kept file ever touches the
    // shared station.
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("kez database"))));
    const QString file = root.filePath(QStringLiteral("kez database/kez.db"));
    // A copy of the shared station, including what the earlier tests changed in it.
    QVERIFY(QFile::copy(qEnvironmentVariable("KEZ_ROOT") + QStringLiteral("/kez database/kez.db"), file));
    auto sql = [&file](const QString& statement) { return sqlOnFile(file, statement); };
    // Emptying tests makes the trigger's count start at 0, so storedBefore counts only this
    // program's runs.
    sql(QStringLiteral("delete from tests"));
    const int batchesBefore = sql(QStringLiteral("select count(*) from batch")).toInt();
    // The trigger aborts every insert once tests holds storedBefore rows. For example, with 2, the
    // inserts made at 0 and 1 rows go in, and the third fails with "disk quota reached".
    sql(QStringLiteral("create trigger refuse before insert on tests when (select count(*) from tests) >= %1 "
                       "begin select raise(abort, 'disk quota reached'); end")
            .arg(storedBefore));

    // A 60000 ms timeout, with this temporary root as the station.
    Outcome run = kezctl({"program", "--client", "1", "--lights", "10", "--rest", "1", "--athlete",
                          "rt=300,sd=30,seed=5", "--virtual-time"},
                         60000, root.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("a run could not be stored: disk quota reached") &&
                 run.err.contains("1 run(s) wait in ") && run.err.contains("kezctl store-unsaved"),
             run.err.constData());
    // The failed run waits as one JSON file in this folder, and that file's name must appear in
    // the message.
    const QDir kept(root.filePath(QStringLiteral("kez database/unsaved tests")));
    const QStringList files = kept.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(run.err.contains(files.first().toUtf8()), run.err.constData());
    QFile keptFile(kept.filePath(files.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    // The kept run's batch field, which the branches below require to be 0 or the batch of the
    // runs already stored.
    const int keptBatch = QJsonDocument::fromJson(keptFile.readAll()).object().value("batch").toInt();
    keptFile.close();
    const int batches = sql(QStringLiteral("select count(*) from batch")).toInt();
    // When nothing was stored, no batch row may be left behind.
    if (storedBefore == 0) {
        QVERIFY2(run.err.contains("no run was stored"), run.err.constData());
        QCOMPARE(batches, batchesBefore);
        QCOMPARE(keptBatch, 0);
    } else {
        // The program's batch is the newest one.
        const int batch = sql(QStringLiteral("select max(batch_UNID) from batch")).toInt();
        QVERIFY2(
            run.err.contains(QStringLiteral("batch %1 keeps the 2 runs stored so far").arg(batch).toUtf8()),
            run.err.constData());
        QCOMPARE(batches, batchesBefore + 1);
        QCOMPARE(keptBatch, batch);
    }

    // The trigger must be dropped first, or store-unsaved would be refused in the same way.
    sql(QStringLiteral("drop trigger refuse"));
    run = kezctl({"store-unsaved"}, 60000, root.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Once its run is stored, the kept file is gone from the folder.
    QCOMPARE(kept.entryList(QDir::Files).size(), 0);
    // The tests stored before the failure plus the kept one, all in keptBatch; in the first row
    // that is batch 0.
    QCOMPARE(sql(QStringLiteral("select count(*) from tests")).toInt(), storedBefore + 1);
    QCOMPARE(sql(QStringLiteral("select count(*) from tests where batch_UNID = %1").arg(keptBatch)).toInt(),
             storedBefore + 1);
}

void TestKezctlProgram::badArgumentsAreRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Exit code 2 for bad or missing arguments, and 1 for the rows that fail only once the
    // database is read.
    QTest::newRow("no client") << QStringList{"program", "--lights", "10"} << 2;
    QTest::newRow("15 lights") << QStringList{"program", "--client", "1", "--lights", "15"} << 2;
    QTest::newRow("rest too long") << QStringList{"program", "--client", "1", "--rest", "21"} << 2;
    QTest::newRow("scripted athlete")
        << QStringList{"program", "--client", "1", "--athlete", "script=1,2"} << 2;
    QTest::newRow("unknown client") << QStringList{"program", "--client", "999", "--virtual-time"} << 1;
    QTest::newRow("report without a batch") << QStringList{"report"} << 2;
    QTest::newRow("report of an empty batch") << QStringList{"report", "--batch", "999"} << 1;
}

void TestKezctlProgram::badArgumentsAreRefused() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Outcome outcome = kezctl(args);
    QCOMPARE(outcome.exitCode, exitCode);
    // Nothing on stdout, and stderr begins with "kezctl", the command name and a colon.
    QVERIFY(outcome.out.isEmpty());
    QVERIFY(outcome.err.startsWith("kezctl " + args.front().toUtf8() + ": "));
}

// A station's database that exists but cannot be used is never to be installed again (that
// wipes the station); a missing one is. A table that cannot be read is not "no such client".
void TestKezctlProgram::aDatabaseThatCannotBeUsedIsNamedNeverReplaced_data() {
    // fault chooses how the database is damaged, and says is text the error must contain.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("says");
    QTest::newRow("held locked by another program") << "locked"
                                                    << "in use by another program";
    QTest::newRow("not a database") << "garbage"
                                    << "restore it from a backup";
    QTest::newRow("clients cannot be read") << "drop table clients"
                                            << "no such table: clients";
    QTest::newRow("missing") << "missing"
                             << "install it with kezctl install-db";
}

void TestKezctlProgram::aDatabaseThatCannotBeUsedIsNamedNeverReplaced() {
    QFETCH(QString, fault);
    QFETCH(QString, says);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("kez database"))));
    const QString file = root.filePath(QStringLiteral("kez database/kez.db"));
    // The missing row copies nothing, so kez.db does not exist.
    if (fault != QLatin1String("missing"))
        QVERIFY(QFile::copy(qEnvironmentVariable("KEZ_ROOT") + QStringLiteral("/kez database/kez.db"), file));
    if (fault == QLatin1String("garbage")) {
        // QFile's WriteOnly truncates, so the file becomes 8192 bytes of 'x' and nothing else.
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    {
        // Another program's connection: it holds the lock while both commands run.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        QSqlQuery statement(other);
        // "locked" opens an exclusive transaction that stays open through both commands; a "drop"
        // fault runs its statement, removing the clients table and leaving the rest of the file in
        // place.
        if (fault == QLatin1String("locked") || fault.startsWith(QLatin1String("drop"))) {
            QVERIFY(other.open());
            const QString sql = fault == QLatin1String("locked") ? QStringLiteral("begin exclusive") : fault;
            QVERIFY2(statement.exec(sql), qPrintable(statement.lastError().text()));
        }
        // Both run and program are checked against every fault.
        const QList<QStringList> commands = {
            {"run", "--protocol", "1", "--client", "1", "--virtual-time", "--athlete", "script=300"},
            {"program", "--client", "1", "--lights", "10", "--rest", "1", "--athlete", "rt=300,sd=30,seed=5",
             "--virtual-time"}};
        for (const QStringList& command : commands) {
            const Outcome outcome = kezctl(command, 60000, root.path());
            const QString err = QString::fromUtf8(outcome.err);
            // Any failing exit code, with the row's text in stderr.
            QVERIFY2(outcome.exitCode > 0 && err.contains(says), qPrintable(command.first() + ": " + err));
            // Only a missing database may point to install-db, because installing over an existing
            // one wipes the station.
            QVERIFY2(fault == QLatin1String("missing") || !err.contains(QLatin1String("install-db")),
                     qPrintable(err));
            // A database that cannot be used must not be reported as a missing client.
            QVERIFY2(!err.contains(QLatin1String("there is no client")), qPrintable(err));
        }
        // The statement is finished and the connection closed, which ends the exclusive
        // transaction before the connection is removed.
        statement.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

KEZ_TEST_GUILESS_MAIN(TestKezctlProgram)
#include "test_kezctl_program.moc"
