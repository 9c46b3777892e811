// kezctl export and kezctl tests end to end: a test run headless and stored, then read back
// as the CSV file, as JSON and in the listings; on the station's SQLite file and on a server.

#include "data/database.h"
#include "data/sql_dialect.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

#include "backend_databases.h"
#include "kezctl_process.h"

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

class TestKezctlExport : public QObject {
    Q_OBJECT

    Backend m_backend;
    BackendDatabases& m_databases;
    QTemporaryDir m_dir;
    QString m_root;

public:
    TestKezctlExport(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path();
        QStringList install = {"install-db", "--root", m_root};
        if (m_backend == Backend::Server) {
            QString error;
            const auto name = m_databases.server().createDatabase(&error);
            QVERIFY2(name, qPrintable(error));
            QVERIFY(
                ThrowawayServer::configureStation(m_root, m_databases.server().connectionText(*name), "e2e"));
            install << "--server";
        }
        Outcome installed = kezctl(install);
        QVERIFY2(installed.exitCode == 0, installed.err.constData());
        // KEZ_ROOT decides where kezctl run stores; the listing commands take --root.
        qputenv("KEZ_ROOT", m_root.toUtf8());
        // Protocol 8: ten go steps; the third and every one after the fourth are missed.
        const Outcome run = kezctl({"run", "--protocol", "8", "--client", "1", "--athlete",
                                    "script=300,350,-,420", "--virtual-time"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.contains("Stored as test 1"));
    }

    void csvAndJsonCarryTheSameStoredTest() {
        const QString csvPath = m_dir.filePath("one.csv");
        const Outcome csv = kezctl({"export", "--test", "1", "--out", csvPath, "--root", m_root});
        QVERIFY2(csv.exitCode == 0, csv.err.constData());
        QFile file(csvPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 50); // 49 lines and the empty rest after the last CR LF
        QCOMPARE(lines[2], QByteArray("AdminID, 1\r"));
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
        shown = QSqlQuery();
        db = QSqlDatabase();
        kez::closeDatabase("e2e-export");

        // Each step of the JSON is the CSV's light line of the same place.
        const QJsonArray steps = test.value("steps").toArray();
        QCOMPARE(steps.size(), 10);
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
        QCOMPARE(steps[0].toObject().value("time1").toInt(), 300);
        QCOMPARE(steps[2].toObject().value("time1").toInt(), 0);
    }

    void theSettingsSeparatorIsUsed() {
        kez::SettingsRecord settings;
        settings.CsvSemicolon = 1;
        QVERIFY(kez::SettingsFile(kez::RootFolder(m_root).settingsFile()).write(settings));
        const Outcome csv = kezctl({"export", "--test", "1", "--root", m_root});
        QVERIFY(csv.out.contains("\r\nAdminID; 1\r\n"));
        QVERIFY(csv.out.contains("\r\nGo/NG, Q, L, Time1, Time2\r\n"));
        const Outcome list = kezctl({"tests", "--csv", "--root", m_root});
        QVERIFY(list.out.startsWith("TestID; DateTime; ClientID; "));
        QVERIFY(QFile::remove(kez::RootFolder(m_root).settingsFile()));
    }

    void listingsFilter_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("count");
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
    void listingsFilter() {
        QFETCH(QStringList, args);
        QFETCH(int, count);
        const Outcome json = kezctl(QStringList{"tests", "--json", "--root", m_root} + args);
        QVERIFY2(json.exitCode == 0, json.err.constData());
        const QJsonArray tests = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(tests.size(), count);
        if (count > 0) {
            QCOMPARE(tests[0].toObject().value("test").toObject().value("test_UNID").toInt(), 1);
            QVERIFY(!tests[0].toObject().contains("steps"));
        }
        const Outcome table = kezctl(QStringList{"tests", "--root", m_root} + args);
        QVERIFY(table.out.endsWith(count == 1 ? "1 test\n" : QByteArray::number(count) + " tests\n"));
        const Outcome csv = kezctl(QStringList{"tests", "--csv", "--root", m_root} + args);
        QCOMPARE(csv.out.count("\r\n"), count + 1);
    }

    void badArgumentsAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("export without test") << QStringList{"export"} << 2;
        QTest::newRow("export bad id") << QStringList{"export", "--test", "x1"} << 2;
        QTest::newRow("export unknown test") << QStringList{"export", "--test", "77"} << 1;
        QTest::newRow("export unknown test json") << QStringList{"export", "--test", "77", "--json"} << 1;
        QTest::newRow("tests bad mode") << QStringList{"tests", "--mode", "8"} << 2;
        QTest::newRow("tests bad date") << QStringList{"tests", "--since", "13/12/2026"} << 2;
        QTest::newRow("tests date with words after it") << QStringList{"tests", "--since", "2026-12-13junk"} << 2;
        QTest::newRow("tests date with a time") << QStringList{"tests", "--since", "2026-12-13T10:00"} << 2;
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
    void badArgumentsAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Outcome outcome = kezctl(args + QStringList{"--root", m_root});
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY(outcome.err.startsWith("kezctl "));
    }

    // Last: it stores more tests. An athlete who learns (rt + learn x 0.7^k, k the client's tests
    // of the protocol stored before) gets faster from test to test, and kezctl change says so.
    void changeShowsALearningAthleteGettingFaster() {
        QList<int> ids;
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
        QVERIFY(last.value("real").toBool()); // about -58 ms against a smallest real change of about 30
        QVERIFY(!last.value("settled").toBool());

        const Outcome table = kezctl({"change", "--client", "1", "--protocol", "6", "--root", m_root});
        QVERIFY2(table.exitCode == 0, table.err.constData());
        QVERIFY2(table.out.contains("4 tests in the series"), table.out.constData());
        QVERIFY2(table.out.contains("not enough tests (2)"), table.out.constData());
        QVERIFY2(table.out.contains(": real change\n"), table.out.constData());
        QVERIFY2(table.out.contains("The baseline is still moving"), table.out.constData());

        // The stored test's export carries the same figures; one client is too few for norms.
        const Outcome exported =
            kezctl({"export", "--test", QString::number(ids[3]), "--json", "--root", m_root});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        const QJsonObject change = QJsonDocument::fromJson(exported.out).object().value("change").toObject();
        QCOMPARE(change.value("series_tests").toInt(), 4);
        QCOMPARE(change.value("change_ms").toDouble(), last.value("change_ms").toDouble());
        QCOMPARE(change.value("clinic").toObject().value("clients").toInt(), 1);
        const Outcome norms = kezctl({"norms", "--test", QString::number(ids[3]), "--root", m_root});
        QVERIFY2(norms.exitCode == 0, norms.err.constData());
        QVERIFY2(norms.out.contains("too few clients for norms (1)"), norms.out.constData());
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestKezctlExport, QCoreApplication)
#include "test_kezctl_export.moc"
