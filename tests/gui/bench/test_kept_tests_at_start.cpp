// Tests kept as files by an earlier run (the database was away, or kezctl run could not store
// them) are stored when the trainer starts, but only by the first bench: a second bench shares
// the folder with a first bench that may still hold those tests in its own queue, and storing
// them from both processes would store them twice. A kept test that cannot be real (here: its
// client does not exist) is never stored, and its file stays for the operator.

#include "bench_rig.h"
#include "test_main.h"
#include "engine/bench_records.h"
#include "installed_database.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

class TestKeptTestsAtStart : public QObject {
    Q_OBJECT

private slots:
    void onlyTheFirstBenchStoresKeptTests_data() {
        QTest::addColumn<int>("benchNumber");
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("storedAfterStart");
        QTest::addColumn<int>("filesAfterStart");
        QTest::newRow("first bench stores and removes the file") << 1 << "1" << 1 << 0;
        QTest::newRow("second bench leaves it to the first") << 2 << "1" << 0 << 1;
        QTest::newRow("an impossible test is refused") << 1 << "999" << 0 << 1;
    }
    void onlyTheFirstBenchStoresKeptTests() {
        QFETCH(int, benchNumber);
        QFETCH(QString, client);
        QFETCH(int, storedAfterStart);
        QFETCH(int, filesAfterStart);

        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        const QString folder = unsavedTestsFolder(installed.root());
        CompletedTest kept;
        kept.clientId = client;
        kept.protocolId = QStringLiteral("1");
        kept.endedSeconds = 1700000000;
        kept.lightCount = 1;
        kept.results.push_back(StepResult{false, 1, 1, 321, 0});
        UnsavedTestKeeper(folder, {}).keep(kept);
        const QStringList pattern{QStringLiteral("test-*.json")};
        QCOMPARE(QDir(folder).entryList(pattern, QDir::Files).size(), 1);

        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = benchNumber;
        {
            BenchRig rig(installed.root(), QString(), options);
            QVERIFY(rig.station);
            QVERIFY(rig.bench->FormShow());
            // The first bench reports a save, as it does after each of its tests: a second bench
            // that had queued the kept test behind that report would store it now.
            if (benchNumber == 2)
                rig.station->saves().peerSaved(1);
            QCOMPARE(QDir(folder).entryList(pattern, QDir::Files).size(), filesAfterStart);
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(installed.databaseFile());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select count(*) from tests")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), storedAfterStart);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }
};

KEZ_TEST_MAIN(TestKeptTestsAtStart)
#include "test_kept_tests_at_start.moc"
