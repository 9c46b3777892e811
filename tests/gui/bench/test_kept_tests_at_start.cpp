// Tests kept as files by an earlier run (the database was away, or kezctl run could not store
// them) are stored when the trainer starts, but only by the first bench: a second bench shares
// the folder with a first bench that may still hold those tests in its own queue, and storing
// them from both processes would store them twice. A kept test that cannot be real (here: its
// client does not exist), or that the database refuses, is never stored: its file stays for the
// operator, and the kept test after it is stored all the same.

#include "bench_rig.h"
#include "data/database.h"
#include "engine/bench_records.h"
#include "installed_database.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"
#include "storable_test.h"
#include "test_main.h"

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
        QTest::addColumn<QString>("client");  // of the first kept test; the second is good
        QTest::addColumn<QString>("comment"); // of the first kept test
        QTest::addColumn<int>("storedAfterStart");
        QTest::addColumn<int>("filesAfterStart");
        QTest::addColumn<QString>("toldWhy"); // what the operator is told about the file left
        QTest::newRow("first bench stores and removes the files") << 1 << "1"
                                                                  << "kept" << 2 << 0 << "";
        QTest::newRow("second bench leaves them to the first") << 2 << "1"
                                                               << "kept" << 0 << 2 << "";
        QTest::newRow("an impossible test is refused")
            << 1 << "999"
            << "kept" << 1 << 1 << "there is no client with id 999";
        QTest::newRow("a test the database refuses is left")
            << 1 << "1"
            << "refuse me" << 1 << 1 << "this comment is not taken";
    }
    void onlyTheFirstBenchStoresKeptTests() {
        QFETCH(int, benchNumber);
        QFETCH(QString, client);
        QFETCH(QString, comment);
        QFETCH(int, storedAfterStart);
        QFETCH(int, filesAfterStart);
        QFETCH(QString, toldWhy);

        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        const QString folder = unsavedTestsFolder(installed.root());
        {
            QSqlDatabase db = openDatabase(QStringLiteral("check"), installed.databaseFile());
            QSqlQuery refuse(db);
            QVERIFY(
                refuse.exec(QStringLiteral("create trigger refuse_comment before insert on tests when "
                                           "new.test_COMMENT = 'refuse me' begin select raise(abort, 'this "
                                           "comment is not taken'); end")));
            SqlBenchData data(QStringLiteral("check"));
            std::optional<CompletedTest> kept = storableTest(data, 1700000000);
            QVERIFY(kept);
            kept->clientId = client;
            kept->comment = comment;
            std::optional<CompletedTest> next = storableTest(data, 1700000100);
            QVERIFY(next);
            UnsavedTestKeeper keeper(folder, {});
            QVERIFY(keeper.keep(*kept) && keeper.keep(*next));
        }
        const QStringList pattern{QStringLiteral("test-*.json")};
        QCOMPARE(QDir(folder).entryList(pattern, QDir::Files).size(), 2);

        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = benchNumber;
        {
            BenchRig rig(installed.root(), QString(), options);
            QVERIFY(rig.station);
            QVERIFY(rig.bench->FormShow());
            // The first bench reports a save, as it does after each of its tests: a second bench
            // that had queued the kept tests behind that report would store them now.
            if (benchNumber == 2)
                rig.station->saves().peerSaved(1);
            const QStringList left = QDir(folder).entryList(pattern, QDir::Files);
            QCOMPARE(left.size(), filesAfterStart);
            QCOMPARE(rig.station->saves().unsavedCount(), 0);
            // The operator is told which file is left, and why.
            if (!toldWhy.isEmpty()) {
                const QString file = QDir::toNativeSeparators(QDir(folder).filePath(left.first()));
                QTRY_VERIFY(!rig.messages.messages.isEmpty());
                const QString told = rig.messages.messages.first().text;
                QVERIFY2(told.contains(file) && told.contains(toldWhy), qPrintable(told));
            } else {
                QCoreApplication::processEvents();
                QVERIFY(rig.messages.messages.isEmpty());
            }
        }
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("check")));
        QVERIFY(query.exec(QStringLiteral("select count(*) from tests")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), storedAfterStart);
        query = QSqlQuery();
        closeDatabase(QStringLiteral("check"));
    }
};

KEZ_TEST_MAIN(TestKeptTestsAtStart)
#include "test_kept_tests_at_start.moc"
