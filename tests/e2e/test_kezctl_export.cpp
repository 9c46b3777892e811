// kezctl export and kezctl tests end to end: a test run headless and stored, then read back
// as the CSV file, as JSON and in the listings; on the station's SQLite file and on a server.

#include "data/database.h"
#include "data/sql_dialect.h"
#include "data/unix_time.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

#include "backend_databases.h"
#include "kezctl_process.h"
#include "stored_tests.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>

using namespace kez::testing;

namespace {} // namespace

// Drives kezctl as a child process against one backend's station under a temporary root.
// initTestCase stores test 1, which the later slots read back. QtTest runs private slots in
// declaration order, so the last slot, which stores more tests, must stay last.
class TestKezctlExport : public QObject {
    Q_OBJECT

    Backend m_backend;
    // Held by reference, so the BackendDatabases object passed in must outlive this test object.
    BackendDatabases& m_databases;
    // The temporary folder is the station root for every kezctl call; its path is copied into
    // m_root once it is known to be valid.
    QTemporaryDir m_dir;
    QString m_root;

public:
    // Only stores the backend and the databases; all setup happens in initTestCase, where QtTest
    // can report failures.
    TestKezctlExport(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    // Order matters: a server station is pointed at a fresh database before install-db runs,
    // install-db must succeed before run can store anything, and KEZ_ROOT must be set before run
    // because run takes no --root.
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path();
        QStringList install = {"install-db", "--root", m_root};
        if (m_backend == Backend::Server) {
            QString error;
            // An empty result means no database was made, and error then holds the reason shown by
            // QVERIFY2.
            const auto name = m_databases.server().createDatabase(&error);
            QVERIFY2(name, qPrintable(error));
            QVERIFY(
                ThrowawayServer::configureStation(m_root, m_databases.server().connectionText(*name), "e2e"));
            install << "--server";
        }
        // On the server backend install gets --server, so the tables are created in the database
        // just configured rather than in the station's SQLite file.
        Outcome installed = kezctl(install);
        QVERIFY2(installed.exitCode == 0, installed.err.constData());
        // KEZ_ROOT decides where kezctl run stores; the listing commands take --root.
        qputenv("KEZ_ROOT", m_root.toUtf8());
        // Protocol 8: ten go steps; the third and every one after the fourth are missed.
        const Outcome run = kezctl({"run", "--protocol", "8", "--client", "1", "--athlete",
                                    "script=300,350,-,420", "--virtual-time"});
        // A non-zero exit prints kezctl's stderr, so a failed run explains itself in the test log.
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The database is new, so the first stored test gets id 1, and every later slot addresses
        // it as --test 1.
        QVERIFY(run.out.contains("Stored as test 1"));
    }

    // Exports test 1 twice, once as a CSV file through --out and once as JSON on stdout, then
    // checks the two agree field by field and step by step.
    void csvAndJsonCarryTheSameStoredTest() {
        const QString csvPath = m_dir.filePath("one.csv");
        const Outcome csv = kezctl({"export", "--test", "1", "--out", csvPath, "--root", m_root});
        QVERIFY2(csv.exitCode == 0, csv.err.constData());
        QFile file(csvPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting on '\n' leaves each line ending in '\r', and the final CR LF leaves one empty
        // piece, so 49 lines give 50 pieces.
        QCOMPARE(lines.size(), 50); // 49 lines and the empty rest after the last CR LF
        // With no settings file yet, key and value are separated by ", ".
        QCOMPARE(lines[2], QByteArray("AdminID, 1\r"));
        // The ten light lines are pieces 39 to 48, which are rows 40 to 49 when counted from one,
        // so the data ends at row 49.
        QCOMPARE(lines[36], QByteArray("Light data ends @ row, 49\r"));

        const Outcome json = kezctl({"export", "--test", "1", "--json", "--root", m_root});
        QVERIFY2(json.exitCode == 0, json.err.constData());
        const QJsonObject test = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(test.value("format").toString(), QString("kez-test/1"));
        const QJsonObject fields = test.value("test").toObject();
        QCOMPARE(fields.size(), 31); // every column of `tests`
        QCOMPARE(fields.value("test_RT_MIN").toInt(), 300);
        QCOMPARE(fields.value("test_RT_MAX").toInt(), 420);
        QCOMPARE(test.value("client").toObject().value("id").toInt(), 1);
        // mid(8) drops the eight characters of "Client, " and chopped(1) drops the trailing '\r',
        // leaving the bare name.
        QCOMPARE(test.value("client").toObject().value("name").toString(),
                 QString::fromUtf8(lines[4].mid(8).chopped(1))); // "Client, <name>\r"
        // The local time of saving, as the trainer shows it, beside the stored number.
        QSqlDatabase db = kez::openDatabase("e2e-export", kez::RootFolder(m_root).databaseFile());
        QVERIFY(db.isOpen());
        QSqlQuery shown(db);
        QVERIFY(shown.exec("select " + kez::SqlDialect::of(db).dateTimeOfSeconds(
                                           QString::number(fields.value("test_CREATION").toInteger()))));
        QVERIFY(shown.next());
        QCOMPARE(test.value("created_local").toString(), shown.value(0).toString().replace(' ', 'T'));
        // The query and the database handle are released first, so no handle to the "e2e-export"
        // connection is left when it is closed.
        shown = QSqlQuery();
        db = QSqlDatabase();
        kez::closeDatabase("e2e-export");

        // Each step of the JSON is the CSV's light line of the same place.
        const QJsonArray steps = test.value("steps").toArray();
        QCOMPARE(steps.size(), 10);
        // Step i must print exactly as CSV piece 39 + i: go_nogo, q, l, time1 and time2, joined by
        // ", " and ending in '\r'.
        for (int i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps[i].toObject();
            const QString expected = QString("%1, %2, %3, %4, %5\r")
                                         .arg(step.value("go_nogo").toString())
                                         .arg(step.value("q").toInt())
                                         .arg(step.value("l").toInt())
                                         .arg(step.value("time1").toInt())
                                         .arg(step.value("time2").toInt());
            QCOMPARE(QString::fromUtf8(lines[39 + i]), expected);
        }
        // The first go step takes the script's first reaction, 300, while step 2 is the script's
        // "-" and so records 0.
        QCOMPARE(steps[0].toObject().value("time1").toInt(), 300);
        QCOMPARE(steps[2].toObject().value("time1").toInt(), 0);
    }

    // CsvSemicolon = 1 turns the export's key-value lines and the listing's CSV to "; ". The light
    // heading still uses ", ". The settings file is removed at the end because the later slots
    // expect comma-separated output.
    void theSettingsSeparatorIsUsed() {
        kez::SettingsRecord settings;
        settings.CsvSemicolon = 1;
        QVERIFY(kez::SettingsFile(kez::RootFolder(m_root).settingsFile()).write(settings));
        const Outcome csv = kezctl({"export", "--test", "1", "--root", m_root});
        // Without --out the CSV goes to stdout, so the separator can be checked in the output
        // directly.
        QVERIFY(csv.out.contains("\r\nAdminID; 1\r\n"));
        QVERIFY(csv.out.contains("\r\nGo/NG, Q, L, Time1, Time2\r\n"));
        const Outcome list = kezctl({"tests", "--csv", "--root", m_root});
        QVERIFY(list.out.startsWith("TestID; DateTime; ClientID; "));
        QVERIFY(QFile::remove(kez::RootFolder(m_root).settingsFile()));
    }

    // Test 1 belongs to client 1, has mode 1, and was stored today in initTestCase. Each row
    // therefore expects either that one test or none.
    void listingsFilter_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("count");
        // Local calendar dates in ISO form, which is the format --since accepts.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        QTest::newRow("all") << QStringList{} << 1;
        QTest::newRow("client") << QStringList{"--client", "1"} << 1;
        QTest::newRow("other client") << QStringList{"--client", "2"} << 0;
        QTest::newRow("mode of the test") << QStringList{"--mode", "1"} << 1;
        QTest::newRow("other mode") << QStringList{"--mode", "0"} << 0;
        QTest::newRow("since today") << QStringList{"--since", today} << 1;
        QTest::newRow("since tomorrow") << QStringList{"--since", tomorrow} << 0;
    }
    // The same filter is run through all three output forms: a JSON array, a table ending in a
    // count line, and a CSV listing.
    void listingsFilter() {
        QFETCH(QStringList, args);
        QFETCH(int, count);
        const Outcome json = kezctl(QStringList{"tests", "--json", "--root", m_root} + args);
        QVERIFY2(json.exitCode == 0, json.err.constData());
        const QJsonArray tests = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(tests.size(), count);
        if (count > 0) {
            QCOMPARE(tests[0].toObject().value("test").toObject().value("test_UNID").toInt(), 1);
            // The listing's JSON leaves out the per-step data that the single-test export carries.
            QVERIFY(!tests[0].toObject().contains("steps"));
        }
        const Outcome table = kezctl(QStringList{"tests", "--root", m_root} + args);
        // The count line is singular only for exactly one test, so zero prints "0 tests".
        QVERIFY(table.out.endsWith(count == 1 ? "1 test\n" : QByteArray::number(count) + " tests\n"));
        const Outcome csv = kezctl(QStringList{"tests", "--csv", "--root", m_root} + args);
        // One heading line plus one line per test, each ending in CR LF, so 1 matching test gives
        // 2 and none gives 1.
        QCOMPARE(csv.out.count("\r\n"), count + 1);
    }

    // Exit code 2 is expected where the arguments are malformed, unknown, missing or conflicting.
    // Exit code 1 is expected where they parse but name a test, client or baseline that the stored
    // data lacks.
    void badArgumentsAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("export without test") << QStringList{"export"} << 2;
        QTest::newRow("export bad id") << QStringList{"export", "--test", "x1"} << 2;
        QTest::newRow("export unknown test") << QStringList{"export", "--test", "77"} << 1;
        QTest::newRow("export unknown test json") << QStringList{"export", "--test", "77", "--json"} << 1;
        QTest::newRow("tests bad mode") << QStringList{"tests", "--mode", "8"} << 2;
        QTest::newRow("tests bad date") << QStringList{"tests", "--since", "13/12/2026"} << 2;
        QTest::newRow("tests date with words after it")
            << QStringList{"tests", "--since", "2026-12-13junk"} << 2;
        QTest::newRow("tests date with a time") << QStringList{"tests", "--since", "2026-12-13T10:00"} << 2;
        // The date is well formed but names a day that does not exist, so it is refused like the
        // other bad dates.
        QTest::newRow("tests no such day") << QStringList{"tests", "--since", "2026-02-30"} << 2;
        QTest::newRow("tests unknown option") << QStringList{"tests", "--everything"} << 2;
        QTest::newRow("change without protocol") << QStringList{"change", "--client", "1"} << 2;
        QTest::newRow("change bad baseline")
            << QStringList{"change", "--client", "1", "--protocol", "8", "--baseline", "1,x"} << 2;
        QTest::newRow("change unknown client")
            << QStringList{"change", "--client", "77", "--protocol", "8"} << 1;
        QTest::newRow("change baseline outside the series")
            << QStringList{"change", "--client", "1", "--protocol", "9", "--baseline", "1"} << 1;
        QTest::newRow("norms of a protocol and a test")
            << QStringList{"norms", "--protocol", "8", "--test", "1"} << 2;
        QTest::newRow("norms bad gender") << QStringList{"norms", "--protocol", "8", "--gender", "X"} << 2;
        QTest::newRow("norms bad ages") << QStringList{"norms", "--protocol", "8", "--age", "40-20"} << 2;
        QTest::newRow("norms unknown test") << QStringList{"norms", "--test", "77"} << 1;
    }
    // Every row gets --root appended. A refusal must write nothing to stdout and must put a
    // message on stderr starting with "kezctl ".
    void badArgumentsAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Outcome outcome = kezctl(args + QStringList{"--root", m_root});
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY(outcome.err.startsWith("kezctl "));
    }

    // A test from a database made elsewhere: its client has a Chinese name and a country id
    // without a row, and its go-hit rate is the bench's 32-bit float of 6 in 7.
    void listingsAndExportsShowTheTestAsTheResultsGridDoes() {
        // The full name as the listings show it: the two name parts added below, joined by one
        // space.
        const QString name = "欧阳 娜娜 Nana 训练组第一名";
        qint64 client = 0, id = 0;
        {
            QSqlDatabase db = kez::openDatabase("e2e-fixture", kez::RootFolder(m_root).databaseFile());
            QVERIFY(db.isOpen());
            client = addFullClient(db, "欧阳", "娜娜 Nana 训练组第一名", 9999, 315539797, 0);
            QSqlQuery country(db);
            // Confirms the fixture's country id really has no row, so the listings must cope with
            // a client whose country cannot be found.
            QVERIFY(country.exec("select count(*) from countries where country_ID = 9999") && country.next());
            QCOMPARE(country.value(0).toInt(), 0);
            StoredTestRow row;
            row.clientId = client;
            // Stored from a local date and time, which created_local and the DateTime columns must
            // show back as 2026-12-13 14:05:09.
            row.creation = kez::ToUnixSeconds(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
            row.goHits = double(600.0f / 7.0f); // 85.71428680419922
            row.comment = "ok";
            // A single light is enough for the exports to have a step to print.
            row.steps = {{0, 1, 5, 320, 150}};
            // The block ends here so the QSqlDatabase handle is destroyed before the connection is
            // closed below.
            id = addStoredTest(db, row);
        }
        kez::closeDatabase("e2e-fixture");
        // Both ids must be positive, which shows the client and test inserts produced rows.
        QVERIFY(client > 0 && id > 0);
        const QString clientId = QString::number(client), testId = QString::number(id);

        // Every test the listing finds, the CSV export finds too.
        const Outcome json = kezctl({"tests", "--json", "--root", m_root});
        QVERIFY2(json.exitCode == 0, json.err.constData());
        const QJsonArray listed = QJsonDocument::fromJson(json.out).array();
        // Only two tests exist at this point: test 1 from initTestCase and this fixture. The slots
        // in between store nothing.
        QCOMPARE(listed.size(), 2);
        for (const QJsonValue& test : listed) {
            const QString listedId = QString::number(test["test"]["test_UNID"].toInteger());
            // A test the listing finds but the export cannot load would fail here, with the id
            // shown in the message.
            const Outcome csv = kezctl({"export", "--test", listedId, "--root", m_root});
            QVERIFY2(csv.exitCode == 0, qPrintable(listedId + ": " + csv.err));
        }
        // The JSON keeps the stored values whole.
        const QJsonObject mine = listed[1].toObject();
        // The fixture is taken as the listing's second entry, and its id confirms the pick.
        QCOMPARE(mine["test"]["test_UNID"].toInteger(), id);
        QCOMPARE(mine["created_local"].toString(), QString("2026-12-13T14:05:09"));
        QCOMPARE(mine["client"]["name"].toString(), name);
        // SQLite gives back the exact double written. The server side is compared only after
        // narrowing back to float.
        if (m_backend == Backend::SQLite)
            QCOMPARE(mine["test"]["test_RT_GOHITS"].toDouble(), double(600.0f / 7.0f));
        else // the server's 32-bit float column gives back its shortest text of the same float
            QCOMPARE(float(mine["test"]["test_RT_GOHITS"].toDouble()), 600.0f / 7.0f);

        // For people: the date and the numbers as the grid shows them; the per-test file shows
        // the grid's cells.
        const Outcome exported = kezctl({"export", "--test", testId, "--root", m_root});
        const QString file = QString::fromUtf8(exported.out);
        QVERIFY2(file.contains("\r\nDateTime, 2026-12-13 14:05:09\r\nClient, " + name + "\r\n"),
                 qPrintable(file));
        // 85.71428680419922 shows as 85.714, three decimals, and the zero no-go rate shows as a
        // bare 0.
        QVERIFY2(file.contains("\r\nHits Go%, 85.714\r\nHits NG%, 0\r\n"), qPrintable(file));
        const Outcome csv = kezctl({"tests", "--csv", "--client", clientId, "--root", m_root});
        QVERIFY2(csv.exitCode == 0, csv.err.constData());
        // One heading and exactly one row, because only the fixture belongs to this new client.
        // The other figures in the row are whatever addStoredTest stored.
        QCOMPARE(QString::fromUtf8(csv.out),
                 "TestID, DateTime, ClientID, Client, Test Mode, #Lights, RT Min, RT Ave, RT Max, RT Total, "
                 "Hits Go%, Hits NG%, AdminID, Comment\r\n" +
                     testId + ", 2026-12-13 14:05:09, " + clientId + ", " + name +
                     ", Reactive, 20, 250, 300, 400, 6000, 85.714, 0, 1, ok\r\n");

        // The table's columns stay aligned in a terminal: a Chinese character takes two columns.
        // The name is cut after 训练组 (21 columns; 第 would make 23 of the column's 22).
        const Outcome table = kezctl({"tests", "--client", clientId, "--root", m_root});
        QVERIFY2(table.exitCode == 0, table.err.constData());
        // The output splits into the headings, one test, the count line, and the empty piece after
        // the last '\n'.
        const QStringList lines = QString::fromUtf8(table.out).split('\n');
        QCOMPARE(lines.size(), 4); // headings, the test, the count, the empty rest
        // Pads to the column width and adds one separating space, which is right only for text
        // where each character takes one column.
        auto ascii = [](const QString& text, int width) { return text.leftJustified(width) + ' '; };
        QCOMPARE(lines[0], ascii("TestID", 7) + ascii("DateTime", 20) + ascii("Client", 22) +
                               ascii("Test Mode", 30) + ascii("#Lights", 8) + ascii("RT Ave", 7) +
                               ascii("Hits Go%", 9) + "Hits NG%");
        // 欧阳 (4 columns) + space + 娜娜 (4) + space + Nana (4) + space + 训练组 (6) = 21. One space
        // pads it to 22 and one more separates the column, hence the two trailing spaces.
        QCOMPARE(lines[1], ascii(testId, 7) + ascii("2026-12-13 14:05:09", 20) + "欧阳 娜娜 Nana 训练组  " +
                               ascii("Reactive", 30) + ascii("20", 8) + ascii("300", 7) + ascii("85.714", 9) +
                               "0");
    }

    // Last: it stores more tests. An athlete who learns (rt + learn x 0.7^k, k the client's tests
    // of the protocol stored before) gets faster from test to test, and kezctl change says so.
    void changeShowsALearningAthleteGettingFaster() {
        QList<int> ids;
        // Test 1 was protocol 8, so these four protocol-6 runs see k = 0, 1, 2, 3. Each seed gives
        // its own noise.
        for (int seed = 1; seed <= 4; ++seed) {
            const Outcome run =
                kezctl({"run", "--protocol", "6", "--client", "1", "--athlete",
                        QString("rt=200,sd=5,learn=150,seed=%1").arg(seed), "--virtual-time", "--json"});
            QVERIFY2(run.exitCode == 0, run.err.constData());
            ids << QJsonDocument::fromJson(run.out).object().value("test_id").toInt();
        }
        const Outcome json =
            kezctl({"change", "--client", "1", "--protocol", "6", "--json", "--root", m_root});
        QVERIFY2(json.exitCode == 0, json.err.constData());
        const QJsonArray series = QJsonDocument::fromJson(json.out).object().value("tests").toArray();
        QCOMPARE(series.size(), 4);
        // The series must list the four tests in the order they were stored.
        for (int k = 0; k < 4; ++k) {
            const QJsonObject test = series[k].toObject();
            QCOMPARE(test.value("test_UNID").toInt(), ids[k]);
            // Mean reactions 350, 305, 273.5, 251.5; twenty strikes of SD 5 each.
            const double expected = 200 + 150 * std::pow(0.7, k);
            QVERIFY2(std::abs(test.value("rt_ave").toDouble() - expected) < 10,
                     qPrintable(QString("test %1: RT Ave %2, expected about %3")
                                    .arg(k + 1)
                                    .arg(test.value("rt_ave").toDouble())
                                    .arg(expected)));
        }
        const QJsonObject last = series[3].toObject();
        QVERIFY(last.value("faster").toBool());
        // About -58 ms against a smallest real change of about 41 (the client's own error, df 2):
        // real, but faster before the series could settle: possibly still learning.
        QVERIFY(last.value("real").toBool());
        QVERIFY(last.value("learning").toBool());
        QVERIFY(!last.value("settled").toBool());
        // With four tests from this client, the error comes from the client's own series at df 2.
        QCOMPARE(last.value("te_source").toString(), QStringLiteral("client"));
        QCOMPARE(last.value("df").toInt(), 2);
        QVERIFY(last.value("threshold_ms").toDouble() > 0);
        // The reported threshold is the same number as mdc95_ms.
        QCOMPARE(last.value("mdc95_ms").toDouble(), last.value("threshold_ms").toDouble());

        // The table form must state the same findings in words as the JSON above.
        const Outcome table = kezctl({"change", "--client", "1", "--protocol", "6", "--root", m_root});
        QVERIFY2(table.exitCode == 0, table.err.constData());
        QVERIFY2(table.out.contains("4 tests in the series"), table.out.constData());
        QVERIFY2(table.out.contains("not enough tests (2)"), table.out.constData());
        QVERIFY2(table.out.contains(": faster, possibly still learning\n"), table.out.constData());
        QVERIFY2(table.out.contains("from this client's 4 tests (df 2)"), table.out.constData());
        QVERIFY2(table.out.contains("The baseline is still moving"), table.out.constData());

        // The stored test's export carries the same figures; one client is too few for norms.
        const Outcome exported =
            kezctl({"export", "--test", QString::number(ids[3]), "--json", "--root", m_root});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        const QJsonObject change = QJsonDocument::fromJson(exported.out).object().value("change").toObject();
        QCOMPARE(change.value("series_tests").toInt(), 4);
        QCOMPARE(change.value("change_ms").toDouble(), last.value("change_ms").toDouble());
        QCOMPARE(change.value("clinic").toObject().value("clients").toInt(), 1);
        // The norms output for the last test must report too few clients, with the counts given in
        // brackets.
        const Outcome norms = kezctl({"norms", "--test", QString::number(ids[3]), "--root", m_root});
        QVERIFY2(norms.exitCode == 0, norms.err.constData());
        QVERIFY2(norms.out.contains("too few other clients to compare with (0)"), norms.out.constData());
        QVERIFY2(norms.out.contains("too few clients for norms (1)"), norms.out.constData());
    }
};

// The constructor takes a backend and the shared databases, so each instance of the class runs
// against one backend, under a QCoreApplication.
KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestKezctlExport, QCoreApplication)
#include "test_kezctl_export.moc"
