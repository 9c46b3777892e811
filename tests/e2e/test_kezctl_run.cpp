// kezctl run end to end: headless tests on the virtual panel with a scripted or drawn athlete,
// the printed rows checked against the rows stored in the database.

#include "file_size_limit.h"
#include "kezctl_process.h"
#include "settings/root_folder.h"
#include "sqlite_file.h"
#include "test_main.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez::testing;

namespace {

// Name of the connection initTestCase opens on the installed database under KEZ_ROOT; scalar and
// checkStoredRows read through it and cleanupTestCase removes it, so every slot without a root of
// its own checks the same database that kezctl writes to.
const QString Connection = QStringLiteral("e2e");

// A root folder of its own holding a copy of the installed database.
bool copyInstalledDatabase(const QTemporaryDir& root) {
    // Lays out "kez database/kez.db" inside the temporary root, the layout initTestCase uses under
    // KEZ_ROOT, so kezctl given that root finds a database there; the result is false if either
    // the folder or the copy fails.
    return QDir().mkpath(root.filePath(QStringLiteral("kez database"))) &&
           QFile::copy(qEnvironmentVariable("KEZ_ROOT") + QStringLiteral("/kez database/kez.db"),
                       root.filePath(QStringLiteral("kez database/kez.db")));
}

// Ten scripted strikes of 300 ms for the ten steps of protocol 1 on virtual time, so the run
// itself is settled and only the root's database and disk decide the outcome; ten times 300 gives
// the 3000 ms RT total checked when such a test is stored later.
const QStringList ScriptedRun = {
    "run", "--protocol",     "1",         "--client",
    "1",   "--virtual-time", "--athlete", "script=300,300,300,300,300,300,300,300,300,300"};

// First column of the first row, or an invalid QVariant when the statement fails or returns no
// row; its toInt() is then 0, so a failed query shows up as a mismatch in the QCOMPARE that uses
// it.
QVariant scalar(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(Connection));
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

} // namespace

// The slots share the KEZ_ROOT database that initTestCase installs, so tests that count rows in
// tests read the count before and after rather than expecting fixed totals.
class TestKezctlRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scriptedRunIsStoredAsPrinted();
    void drawnGoNoGoRunIsStoredAsPrinted();
    void selfPacedRunWithWrongStrikesEnds();
    void overridesAndNoSave();
    void realTimersRunTheSameTest();
    // Each _data slot feeds the slot declared after it one row at a time through QFETCH.
    void badArgumentsGiveOneLine_data();
    void badArgumentsGiveOneLine();
    void databaseFaultsNameTheirCause_data();
    void databaseFaultsNameTheirCause();
    void anUnstoredTestIsKeptAndStoredLater();
    void testsOfEveryModeAreKeptAndStoredLater();
    void aFullDiskFailsTheCommandAndKeepsTheEarlierFile_data();
    void aFullDiskFailsTheCommandAndKeepsTheEarlierFile();
    void aTestThatCannotBeKeptIsSaidToBeLost();

private:
    // Checks the stored results rows against the printed rows; returns the test id.
    int checkStoredRows(const QJsonObject& printed);
};

// The root folder comes from KEZ_ROOT, the same variable the other slots read to find the
// installed database to copy.
void TestKezctlRun::initTestCase() {
    const QString root = qEnvironmentVariable("KEZ_ROOT");
    QVERIFY(!root.isEmpty());
    // Wiping the root first means install-db always builds a fresh database, so the client 1 and
    // protocol 1 the slots run against are the installed ones.
    QDir(root).removeRecursively();
    QVERIFY(QDir().mkpath(root));
    const Outcome installed = kezctl({QStringLiteral("install-db")});
    QVERIFY2(installed.exitCode == 0, installed.err.constData());
    // Opened only after install-db has written the file, on the path "kez database/kez.db" below
    // the root.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    db.setDatabaseName(root + QStringLiteral("/kez database/kez.db"));
    QVERIFY(db.open());
}

// The connection is closed before it is removed so no open handle remains when Qt drops it.
void TestKezctlRun::cleanupTestCase() {
    QSqlDatabase::database(Connection).close();
    QSqlDatabase::removeDatabase(Connection);
}

// Pairs the results rows of the test, in the order they were inserted (result_UNID), with the
// printed rows at the same index and returns the printed test_id.
int TestKezctlRun::checkStoredRows(const QJsonObject& printed) {
    const int testId = printed.value(QStringLiteral("test_id")).toInt();
    const QJsonArray rows = printed.value(QStringLiteral("rows")).toArray();
    QSqlQuery query(QSqlDatabase::database(Connection));
    query.exec(
        QStringLiteral("select result_AUX, result_Q, result_L, result_TIME1, result_TIME2 from results "
                       "where test_UNID = %1 order by result_UNID")
            .arg(testId));
    // index counts stored rows so that the check after the loop catches a stored row count that
    // differs from the printed one.
    int index = 0;
    while (query.next()) {
        const QJsonObject row = rows.at(index++).toObject();
        // The printed light label is rebuilt from the stored columns: "N" when result_AUX is
        // non-zero, then Q and L, so AUX 1, Q 2, L 3 gives "N2,3" and AUX 0, Q 1, L 1 gives "1,1".
        const QString light = (query.value(0).toInt() ? QStringLiteral("N") : QString()) +
                              query.value(1).toString() + QLatin1Char(',') + query.value(2).toString();
        // QCOMPARE and QVERIFY end in a bare return, which cannot compile in a function returning
        // int; inside the lambda they return from the lambda only, so a mismatch records a failure
        // and the loop goes on to the next row.
        [&] {
            QCOMPARE(light, row.value(QStringLiteral("light")).toString());
            // Numbers, or null for an empty cell (stored as 0).
            const QJsonValue col2 = row.value(QStringLiteral("col2"));
            const QJsonValue col3 = row.value(QStringLiteral("col3"));
            QVERIFY(col2.isDouble() || col2.isNull());
            QVERIFY(col3.isDouble() || col3.isNull());
            // col2 is checked against result_TIME1 and col3 against result_TIME2; a null cell's
            // toInt() is 0, matching the 0 stored for an empty cell.
            QCOMPARE(query.value(3).toInt(), col2.toInt());
            QCOMPARE(query.value(4).toInt(), col3.toInt());
        }();
    }
    // Same lambda wrapping: more printed rows than stored ones, or the reverse, fails here.
    [&] { QCOMPARE(index, static_cast<int>(rows.size())); }();
    return testId;
}

void TestKezctlRun::scriptedRunIsStoredAsPrinted() {
    // The comment mixes an apostrophe, double quotes, a percent sign and a non-ASCII dash so the
    // stored text checks that kezctl carries quoting and UTF-8 through to the database unchanged.
    const QString comment = QStringLiteral("O'Brien at 100% – \"fresh\"");
    const Outcome run =
        kezctl({"run", "--protocol", "1", "--client", "1", "--virtual-time", "--json", "--athlete",
                "script=600,500,800,400,400,400,400,400,400,400", "--comment", comment});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject printed = QJsonDocument::fromJson(run.out).object();
    const QJsonArray rows = printed.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 10);
    // The run's own layout, named, with the grid's column headings for its times.
    QCOMPARE(printed.value(QStringLiteral("format")).toString(), QStringLiteral("kez-run/1"));
    const QJsonObject headings = printed.value(QStringLiteral("headings")).toObject();
    QCOMPARE(headings.value(QStringLiteral("col2")).toString(), QStringLiteral("R-Time"));
    QCOMPARE(headings.value(QStringLiteral("col3")).toString(), QStringLiteral("D-Time"));
    QCOMPARE(rows.at(0).toObject().value(QStringLiteral("col2")).toInt(-1), 600);
    // R-Time adds up the run: the third row is 600 + 500 + 800 = 1900, while D-Time and true_ms
    // hold that step's own 800.
    QCOMPARE(rows.at(2).toObject().value(QStringLiteral("col2")).toInt(-1), 1900);
    QCOMPARE(rows.at(2).toObject().value(QStringLiteral("col3")).toInt(-1), 800);
    QCOMPARE(rows.at(2).toObject().value(QStringLiteral("true_ms")).toInt(), 800);
    const QJsonObject summary = printed.value(QStringLiteral("summary")).toObject();
    // From the script: min 400, max 800, total 600 + 500 + 800 + 7 × 400 = 4700, and no "-" entry,
    // so every go light is a hit and gohits is 100.
    QCOMPARE(summary.value(QStringLiteral("min")).toInt(), 400);
    QCOMPARE(summary.value(QStringLiteral("max")).toInt(), 800);
    QCOMPARE(summary.value(QStringLiteral("total")).toInt(), 4700);
    QCOMPARE(summary.value(QStringLiteral("gohits")).toDouble(), 100.0);

    const int testId = checkStoredRows(printed);
    QVERIFY(testId > 0);
    // One where clause appended to each select below, so all of them read the same stored test.
    const QString where = QStringLiteral(" from tests where test_UNID = %1").arg(testId);
    QCOMPARE(scalar(QStringLiteral("select test_COMMENT") + where).toString(), comment);
    QCOMPARE(scalar(QStringLiteral("select client_UNID") + where).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("select protocol_UNID") + where).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("select test_TYPE") + where).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("select test_LIGHT_COUNT") + where).toInt(), 10);
    QCOMPARE(scalar(QStringLiteral("select test_RT_TOTAL") + where).toInt(), 4700);
    // 0 because no option overrides the protocol; overridesAndNoSave expects 1 once it passes
    // overrides.
    QCOMPARE(scalar(QStringLiteral("select test_PROTOCOL_MOD") + where).toInt(), 0);
    // The administrator id 1 comes from the settings, as the run passes no --admin.
    QCOMPARE(scalar(QStringLiteral("select test_SPARE_INT") + where).toInt(),
             1); // administrator from settings
}

// The seed fixes the drawn athlete, which is what lets the exact count of six rows with result_AUX
// = 1 among the twenty be checked.
void TestKezctlRun::drawnGoNoGoRunIsStoredAsPrinted() {
    const Outcome run = kezctl({"run", "--protocol", "39", "--client", "1", "--virtual-time", "--json",
                                "--athlete", "rt=320,sd=40,miss=0.1,nogo=0.5,seed=7", "--scan", "5"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject printed = QJsonDocument::fromJson(run.out).object();
    const int testId = checkStoredRows(printed);
    const QJsonArray rows = printed.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 20);
    QCOMPARE(scalar(QStringLiteral("select count(*) from results where result_AUX = 1 and test_UNID = %1")
                        .arg(testId))
                 .toInt(),
             6);
    // Every recorded strike lies within one poll period after the athlete's own time.
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue truth = row.value(QStringLiteral("true_ms"));
        const int recorded = row.value(QStringLiteral("col2")).toInt(0);
        // A null true_ms means the athlete did not strike that light, so nothing may be recorded
        // for it.
        if (truth.isNull()) {
            QCOMPARE(recorded, 0);
            continue;
        }
        // The tolerance of 5 ms matches --scan 5: for a true time of 320 the recorded value must
        // lie in 320..325.
        QVERIFY2(recorded >= truth.toInt() && recorded <= truth.toInt() + 5,
                 qPrintable(QStringLiteral("%1 recorded for %2").arg(recorded).arg(truth.toInt())));
    }
    const QJsonObject summary = printed.value(QStringLiteral("summary")).toObject();
    // The hit percentages in the tests row must equal what the run printed, both for go and for
    // no-go lights.
    QCOMPARE(scalar(QStringLiteral("select test_RT_GOHITS from tests where test_UNID = %1").arg(testId))
                 .toDouble(),
             summary.value(QStringLiteral("gohits")).toDouble());
    QCOMPARE(scalar(QStringLiteral("select test_RT_NOGOHITS from tests where test_UNID = %1").arg(testId))
                 .toDouble(),
             summary.value(QStringLiteral("nogohits")).toDouble());
}

// An athlete who sometimes strikes another light first still finishes a self-paced test: it
// strikes the lit light once it sees it still waiting, and every step gets its time.
void TestKezctlRun::selfPacedRunWithWrongStrikesEnds() {
    // --no-save keeps this run out of the shared database; the check is only that all ten steps
    // end with a positive col3.
    const Outcome run = kezctl({"run", "--protocol", "1", "--client", "1", "--virtual-time", "--json",
                                "--no-save", "--athlete", "rt=350,sd=60,wrong=0.1,seed=101"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonArray rows = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 10);
    for (const QJsonValue& row : rows)
        QVERIFY(row.toObject().value(QStringLiteral("col3")).toInt() > 0);
}

void TestKezctlRun::overridesAndNoSave() {
    // Count of tests before the run, so the unchanged count after it shows --no-save stored
    // nothing whatever earlier slots added.
    const int testsBefore = scalar(QStringLiteral("select count(*) from tests")).toInt();
    Outcome run =
        kezctl({"run", "--protocol", "8", "--client", "1", "--virtual-time", "--json", "--no-save", "--mode",
                "2", "--random-min", "400", "--random-max", "500", "--athlete", "rt=250,sd=0"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QJsonObject printed = QJsonDocument::fromJson(run.out).object();
    QVERIFY(printed.value(QStringLiteral("test_id")).isNull());
    QCOMPARE(scalar(QStringLiteral("select count(*) from tests")).toInt(), testsBefore);
    // With mode 2 and the random interval set to 400..500, col2 holds the drawn interval, a
    // multiple of 10 in that range, and col3 the athlete's reaction, always 250 as sd is 0.
    for (const QJsonValue& value : printed.value(QStringLiteral("rows")).toArray()) {
        const int oTime = value.toObject().value(QStringLiteral("col2")).toInt(-1);
        QVERIFY(oTime >= 400 && oTime <= 500 && oTime % 10 == 0);
        QCOMPARE(value.toObject().value(QStringLiteral("col3")).toInt(-1), 250);
    }

    // Overrides mark the stored test as a modified protocol.
    run =
        kezctl({"run", "--protocol", "8", "--client", "1", "--virtual-time", "--json", "--interval", "600",
                "--intensity", "5", "--go-colour", "2", "--athlete", "script=200,-,200,-,200,-,200,-,200,-"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    printed = QJsonDocument::fromJson(run.out).object();
    const int testId = checkStoredRows(printed);
    const QString where = QStringLiteral(" from tests where test_UNID = %1").arg(testId);
    QCOMPARE(scalar(QStringLiteral("select test_PROTOCOL_MOD") + where).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("select test_INTERVAL") + where).toInt(), 600);
    QCOMPARE(scalar(QStringLiteral("select test_INTENSITY") + where).toInt(), 5);
    QCOMPARE(scalar(QStringLiteral("select test_GO_COLOUR") + where).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("select test_RT_GOHITS") + where).toDouble(), 50.0);
}

void TestKezctlRun::realTimersRunTheSameTest() {
    // Without --virtual-time the run waits on real timers, so the recorded time can only be later
    // than the script's 120 ms, never earlier, and no upper bound is checked.
    const Outcome run = kezctl({"run", "--protocol", "8", "--client", "1", "--json", "--interval", "200",
                                "--athlete", "script=120,120,-,120,120,120,120,120,120,120"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject printed = QJsonDocument::fromJson(run.out).object();
    checkStoredRows(printed);
    const QJsonArray rows = printed.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 10);
    // The third script entry is "-", so that step records 0.
    QCOMPARE(rows.at(2).toObject().value(QStringLiteral("col2")).toInt(-1), 0);
    QVERIFY(rows.at(0).toObject().value(QStringLiteral("col2")).toInt(-1) >= 120);
}

void TestKezctlRun::badArgumentsGiveOneLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mentions");
    // Each row pairs arguments kezctl must refuse with text its one line of error must contain.
    QTest::newRow("no client") << QStringList{"run", "--protocol", "1"} << "--client";
    QTest::newRow("unknown option") << QStringList{"run", "--protocol", "1", "--client", "1", "--fast"}
                                    << "--fast";
    QTest::newRow("mode out of range")
        << QStringList{"run", "--protocol", "1", "--client", "1", "--mode", "8"} << "--mode";
    QTest::newRow("bad athlete") << QStringList{"run", "--protocol", "1",      "--client",
                                                "1",   "--athlete",  "rt=fast"}
                                 << "rt=fast";
    QTest::newRow("bad script") << QStringList{"run", "--protocol", "1",         "--client",
                                               "1",   "--athlete",  "script=1,x"}
                                << "script";
    QTest::newRow("missing protocol")
        << QStringList{"run", "--protocol", "9999", "--client", "1", "--virtual-time"} << "9999";
    QTest::newRow("missing client") << QStringList{"run",      "--protocol", "1",
                                                   "--client", "9999",       "--virtual-time"}
                                    << "9999";
    // Protocol 75 belongs to the 32-light landscape panel, so running it on the default 80-light
    // panel is refused; the next row is the reverse case.
    QTest::newRow("landscape protocol on the 80-light panel")
        << QStringList{"run", "--protocol", "75", "--client", "1", "--virtual-time"} << "landscape 32-light";
    QTest::newRow("80-light protocol on a 32-light panel")
        << QStringList{"run", "--protocol", "1", "--client", "1", "--panel", "32", "--virtual-time"}
        << "not for the landscape 32-light panel";
    QTest::newRow("administrator without a client row")
        << QStringList{"run", "--protocol", "1", "--client", "1", "--admin", "9999", "--virtual-time"}
        << "no client with id 9999 to be the administrator";
    // Non-finite, overflowing, negative and fractional values for athlete parameters are each
    // refused, and the error quotes the parameter as given.
    for (const char* athlete : {"rt=nan", "sd=inf", "rt=1e300", "rt=-inf", "miss=nan", "seed=-1",
                                "seed=99999999999999999999999", "seed=1.5"})
        QTest::newRow(athlete) << QStringList{"run", "--protocol", "1", "--client", "1", "--athlete", athlete}
                               << athlete;
    // The most negative 64-bit integer as an adjacency value must be refused with a message naming
    // --adjacency.
    QTest::newRow("adjacency of the most negative integer")
        << QStringList{"run", "--protocol", "1", "--client", "1", "--adjacency", "-9223372036854775808,0"}
        << "--adjacency";
    QTest::newRow("a light paired with itself")
        << QStringList{"run",    "--protocol", "1",           "--client", "1",
                       "--mode", "3",          "--adjacency", "0,0",      "--virtual-time"}
        << "--adjacency 0,0";
}

void TestKezctlRun::badArgumentsGiveOneLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, mentions);
    // Counted before the run so a refused command can be shown to have stored nothing.
    const int testsBefore = scalar(QStringLiteral("select count(*) from tests")).toInt();
    const Outcome run = kezctl(args);
    QVERIFY(run.exitCode > 0);
    // Trimmed so a trailing newline does not count; any newline left means more than one line of
    // error.
    const QString err = QString::fromUtf8(run.err).trimmed();
    QVERIFY2(!err.contains(QLatin1Char('\n')), qPrintable(err));
    QVERIFY2(err.contains(mentions), qPrintable(err));
    // A refused command prints nothing on standard output.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(scalar(QStringLiteral("select count(*) from tests")).toInt(), testsBefore);
}

// A database with a fault, in a root of its own: kezctl names SQLite's cause, once, in one line,
// exits non-zero and stores nothing.
void TestKezctlRun::databaseFaultsNameTheirCause_data() {
    QTest::addColumn<QString>("fault"); // a statement to run, or "garbage" for a file that is no database
    QTest::addColumn<QString>("cause");
    QTest::newRow("no lights table") << "drop table lights"
                                     << "no such table: lights";
    QTest::newRow("no protocols table") << "drop table protocols"
                                        << "no such table: protocols";
    QTest::newRow("no clients table") << "drop table clients"
                                      << "no such table: clients";
    QTest::newRow("not a database") << "garbage"
                                    << "file is not a database";
    // The trigger makes every insert into tests abort with its own message, which kezctl must pass
    // on after saying the test was not stored.
    QTest::newRow("tests cannot be stored")
        << "create trigger refuse before insert on tests begin select raise(abort, 'disk quota reached'); end"
        << "the test was NOT stored: disk quota reached";
}

void TestKezctlRun::databaseFaultsNameTheirCause() {
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    // Each row damages its own copy in a temporary root, so the shared database stays whole for
    // the other rows and slots.
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("kez database"))));
    const QString file = root.filePath(QStringLiteral("kez database/kez.db"));
    QVERIFY(QFile::copy(qEnvironmentVariable("KEZ_ROOT") + QStringLiteral("/kez database/kez.db"), file));
    // Writing 8192 bytes of 'x' over the file leaves no SQLite header, which SQLite reports as
    // "file is not a database".
    if (fault == QLatin1String("garbage")) {
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fault"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY2(query.exec(fault), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fault"));
    }
    const Outcome run = kezctl({"run", "--protocol", "1", "--client", "1", "--virtual-time", "--athlete",
                                "script=300,300,300,300,300,300,300,300,300,300"},
                               60000, root.path());
    QVERIFY(run.exitCode > 0);
    const QString err = QString::fromUtf8(run.err).trimmed();
    // count == 1 requires the cause once, not repeated by each layer the error passes through.
    QVERIFY2(err.count(cause) == 1 && !err.contains(QLatin1Char('\n')), qPrintable(err));
    QVERIFY(run.out.isEmpty());
}

void TestKezctlRun::anUnstoredTestIsKeptAndStoredLater() {
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("kez database"))));
    const QString file = root.filePath(QStringLiteral("kez database/kez.db"));
    QVERIFY(QFile::copy(qEnvironmentVariable("KEZ_ROOT") + QStringLiteral("/kez database/kez.db"), file));
    auto sql = [&file](const QString& statement) { return sqlOnFile(file, statement); };
    // The trigger lets the run finish but refuses the insert into tests, so kezctl has to keep the
    // test in a file instead.
    sql(QStringLiteral("create trigger refuse before insert on tests begin select raise(abort, 'read-only "
                       "for now'); end"));
    // before and after bracket the run in whole seconds since the epoch for the check on "ended"
    // below.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    Outcome run = kezctl({"run", "--protocol", "1", "--client", "1", "--virtual-time", "--comment", "kept",
                          "--athlete", "script=300,300,300,300,300,300,300,300,300,300"},
                         60000, root.path());
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY(run.exitCode > 0);
    // The error must point the user to store-unsaved for storing the kept test later.
    QVERIFY2(run.err.contains("store-unsaved"), run.err.constData());
    const QDir kept(root.filePath(QStringLiteral("kez database/unsaved tests")));
    const QStringList files = kept.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // The file keeps the time the test ended: within the run, and before the three retries a
    // second apart (whole seconds, so only "earlier than the command's return" is certain).
    QFile keptFile(kept.filePath(files.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    const qint64 ended =
        static_cast<qint64>(QJsonDocument::fromJson(keptFile.readAll()).object().value("ended").toDouble());
    keptFile.close();
    // "ended" is stored in local time, so the bracket is shifted by the UTC offset: at UTC+1 the
    // offset is 3600 and ended must lie within before + 3600 − 1 .. after + 3600; the −1 allows
    // for whole-second rounding.
    const qint64 offset = QDateTime::currentDateTime().offsetFromUtc(); // stored times are local
    QVERIFY2(
        ended >= before + offset - 1 && ended < after + offset,
        qPrintable(QStringLiteral("%1 not in %2..%3").arg(ended).arg(before + offset).arg(after + offset)));

    // Later, with the database taking tests again. Files that cannot be stored sort ahead of the
    // kept test: each is named with its reason and left where it is, and the test behind them is
    // stored all the same (test_kezctl_store_unsaved holds the table of refused files).
    sql(QStringLiteral("drop trigger refuse"));
    // The kept bytes are read again both to build the broken copies below and to write the file
    // back for the later phases.
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    const QByteArray keptBytes = keptFile.readAll();
    keptFile.close();
    const QJsonObject good = QJsonDocument::fromJson(keptBytes).object();
    // The kept file carries a kept_id that identifies the test.
    QVERIFY(!good.value("kept_id").toString().isEmpty());
    // One broken kept file: its name, the key to change (null for a file that is not JSON at all),
    // the new value, and the text its reason must contain.
    struct Bad {
        const char* name;
        const char* key;
        QJsonValue value;
        const char* reason;
    };
    const Bad bad[] = {
        {"test-0-unreadable.json", nullptr, {}, ""}, // Qt's reason for the broken JSON
        {"test-0-client.json", "client", "999", "there is no client with id 999"},
    };
    for (const Bad& b : bad) {
        QFile file(kept.filePath(QLatin1String(b.name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QJsonObject changed = good;
        if (b.key)
            changed[QLatin1String(b.key)] = b.value;
        // With no key the file is cut-off JSON; otherwise it is the good test with one field
        // changed, here a client id 999.
        file.write(b.key ? QJsonDocument(changed).toJson() : QByteArray("{ not a kept test"));
    }
    const int testsBefore = sql(QStringLiteral("select count(*) from tests")).toInt();
    run = kezctl({"store-unsaved"}, 60000, root.path());
    // Exit code 1 because two files are left in place, even though the good test is stored.
    QCOMPARE(run.exitCode, 1);
    for (const Bad& b : bad) {
        // For example "test-0-client.json is left alone: … there is no client with id 999"; an
        // empty reason matches any text after the colon.
        const QRegularExpression line(QStringLiteral("%1 is left alone: [^\n]*%2")
                                          .arg(QRegularExpression::escape(QLatin1String(b.name)),
                                               QRegularExpression::escape(QLatin1String(b.reason))));
        QVERIFY2(line.match(QString::fromUtf8(run.err)).hasMatch(),
                 qPrintable(QString::fromUtf8(b.name) + QLatin1Char('\n') + QString::fromUtf8(run.err)));
        QVERIFY2(kept.exists(QLatin1String(b.name)), b.name);
    }
    QVERIFY2(run.err.contains("2 kept file(s) were left alone"), run.err.constData());
    // Captures the id the good test was stored as, used below to check its row and the second
    // run's message.
    const QRegularExpressionMatch stored =
        QRegularExpression(QStringLiteral("Stored test-\\d+-\\w+\\.json as test (\\d+)")).match(run.out);
    QVERIFY2(stored.hasMatch(), run.out.constData());
    const QString where = QStringLiteral(" from tests where test_UNID = ") + stored.captured(1);
    const int testsAfter = sql(QStringLiteral("select count(*) from tests")).toInt();
    QCOMPARE(testsAfter, testsBefore + 1);
    // Once stored, the kept file is removed.
    QVERIFY(!keptFile.exists());
    QCOMPARE(sql(QStringLiteral("select test_COMMENT") + where).toString(), QStringLiteral("kept"));
    QCOMPARE(sql(QStringLiteral("select test_RT_TOTAL") + where).toInt(), 3000);
    // test_CREATION equals the time the test ended, not the time store-unsaved ran.
    QCOMPARE(sql(QStringLiteral("select test_CREATION") + where).toLongLong(), ended);
    QCOMPARE(
        sql(QStringLiteral("select count(*) from results where test_UNID = ") + stored.captured(1)).toInt(),
        10);
    // The broken files are removed so the folder counts of zero in the next phases hold.
    for (const Bad& b : bad)
        QVERIFY(QFile::remove(kept.filePath(QLatin1String(b.name))));

    // Killed between its commit and the removal of the file: the file is back. The next run
    // finds its test stored, removes it and stores nothing.
    QVERIFY(keptFile.open(QIODevice::WriteOnly));
    keptFile.write(keptBytes);
    keptFile.close();
    run = kezctl({"store-unsaved"}, 60000, root.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.out.contains(QByteArray("was stored already as test ") + stored.captured(1).toLatin1()),
             run.out.constData());
    QCOMPARE(sql(QStringLiteral("select count(*) from tests")).toInt(), testsAfter); // nothing twice
    QCOMPARE(kept.entryList(QDir::Files).size(), 0);
    QCOMPARE(run.err, QByteArray()); // no terminal: no count on stderr

    // Watched at a terminal: the kept tests are counted on stderr up to the total, and the
    // standard output says what it says without one.
    for (const QString& name : {keptFile.fileName(), kept.filePath(QStringLiteral("test-9-copy.json"))}) {
        QFile copy(name);
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(keptBytes) == keptBytes.size());
    }
    run = kezctlOnTerminal({"store-unsaved"}, 60000, root.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.out.count(QByteArray("was stored already as test ") + stored.captured(1).toLatin1() +
                           "; its file is removed\n"),
             2);
    // \r returns to the start of the line and \x1b[K clears to its end, so the count is rewritten
    // in place; the last state shows "2 of 2".
    QVERIFY2(run.err.contains("\rStoring kept tests: 2 of 2\x1b[K"), run.err.constData());
    QCOMPARE(kept.entryList(QDir::Files).size(), 0);
}

// What kezctl run keeps is what store-unsaved takes: a test of every mode, with misses and
// struck no-go lights, on both panels, kept while the database refuses tests, and stored whole
// once it takes them again (every file passes the kept-test check).
void TestKezctlRun::testsOfEveryModeAreKeptAndStoredLater() {
    QTemporaryDir root;
    QVERIFY(copyInstalledDatabase(root));
    const QString file = root.filePath(QStringLiteral("kez database/kez.db"));
    auto sql = [&file](const QString& statement) { return sqlOnFile(file, statement); };
    sql(QStringLiteral(
        "create trigger refuse before insert on tests begin select raise(abort, 'not now'); end"));
    // A built-in protocol of each mode 0..7 on the 80-light panel, and one of the 32-light panel
    // (on its side, as the settings have it by default).
    const QList<QStringList> runs = {
        {"1"}, {"6"}, {"7"}, {"29"}, {"33"}, {"36"}, {"39"}, {"43"}, {"75", "--panel", "32"}};
    for (const QStringList& run : runs) {
        const Outcome kept =
            kezctl(QStringList{"run", "--protocol", run.first(), "--client", "1", "--virtual-time",
                               "--athlete", "rt=300,sd=80,miss=0.2,nogo=0.4,seed=3"} +
                       run.mid(1),
                   60000, root.path());
        // Exit code 1 with "it is kept in": the run finished, the insert was refused and the test
        // went to the unsaved folder.
        QVERIFY2(kept.exitCode == 1 && kept.err.contains("it is kept in"), kept.err.constData());
    }
    const QDir folder(root.filePath(QStringLiteral("kez database/unsaved tests")));
    // One kept file per run, nine in all.
    QCOMPARE(folder.entryList(QDir::Files).size(), runs.size());

    sql(QStringLiteral("drop trigger refuse"));
    const Outcome stored = kezctl({"store-unsaved"}, 60000, root.path());
    QVERIFY2(stored.exitCode == 0, stored.err.constData());
    QCOMPARE(stored.out.count("Stored test-"), runs.size());
    QCOMPARE(folder.entryList(QDir::Files).size(), 0);
    // Eight distinct test_TYPE values show that tests of every mode 0..7 were stored back whole.
    QCOMPARE(sql(QStringLiteral("select count(distinct test_TYPE) from tests")).toInt(), 8);
    const QString landscape = QStringLiteral("select count(*) from tests where test_PANEL_TYPE = 2");
    // Only the protocol 75 run used the 32-light panel, so exactly one test has panel type 2.
    QCOMPARE(sql(landscape).toInt(), 1);
    // Struck no-go lights are stored with result_AUX = 1, so at least one such row must appear.
    QVERIFY(sql(QStringLiteral("select count(*) from results where result_AUX = 1")).toInt() > 0);
}

// A disk that fills up while a command writes its file (a file-size limit stands in for it):
// the command fails naming the file and the cause, and the earlier file stays as it was.
void TestKezctlRun::aFullDiskFailsTheCommandAndKeepsTheEarlierFile_data() {
    QTest::addColumn<QStringList>("args"); // {root} stands for the root folder
    QTest::addColumn<QString>("file");     // what the command writes, in the root
    QTest::addColumn<int>("room");         // bytes a file may have: less than the command writes
    QTest::newRow("CSV export") << QStringList{"export", "--test", "1", "--out", "{root}/test.csv"}
                                << "test.csv" << 100;
    QTest::newRow("JSON export") << QStringList{"export", "--test", "1",
                                                "--json", "--out",  "{root}/test.json"}
                                 << "test.json" << 100;
    QTest::newRow("protocol export") << QStringList{"protocol", "export", "1", "{root}/one.kzp"} << "one.kzp"
                                     << 100;
    // Room for the trainer lock the command takes, not for the 116 bytes of the record.
    QTest::newRow("settings") << QStringList{"settings", "--set", "MuteSounds=1"}
                              << kez::RootFolder(QStringLiteral(".")).settingsFile().mid(2) << 115;
}

void TestKezctlRun::aFullDiskFailsTheCommandAndKeepsTheEarlierFile() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(int, room);
    QTemporaryDir root;
    QVERIFY(copyInstalledDatabase(root));
    // Stores a test first so the exports have a test to write.
    const Outcome stored = kezctl(ScriptedRun, 60000, root.path());
    QVERIFY2(stored.exitCode == 0, stored.err.constData());
    // "{root}" in the arguments becomes the temporary root, so every written file lands inside it.
    args.replaceInStrings(QStringLiteral("{root}"), root.path());
    const QString path = root.filePath(file);
    const QByteArray earlier("the earlier file");
    // The path may lie in a folder not yet made, as for the settings file.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly) && previous.write(earlier) == earlier.size());
    }
    Outcome outcome;
    {
        // The limit lasts only while kezctl runs; the block ends before the file is read back, so
        // the check can read it.
        FileSizeLimit full(room);
        QVERIFY(full.applied());
        outcome = kezctl(args, 60000, root.path());
    }
    QVERIFY2(outcome.exitCode > 0, outcome.out.constData());
    // When the error names the trainer lock, the lock itself hit the limit before the file under
    // test was written, so nothing about that file can be checked.
    if (outcome.err.contains("kez-trainer.lock"))
        QSKIP("this machine's name makes the trainer lock longer than the settings record");
    // The error must name the file being written and the system's "File too large" cause.
    QVERIFY2(outcome.err.contains(QFileInfo(path).fileName().toUtf8()) &&
                 outcome.err.contains("File too large"),
             outcome.err.constData());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // The file the command failed to write still holds the earlier bytes exactly.
    QCOMPARE(after.readAll(), earlier);
}

// Neither the database nor the disk takes the test: the command says it is lost, keeps no empty
// file that store-unsaved would stumble on, and fails.
void TestKezctlRun::aTestThatCannotBeKeptIsSaidToBeLost() {
    QTemporaryDir root;
    QVERIFY(copyInstalledDatabase(root));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lost"));
        db.setDatabaseName(root.filePath(QStringLiteral("kez database/kez.db")));
        QSqlQuery query(db);
        QVERIFY(db.open() && query.exec(QStringLiteral("create trigger refuse before insert on tests begin "
                                                       "select raise(abort, 'read-only for now'); end")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lost"));
    Outcome run;
    {
        // 20 bytes is too little room for the kept file, so the disk refuses the test too.
        FileSizeLimit full(20);
        QVERIFY(full.applied());
        run = kezctl(ScriptedRun, 60000, root.path());
    }
    QVERIFY(run.exitCode > 0);
    // The test must be called LOST with the disk's cause, and nothing may claim it was kept.
    QVERIFY2(run.err.contains("LOST") && run.err.contains("File too large") &&
                 !run.err.contains("is kept in"),
             run.err.constData());
    const QDir kept(root.filePath(QStringLiteral("kez database/unsaved tests")));
    // An empty list holds whether the unsaved folder is missing or empty: no partial file is left
    // for store-unsaved.
    QCOMPARE(kept.entryList(QDir::Files), QStringList());
}

KEZ_TEST_GUILESS_MAIN(TestKezctlRun)
#include "test_kezctl_run.moc"
