// A station on a database server that goes away: a test whose save fails (the server gone, or the
// connection cut in the middle of the save) is stored nowhere half, is kept in memory and as a
// file, the operator is told how many tests wait, and once the server is back every kept test
// is stored whole, in the order the tests were run, and its file goes.

#include "data/database.h"
#include "engine/bench_data.h"
#include "engine/save_coordinator.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"
#include "test_main.h"

#include "installed_database.h"
#include "throwaway_server.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Connection = QStringLiteral("outage");

CompletedTest finishedTest(qint64 ended, int steps) {
    CompletedTest test;
    test.clientId = QStringLiteral("1");
    test.protocolId = QStringLiteral("1");
    test.adminId = QStringLiteral("1");
    test.endedSeconds = ended;
    test.lightCount = steps;
    test.comment = QStringLiteral("ended %1").arg(ended);
    for (int step = 0; step < steps; ++step)
        test.results.push_back(StepResult{false, 1, step + 1, 300 + step, 0});
    return test;
}

} // namespace

class TestServerOutage : public QObject {
    Q_OBJECT

    // A server of this test's own: the test stops and starts it.
    std::unique_ptr<ThrowawayServer> m_server;
    std::unique_ptr<InstalledDatabase> m_installed;

    // Every stored test as "creation:steps", in id order.
    QStringList storedTests() {
        QSqlQuery query(QSqlDatabase::database(Connection));
        if (!query.exec(
                QStringLiteral("select test_CREATION, (select count(*) from results r where r.test_UNID = "
                               "t.test_UNID) from tests t order by test_UNID")))
            return {QStringLiteral("ERROR")};
        QStringList rows;
        while (query.next())
            rows << QStringLiteral("%1:%2").arg(query.value(0).toLongLong()).arg(query.value(1).toInt());
        return rows;
    }

    QStringList keptFiles() const {
        return QDir(unsavedTestsFolder(m_installed->root()))
            .entryList({QStringLiteral("test-*.json")}, QDir::Files);
    }

private slots:
    void init() {
        m_server = std::make_unique<ThrowawayServer>();
        if (!m_server->available())
            QSKIP(qPrintable(m_server->skipReason()));
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
        m_installed = std::make_unique<InstalledDatabase>(*m_server);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        QString error;
        QVERIFY2(openDatabase(Connection, m_installed->databaseFile(), &error).isOpen(), qPrintable(error));
    }
    void cleanup() {
        closeDatabase(Connection);
        m_installed.reset();
        m_server.reset();
    }

    void testsFinishedWhileTheServerIsAwayAreStoredInOrderWhenItIsBack() {
        SqlBenchData data(Connection);
        UnsavedTestKeeper keeper(unsavedTestsFolder(m_installed->root()), [&data](const CompletedTest& test) {
            return data.saveTest(test, test.endedSeconds);
        });
        SaveCoordinator saves([&keeper](const CompletedTest& test) { return keeper.save(test); }, 1);
        saves.setUnsavedKeeper([&keeper](const CompletedTest& test) { return keeper.keep(test); });
        std::vector<QString> messages;
        QObject::connect(&saves, &SaveCoordinator::saveFailed,
                         [&](const BenchMessage& message) { messages.push_back(message.text); });

        saves.requestSave(finishedTest(1000, 3));
        QCOMPARE(storedTests(), QStringList{"1000:3"});

        QVERIFY2(m_server->stop(), qPrintable(m_server->error()));
        saves.requestSave(finishedTest(2000, 4));
        saves.requestSave(finishedTest(3000, 5));
        QCOMPARE(saves.unsavedCount(), 2);
        QCOMPARE(keeper.keptCount(), 2);
        QCOMPARE(keptFiles().size(), 2);
        QCOMPARE(messages.size(), std::size_t(2));
        // The operator is told that nothing was written, that the test is kept, and how many wait.
        QVERIFY2(messages.back().contains(QStringLiteral("未保存的测试（2 个）仍保留")),
                 qPrintable(messages.back()));
        QVERIFY(messages.back().contains(QStringLiteral("测试已保存到文件")));

        // A trainer closed meanwhile loses nothing: the files hold the tests, in run order.
        UnsavedTestKeeper nextSession(unsavedTestsFolder(m_installed->root()), {});
        QString unreadable;
        const std::vector<CompletedTest> kept = nextSession.takeKeptTests(&unreadable);
        QVERIFY(unreadable.isEmpty());
        QCOMPARE(kept.size(), std::size_t(2));
        QCOMPARE(kept[0].endedSeconds, 2000);
        QCOMPARE(kept[1].results.size(), std::size_t(5));

        // Tried now and then while the server is still away: nothing changes, nobody is interrupted.
        QVERIFY(!saves.retryUnsavedQuietly());
        QCOMPARE(saves.unsavedCount(), 2);
        QCOMPARE(messages.size(), std::size_t(2));

        // Back: the next quiet try stores the waiting tests, oldest first, before any new one.
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        QVERIFY(saves.retryUnsavedQuietly());
        QCOMPARE(storedTests(), (QStringList{"1000:3", "2000:4", "3000:5"}));
        saves.requestSave(finishedTest(4000, 6));
        QCOMPARE(storedTests(), (QStringList{"1000:3", "2000:4", "3000:5", "4000:6"}));
        QCOMPARE(saves.unsavedCount(), 0);
        QCOMPARE(keeper.keptCount(), 0);
        QVERIFY(keptFiles().isEmpty());
        QCOMPARE(messages.size(), std::size_t(2));
    }

    // The connection is cut in the middle of a save (after the test row, before its steps): the
    // server keeps nothing of it, and the save after it reconnects and stores both.
    void aConnectionCutDuringASaveLeavesNothingHalfAndReconnects() {
        QSqlQuery setUp(QSqlDatabase::database(Connection));
        QVERIFY(setUp.exec(QStringLiteral("create sequence cut_once")));
        QVERIFY(setUp.exec(QStringLiteral(
            "create function cut_connection() returns trigger language plpgsql as $$ begin "
            "if nextval('cut_once') = 1 then perform pg_terminate_backend(pg_backend_pid()); end if; "
            "return new; end $$")));
        QVERIFY(setUp.exec(QStringLiteral("create trigger cut_during_save after insert on results "
                                          "for each row execute function cut_connection()")));
        setUp = QSqlQuery();

        SqlBenchData data(Connection);
        UnsavedTestKeeper keeper(unsavedTestsFolder(m_installed->root()), [&data](const CompletedTest& test) {
            return data.saveTest(test, test.endedSeconds);
        });
        SaveCoordinator saves([&keeper](const CompletedTest& test) { return keeper.save(test); }, 1);
        int failures = 0;
        QObject::connect(&saves, &SaveCoordinator::saveFailed, [&](const BenchMessage&) { ++failures; });

        saves.requestSave(finishedTest(5000, 3));
        QCOMPARE(failures, 1);
        QCOMPARE(keptFiles().size(), 1);
        saves.requestSave(finishedTest(6000, 2));
        QCOMPARE(storedTests(), (QStringList{"5000:3", "6000:2"}));
        QVERIFY(keptFiles().isEmpty());
    }
};

KEZ_TEST_GUILESS_MAIN(TestServerOutage)
#include "test_server_outage.moc"
