// Saving finished tests into an installed database: the tests row, one results row per step,
// one transaction, bound text, and the order of two benches' saves. Also loading a built-in
// protocol and the Administrator from it. Every case runs on SQLite and on a database server.

#include "backend_databases.h"
#include "engine_fixture.h"

#include "data/database.h"
#include "engine/save_coordinator.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"
#include "touch/stored_touch_board_tests.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Connection = QStringLiteral("engine-saving");

int countRows(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(Connection));
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

class TestTestSaving : public QObject {
    Q_OBJECT
public:
    TestTestSaving(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void goNoGoTestIsStoredWhole();
    void storedTimesFollowTheMode_data();
    void storedTimesFollowTheMode();
    void failedSaveStoresNothing();
    void aLockedFileIsNamedWithWhatToDo();
    void unsavedTestIsTriedAgainAtClose();
    void testStoredLaterKeepsTheTimeItEnded();
    void secondBenchSavesAfterTheFirst();
    void builtInProtocolAndAdministratorLoad();
    void twoConnectionsStoringAtOnceBothStoreWhole();
    void theServerRecordsWhichStationStoredATest();
    void aKeptFileLeftAfterItsTestWasStoredIsNotStoredAgain();
    void aTouchBoardTestStoresItsRecordBesideIt();
    void aTestTheDatabaseRefusesIsSetAsideAndTheRestStored();

private:
    // Runs a protocol on a bench in virtual time that saves into the installed database.
    std::optional<int> runAndSave(const ProtocolRecord& protocol, const QString& script,
                                  const QString& comment);

    Backend m_backend;
    BackendDatabases& m_databases;
    std::unique_ptr<InstalledDatabase> m_database;
};

void TestTestSaving::initTestCase() {
    KEZ_REQUIRE_BACKEND(m_databases, m_backend);
    m_database = m_databases.make(m_backend);
    QVERIFY2(m_database->isValid(), qPrintable(m_database->error()));
    QString error;
    QVERIFY2(openDatabase(Connection, m_database->databaseFile(), &error).isOpen(), qPrintable(error));
}

void TestTestSaving::cleanupTestCase() {
    closeDatabase(Connection);
}

std::optional<int> TestTestSaving::runAndSave(const ProtocolRecord& protocol, const QString& script,
                                              const QString& comment) {
    EngineFixture f;
    SqlBenchData sql(Connection);
    SaveCoordinator saver([&sql](const CompletedTest& test) { return sql.saveTest(test, 1700000000); }, 1);
    QObject::connect(&f.engine(), &RunEngine::testCompleted, &saver, &SaveCoordinator::requestSave);
    std::optional<int> savedId;
    QObject::connect(&saver, &SaveCoordinator::testSaved,
                     [&](int id, const CompletedTest&) { savedId = id; });
    f.load(protocol);
    f.engine().setAdministrator(QStringLiteral("1"), QStringLiteral("KEZ Administrator"));
    f.engine().setComment(comment);
    f.athlete(script);
    f.runAndCountIn();
    f.advance(20000);
    return savedId;
}

void TestTestSaving::goNoGoTestIsStoredWhole() {
    const QString comment = QStringLiteral("Tom's 100% effort; 'quoted' %_ \\ 测试");
    const auto id = runAndSave(
        protocolOf(6, {"1,1", "1,2", "N1,3", "1,4", "1,5", "2,1", "N2,2", "2,3", "2,4", "2,5"}, 800),
        QStringLiteral("300,300,300,300,300,-,-,300,-,300"), comment);
    QVERIFY(id);
    QCOMPARE(*id, countRows(QStringLiteral("select max(test_UNID) from tests")));

    QSqlQuery query(QSqlDatabase::database(Connection));
    QVERIFY(query.exec(QStringLiteral("select * from tests where test_UNID = %1").arg(*id)));
    QVERIFY(query.next());
    const QSqlRecord record = query.record();
    QCOMPARE(record.count(), 31);
    const QVariantList expected = {*id,      0,        7,    1,    0,  1700000000, 6,        comment,
                                   800,      400,      500,  10,   0,  16777215,   16777215, 1,
                                   16777215, 16777215, 1,    0,    10, 300,        300,      300,
                                   1800,     0.0,      75.0, 50.0, 0,  1,          0};
    for (int column = 0; column < 31; ++column)
        QVERIFY2(query.value(column) == expected[column],
                 qPrintable(QStringLiteral("%1: %2 instead of %3")
                                .arg(record.fieldName(column), query.value(column).toString(),
                                     expected[column].toString())));

    QCOMPARE(countRows(QStringLiteral("select count(*) from results where test_UNID = %1").arg(*id)), 10);
    QCOMPARE(
        countRows(
            QStringLiteral("select count(*) from results where test_UNID = %1 and result_AUX = 1").arg(*id)),
        2);
    QVERIFY(query.exec(
        QStringLiteral("select result_AUX, result_Q, result_L, result_TIME1, result_TIME2 from results where "
                       "test_UNID = %1 order by result_UNID")
            .arg(*id)));
    QVERIFY(query.next());
    QCOMPARE(query.value(3).toInt(), 300);
    QVERIFY(query.next() && query.next());
    QCOMPARE(query.value(0).toInt(), 1); // step 3 is the no-go step
    QCOMPARE(query.value(1).toInt(), 1);
    QCOMPARE(query.value(2).toInt(), 3);
    QCOMPARE(query.value(3).toInt(), 300); // struck anyway
    // A protocol id comparison stays numeric.
    QCOMPARE(
        countRows(
            QStringLiteral("select count(*) from tests where test_UNID = %1 and protocol_UNID < 2").arg(*id)),
        1);
}

void TestTestSaving::storedTimesFollowTheMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("time1");
    QTest::addColumn<QList<int>>("time2");
    QTest::newRow("self-paced: running time and step time")
        << 0 << "600,500,800" << QList<int>{600, 1100, 1900} << QList<int>{600, 500, 800};
    QTest::newRow("fixed interval: reaction time and 0")
        << 1 << "300,-,420" << QList<int>{300, 0, 420} << QList<int>{0, 0, 0};
}

void TestTestSaving::storedTimesFollowTheMode() {
    QFETCH(int, mode);
    QFETCH(QString, script);
    QFETCH(QList<int>, time1);
    QFETCH(QList<int>, time2);
    const auto id = runAndSave(protocolOf(mode, {"1,1", "1,2", "1,3"}, 1000), script, QString());
    QVERIFY(id);
    QSqlQuery query(QSqlDatabase::database(Connection));
    QVERIFY(query.exec(
        QStringLiteral(
            "select result_TIME1, result_TIME2 from results where test_UNID = %1 order by result_UNID")
            .arg(*id)));
    QList<int> stored1;
    QList<int> stored2;
    while (query.next()) {
        stored1 << query.value(0).toInt();
        stored2 << query.value(1).toInt();
    }
    QCOMPARE(stored1, time1);
    QCOMPARE(stored2, time2);
    // No comment is stored as '' (as a comment deleted later is), never as NULL.
    QVERIFY(
        query.exec(QStringLiteral("select test_COMMENT is null, test_COMMENT from tests where test_UNID = %1")
                       .arg(*id)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QCOMPARE(query.value(1).toString(), QString());
}

void TestTestSaving::failedSaveStoresNothing() {
    QSqlDatabase db = QSqlDatabase::database(Connection);
    const int testsBefore = countRows(QStringLiteral("select count(*) from tests"));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("alter table results rename to results_away")));

    EngineFixture f;
    SqlBenchData sql(Connection);
    SaveCoordinator saver([&sql](const CompletedTest& test) { return sql.saveTest(test, 1700000000); }, 1);
    QObject::connect(&f.engine(), &RunEngine::testCompleted, &saver, &SaveCoordinator::requestSave);
    std::vector<BenchMessage> failures;
    QObject::connect(&saver, &SaveCoordinator::saveFailed,
                     [&](const BenchMessage& message) { failures.push_back(message); });
    int peerCommands = 0;
    QObject::connect(&saver, &SaveCoordinator::peerCommand, [&](int, int) { ++peerCommands; });
    f.load(protocolOf(0, {"1,1", "1,2"}));
    f.athlete("300,300");
    f.runAndCountIn();
    f.advance(2000);

    QVERIFY(query.exec(QStringLiteral("alter table results_away rename to results")));
    QCOMPARE(failures.size(), std::size_t(1));
    QVERIFY2(failures.front().text.contains(QStringLiteral("results")), qPrintable(failures.front().text));
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests")), testsBefore);
    QCOMPARE(peerCommands, 0);
    QVERIFY(f.state().controls.benchEnabled); // the bench stays usable

    // The failed test is kept, and stored ahead of the next one once the database is back.
    QVERIFY(failures.front().text.contains(QStringLiteral("仍保留")));
    QCOMPARE(saver.unsavedCount(), 1);
    std::vector<std::size_t> savedSteps;
    QObject::connect(&saver, &SaveCoordinator::testSaved,
                     [&](int, const CompletedTest& test) { savedSteps.push_back(test.results.size()); });
    f.load(protocolOf(0, {"1,1", "1,2", "1,3"}));
    f.athlete("300,300,300");
    f.runAndCountIn();
    f.advance(2000);
    QCOMPARE(savedSteps, (std::vector<std::size_t>{2, 3}));
    QCOMPARE(saver.unsavedCount(), 0);
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests")), testsBefore + 2);
    QCOMPARE(peerCommands, 2);
    QCOMPARE(failures.size(), std::size_t(1));
}

// Another program holding the station's file locked: the operator reads one sentence naming the
// file and what to do, not the driver's words glued to Qt's.
void TestTestSaving::aLockedFileIsNamedWithWhatToDo() {
    if (m_backend != Backend::SQLite)
        QSKIP("a lock on the station's file is SQLite's");
    const QString holder = QStringLiteral("lock holder");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(m_database->databaseFile());
        QVERIFY(other.open());
        QSqlQuery hold(other);
        QVERIFY2(hold.exec(QStringLiteral("begin exclusive")), qPrintable(hold.lastError().text()));

        EngineFixture f;
        SqlBenchData sql(Connection);
        SaveCoordinator saver([&sql](const CompletedTest& test) { return sql.saveTest(test, 1700000000); },
                              1);
        QObject::connect(&f.engine(), &RunEngine::testCompleted, &saver, &SaveCoordinator::requestSave);
        std::vector<BenchMessage> failures;
        QObject::connect(&saver, &SaveCoordinator::saveFailed,
                         [&](const BenchMessage& message) { failures.push_back(message); });
        f.load(protocolOf(0, {"1,1", "1,2"}));
        f.athlete("300,300");
        f.runAndCountIn();
        f.advance(2000);
        QVERIFY(hold.exec(QStringLiteral("rollback")));

        QCOMPARE(failures.size(), std::size_t(1));
        const QString text = failures.front().text;
        QVERIFY2(text.contains(m_database->databaseFile()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("正被另一个程序锁定使用")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Unable to")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("database is locked")), qPrintable(text));
        QVERIFY(saver.retryUnsaved()); // stored once the other program has finished
        other.close();
    }
    QSqlDatabase::removeDatabase(holder);
}

void TestTestSaving::unsavedTestIsTriedAgainAtClose() {
    std::vector<bool> outcomes{false, false, true};
    std::size_t attempt = 0;
    SaveCoordinator saver(
        [&](const CompletedTest&) {
            const bool saved = outcomes[attempt++];
            return SaveOutcome{saved, saved ? 7 : 0,
                               saved ? QString() : QStringLiteral("database is locked")};
        },
        1);
    std::vector<BenchMessage> failures;
    QObject::connect(&saver, &SaveCoordinator::saveFailed,
                     [&](const BenchMessage& message) { failures.push_back(message); });
    saver.requestSave(CompletedTest{});
    QVERIFY(!saver.retryUnsaved(true)); // still locked: the operator is told it will be lost
    QCOMPARE(failures.size(), std::size_t(2));
    QVERIFY(failures.back().text.contains(QStringLiteral("将丢失")));
    QVERIFY(saver.retryUnsaved(true));
    QCOMPARE(saver.unsavedCount(), 0);
    QCOMPARE(attempt, std::size_t(3));

    // Where waiting tests are also kept as files, closing does not lose them, and says so.
    outcomes = {false, false};
    attempt = 0;
    int keptCalls = 0;
    bool diskTakesFiles = true;
    saver.setUnsavedKeeper([&keptCalls, &diskTakesFiles](const CompletedTest&) {
        ++keptCalls;
        return diskTakesFiles;
    });
    saver.requestSave(CompletedTest{});
    QVERIFY(!saver.retryUnsaved(true));
    QVERIFY(keptCalls > 0);
    QVERIFY(!failures.back().text.contains(QStringLiteral("将丢失")));
    QVERIFY(failures.back().text.contains(QStringLiteral("仍保留在文件中")));

    // A full disk that takes no file either: the close says the test is lost, not kept.
    outcomes = {false, false};
    attempt = 0;
    diskTakesFiles = false;
    QVERIFY(!saver.retryUnsaved(true));
    QVERIFY2(failures.back().text.contains(QStringLiteral("1 个未保存的测试将丢失")) &&
                 !failures.back().text.contains(QStringLiteral("仍保留在文件中")),
             qPrintable(failures.back().text));
}

void TestTestSaving::testStoredLaterKeepsTheTimeItEnded() {
    SqlBenchData sql(Connection);
    bool locked = true;
    std::vector<int> ids;
    SaveCoordinator saver(
        [&](const CompletedTest& test) {
            if (locked)
                return SaveOutcome{false, 0, QStringLiteral("database is locked")};
            const SaveOutcome outcome = sql.saveTest(test, test.endedSeconds);
            ids.push_back(outcome.testId);
            return outcome;
        },
        1);
    qint64 now = 1700000100;
    saver.setWallClock([&now] { return now; });
    CompletedTest test;
    test.clientId = QStringLiteral("1");
    test.protocolId = QStringLiteral("1");
    saver.requestSave(test); // ends at ...100 and cannot be stored
    now = 1700000700;
    locked = false;
    saver.requestSave(test); // ends at ...700; the first goes in ahead of it
    QCOMPARE(ids.size(), std::size_t(2));
    QCOMPARE(countRows(QStringLiteral("select test_CREATION from tests where test_UNID = %1").arg(ids[0])),
             1700000100);
    QCOMPARE(countRows(QStringLiteral("select test_CREATION from tests where test_UNID = %1").arg(ids[1])),
             1700000700);

    // A second bench's test waits for the first bench, but keeps the time it ended.
    std::vector<qint64> stamped;
    SaveCoordinator second(
        [&](const CompletedTest& t) {
            stamped.push_back(t.endedSeconds);
            return SaveOutcome{true, 1, QString()};
        },
        2);
    second.setWallClock([&now] { return now; });
    now = 1700000800;
    second.requestSave(test);
    now = 1700000900;
    second.peerSaved(1);
    QCOMPARE(stamped, (std::vector<qint64>{1700000800}));
}

void TestTestSaving::secondBenchSavesAfterTheFirst() {
    // Each stored test is recorded as its bench and the run it belongs to, e.g. "F1", "S1".
    std::vector<QString> order;
    auto recorder = [&order](const QString& bench) {
        return [&order, bench](const CompletedTest& test) {
            order.push_back(bench + QString::number(test.batchId));
            return SaveOutcome{true, static_cast<int>(order.size()), QString()};
        };
    };
    SaveCoordinator first(recorder(QStringLiteral("F")), 1);
    SaveCoordinator second(recorder(QStringLiteral("S")), 2);
    QObject::connect(&first, &SaveCoordinator::peerCommand, [&second](int code, int value) {
        if (code == 8)
            second.peerSaved(value);
    });
    QSignalSpy waiting(&second, &SaveCoordinator::waitingForPeerChanged);
    auto testOfRun = [](int run) {
        CompletedTest test;
        test.batchId = run; // only a label here
        return test;
    };
    auto stored = [&order] { return QStringList(order.begin(), order.end()).join(QLatin1Char(' ')); };

    // Run 1: the second bench finishes first and waits, saying so, until the first has stored.
    second.firstBenchRunStarts();
    second.requestSave(testOfRun(1));
    QVERIFY(second.waitingForPeer());
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.last().at(0).toBool(), true);
    QCOMPARE(stored(), QString());
    first.requestSave(testOfRun(1));
    QCOMPARE(stored(), QStringLiteral("F1 S1"));
    QCOMPARE(waiting.last().at(0).toBool(), false);

    // Run 2: the first bench stores, the second bench's test is stopped. The save note of run 2
    // must not let run 3's second-bench test in before the first bench's test of run 3.
    second.firstBenchRunStarts();
    first.requestSave(testOfRun(2));
    second.firstBenchRunStarts();
    second.requestSave(testOfRun(3));
    QVERIFY(second.waitingForPeer());
    first.requestSave(testOfRun(3));
    QCOMPARE(stored(), QStringLiteral("F1 S1 F2 F3 S3"));

    // Run 4: only the second bench finishes; the first bench's Stop lets its test in (the first
    // bench has none for this run), and run 5 then pairs up again without falling a run behind.
    second.firstBenchRunStarts();
    second.requestSave(testOfRun(4));
    second.firstBenchStopped();
    QVERIFY(!second.waitingForPeer());
    QTRY_COMPARE(stored(), QStringLiteral("F1 S1 F2 F3 S3 S4"));
    second.firstBenchRunStarts();
    second.requestSave(testOfRun(5));
    first.requestSave(testOfRun(5));
    QCOMPARE(stored(), QStringLiteral("F1 S1 F2 F3 S3 S4 F5 S5"));

    // Run 6: the first bench's test ends without a save note (a Run during the run, a failed
    // save): its next Run lets the held test in before anything of run 7.
    second.firstBenchRunStarts();
    second.requestSave(testOfRun(6));
    second.firstBenchRunStarts();
    QVERIFY(!second.waitingForPeer());
    QTRY_COMPARE(stored(), QStringLiteral("F1 S1 F2 F3 S3 S4 F5 S5 S6"));
    first.requestSave(testOfRun(7));
    second.requestSave(testOfRun(7));
    QCOMPARE(stored(), QStringLiteral("F1 S1 F2 F3 S3 S4 F5 S5 S6 F7 S7"));

    // A bench on its own (no Run or Stop from a first bench): a held test never gets lost to
    // the next one.
    second.requestSave(testOfRun(8));
    second.requestSave(testOfRun(9));
    QCOMPARE(stored(), QStringLiteral("F1 S1 F2 F3 S3 S4 F5 S5 S6 F7 S7 S8"));
    QVERIFY(second.waitingForPeer());
}

void TestTestSaving::builtInProtocolAndAdministratorLoad() {
    SqlBenchData sql(Connection);
    QString error;
    const auto protocol = sql.readProtocol(QStringLiteral("1"), &error);
    QVERIFY2(protocol, qPrintable(error));
    QVERIFY(!protocol->name.isEmpty());
    QCOMPARE(protocol->mode, 0);
    QCOMPARE(protocol->steps.size(), std::size_t(10));
    QVERIFY(!sql.readProtocol(QStringLiteral("99999"), &error));
    QVERIFY(!sql.readProtocol(QStringLiteral("1; drop table tests"), &error));
    const auto admin = sql.readClientName(QStringLiteral("1"), &error);
    QVERIFY(admin);
    QVERIFY(admin->contains(QLatin1Char(' ')));
}

// Two stations (here two connections on two threads) finishing tests at the same moment: every
// test is stored whole, with its own id and all of its steps.
void TestTestSaving::twoConnectionsStoringAtOnceBothStoreWhole() {
    constexpr int TestsPerStation = 40;
    const int testsBefore = countRows(QStringLiteral("select count(*) from tests"));
    const QString databaseFile = m_database->databaseFile();
    std::vector<QString> errors(2);
    std::vector<std::vector<int>> ids(2);
    auto station = [&](int index) {
        const QString connection = QStringLiteral("station-%1").arg(index);
        {
            QString error;
            if (!openDatabase(connection, databaseFile, &error).isOpen()) {
                errors[index] = error;
                return;
            }
            SqlBenchData sql(connection);
            CompletedTest test;
            test.clientId = QStringLiteral("1");
            test.protocolId = QStringLiteral("1");
            test.comment = QStringLiteral("station %1").arg(index);
            for (int step = 0; step < 5 + index; ++step)
                test.results.push_back(StepResult{false, 1, step + 1, 300 + step, 0});
            for (int i = 0; i < TestsPerStation && errors[index].isEmpty(); ++i) {
                const SaveOutcome outcome = sql.saveTest(test, 1700000000 + i);
                if (!outcome.saved)
                    errors[index] = outcome.error;
                ids[index].push_back(outcome.testId);
            }
        }
        closeDatabase(connection);
    };
    std::unique_ptr<QThread> first(QThread::create(station, 0));
    std::unique_ptr<QThread> second(QThread::create(station, 1));
    first->start();
    second->start();
    QVERIFY(first->wait(60000) && second->wait(60000));
    QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests")), testsBefore + 2 * TestsPerStation);
    QSet<int> distinct;
    for (int index = 0; index < 2; ++index) {
        for (int id : ids[index]) {
            distinct.insert(id);
            QCOMPARE(countRows(QStringLiteral("select count(*) from results where test_UNID = %1").arg(id)),
                     5 + index);
        }
    }
    QCOMPARE(distinct.size(), 2 * TestsPerStation);
}

void TestTestSaving::theServerRecordsWhichStationStoredATest() {
    const auto id = runAndSave(protocolOf(0, {"1,1", "1,2"}), QStringLiteral("300,300"), QString());
    QVERIFY(id);
    if (m_backend == Backend::SQLite) {
        // A SQLite file is one station's own: it has no station table, and the shared tables
        // are as they always were.
        QCOMPARE(countRows(QStringLiteral("select count(*) from sqlite_master where name = 'test_stations'")),
                 0);
        return;
    }
    QSqlQuery query(QSqlDatabase::database(Connection));
    QVERIFY(
        query.exec(QStringLiteral("select station_NAME from test_stations where test_UNID = %1").arg(*id)));
    QVERIFY(query.next());
    // The name as configured, spaces and all, from the connection that stored the test.
    QCOMPARE(query.value(0).toString(), QStringLiteral("Room 1 训练室"));
    // Every stored test has its station: none is left without one.
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests where test_UNID not in "
                                      "(select test_UNID from test_stations)")),
             0);
}

// A program killed between a kept test's commit and the removal of its file leaves the file
// behind: the next program that takes it finds its identity stored and removes it, storing
// nothing. The database's own table of identities must exist on both back ends for this.
void TestTestSaving::aKeptFileLeftAfterItsTestWasStoredIsNotStoredAgain() {
    QTemporaryDir folder;
    SqlBenchData sql(Connection);
    bool away = true;
    UnsavedTestKeeper keeper(folder.path(), [&](const CompletedTest& test) {
        return away ? SaveOutcome{false, 0, QStringLiteral("server away")}
                    : sql.saveTest(test, test.endedSeconds);
    });
    CompletedTest test;
    test.clientId = QStringLiteral("1");
    test.protocolId = QStringLiteral("1");
    test.adminId = QStringLiteral("1");
    test.endedSeconds = 1700001000;
    test.lightCount = 2;
    test.results = {StepResult{false, 1, 1, 310, 0}, StepResult{false, 1, 2, 320, 0}};
    QVERIFY(!keeper.save(test).saved);
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile keptFile(folder.filePath(files.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    const QByteArray kept = keptFile.readAll();
    keptFile.close();

    // The bench's queue tries the test as it ended; the keeper stores it under its file's identity.
    const int testsBefore = countRows(QStringLiteral("select count(*) from tests"));
    away = false;
    const SaveOutcome stored = keeper.save(test);
    QVERIFY2(stored.saved, qPrintable(stored.error));
    QVERIFY(!stored.alreadyStored);
    QVERIFY(!keptFile.exists());
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests")), testsBefore + 1);

    // The kill: the file is back as it was. The next session takes it and stores nothing.
    QVERIFY(keptFile.open(QIODevice::WriteOnly));
    keptFile.write(kept);
    keptFile.close();
    UnsavedTestKeeper nextSession(folder.path(),
                                  [&](const CompletedTest& t) { return sql.saveTest(t, t.endedSeconds); });
    QString unreadable;
    const std::vector<CompletedTest> waiting = nextSession.takeKeptTests(&unreadable);
    QCOMPARE(waiting.size(), std::size_t(1));
    QVERIFY(!waiting.front().keptId.isEmpty());
    const SaveOutcome again = nextSession.save(waiting.front());
    QVERIFY2(again.saved, qPrintable(again.error));
    QVERIFY(again.alreadyStored);
    QCOMPARE(again.testId, stored.testId);
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests")), testsBefore + 1);
    QVERIFY(!keptFile.exists());
    QCOMPARE(nextSession.keptCount(), 0);
}

// A test run on the touch board stores the delay taken off its times, its stray touches and its
// frame lag in a row of their own, also when it was kept in a file while the database was away;
// a test on a light panel stores none.
void TestTestSaving::aTouchBoardTestStoresItsRecordBesideIt() {
    QTemporaryDir folder;
    SqlBenchData sql(Connection);
    bool away = true;
    const auto save = [&](const CompletedTest& test) {
        return away ? SaveOutcome{false, 0, QStringLiteral("server away")}
                    : sql.saveTest(test, test.endedSeconds);
    };
    UnsavedTestKeeper keeper(folder.path(), save);
    CompletedTest test;
    test.clientId = QStringLiteral("1");
    test.protocolId = QStringLiteral("1");
    test.adminId = QStringLiteral("1");
    test.endedSeconds = 1700002000;
    test.lightCount = 1;
    test.results = {StepResult{false, 1, 1, 262, 0}};
    test.touchBoard = TouchBoardRecord{45, 3, 12, TimingFigures{1.5, 4.25, 6.0}};
    QVERIFY(!keeper.save(test).saved);

    away = false;
    UnsavedTestKeeper nextSession(folder.path(), save);
    QString unreadable;
    const std::vector<CompletedTest> waiting = nextSession.takeKeptTests(&unreadable);
    QCOMPARE(waiting.size(), std::size_t(1));
    QCOMPARE(waiting.front().touchBoard, test.touchBoard);
    const SaveOutcome stored = nextSession.save(waiting.front());
    QVERIFY2(stored.saved, qPrintable(stored.error));
    QSqlQuery query(QSqlDatabase::database(Connection));
    QVERIFY(query.exec(
        QStringLiteral("select touch_DELAY_MS, touch_STRAY_TOUCHES, touch_FRAMES, touch_LAG_MEDIAN_MS, "
                       "touch_LAG_P99_MS, touch_LAG_MAX_MS from touch_board_tests where test_UNID = %1")
            .arg(stored.testId)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 45);
    QCOMPARE(query.value(1).toInt(), 3);
    QCOMPARE(query.value(2).toInt(), 12);
    QCOMPARE(query.value(3).toDouble(), 1.5);
    QCOMPARE(query.value(4).toDouble(), 4.25);
    QCOMPARE(query.value(5).toDouble(), 6.0);

    // The timing check lists it, newest first, with its time of saving.
    QString error;
    const std::vector<StoredTouchBoardTest> listed =
        readStoredTouchBoardTests(QSqlDatabase::database(Connection), 10, &error);
    QVERIFY2(!listed.empty(), qPrintable(error));
    QCOMPARE(listed.front().testId, qint64(stored.testId));
    QCOMPARE(listed.front().createdSeconds, test.endedSeconds);
    QCOMPARE(listed.front().record, *test.touchBoard);

    CompletedTest onPanel = test;
    onPanel.touchBoard.reset();
    const SaveOutcome plain = sql.saveTest(onPanel, onPanel.endedSeconds);
    QVERIFY2(plain.saved, qPrintable(plain.error));
    QCOMPARE(
        countRows(
            QStringLiteral("select count(*) from touch_board_tests where test_UNID = %1").arg(plain.testId)),
        0);
}

// The database refuses one test for its own values (here a rule of the database: a trigger
// that refuses its comment): trying it again stores nothing, so it is set aside in its file for
// the operator, and the tests waiting behind it, and the next one, are stored. A database that
// is away sets nothing aside (aKeptFileLeft..., unsavedTestIsTriedAgainAtClose).
void TestTestSaving::aTestTheDatabaseRefusesIsSetAsideAndTheRestStored() {
    QSqlDatabase db = QSqlDatabase::database(Connection);
    QSqlQuery rule(db);
    if (m_backend == Backend::SQLite) {
        QVERIFY(
            rule.exec(QStringLiteral("create trigger refuse_comment before insert on tests when "
                                     "new.test_COMMENT = 'refuse me' begin select raise(abort, 'this comment "
                                     "is not taken'); end")));
    } else {
        QVERIFY(rule.exec(
            QStringLiteral("create function refuse_comment() returns trigger language plpgsql as $$ "
                           "begin if new.test_COMMENT = 'refuse me' then raise exception 'this "
                           "comment is not taken'; end if; return new; end $$")));
        QVERIFY(rule.exec(QStringLiteral("create trigger refuse_comment before insert on tests for each row "
                                         "execute function refuse_comment()")));
    }
    QTemporaryDir folder;
    SqlBenchData sql(Connection);
    bool away = true;
    UnsavedTestKeeper keeper(folder.path(), [&](const CompletedTest& test) {
        return away ? SaveOutcome{false, 0, QStringLiteral("server away")}
                    : sql.saveTest(test, test.endedSeconds);
    });
    SaveCoordinator saves([&keeper](const CompletedTest& test) { return keeper.save(test); }, 1);
    saves.setUnsavedKeeper([&keeper](const CompletedTest& test) { return keeper.keep(test); });
    QStringList told;
    QObject::connect(&saves, &SaveCoordinator::saveFailed,
                     [&](const BenchMessage& message) { told << message.text; });
    auto test = [](qint64 ended, const QString& comment) {
        CompletedTest t;
        t.clientId = t.protocolId = t.adminId = QStringLiteral("1");
        t.endedSeconds = ended;
        t.comment = comment;
        t.lightCount = 1;
        t.results = {StepResult{false, 1, 1, 300, 300}};
        return t;
    };
    const int testsBefore = countRows(QStringLiteral("select count(*) from tests"));
    // Two tests wait while the database is away; the older one it will refuse.
    saves.requestSave(test(1700002000, QStringLiteral("refuse me")));
    saves.requestSave(test(1700002001, QStringLiteral("waited")));
    QCOMPARE(saves.unsavedCount(), 2);
    told.clear();

    away = false;
    saves.requestSave(test(1700002002, QStringLiteral("next")));
    QCOMPARE(saves.unsavedCount(), 0);
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests")), testsBefore + 2);
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests where test_COMMENT = 'refuse me'")), 0);
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QDir::toNativeSeparators(folder.filePath(files.first()))) &&
                 told.first().contains(QStringLiteral("this comment is not taken")),
             qPrintable(told.first()));
    QCOMPARE(keeper.keptCount(), 0);

    // The next session finds the file again: once the rule is mended it is stored.
    QVERIFY(rule.exec(QStringLiteral("drop trigger refuse_comment") +
                      (m_backend == Backend::SQLite ? QString() : QStringLiteral(" on tests"))));
    UnsavedTestKeeper nextSession(folder.path(),
                                  [&](const CompletedTest& t) { return sql.saveTest(t, t.endedSeconds); });
    QString unreadable;
    const std::vector<CompletedTest> waiting = nextSession.takeKeptTests(&unreadable);
    QCOMPARE(waiting.size(), std::size_t(1));
    QVERIFY(nextSession.save(waiting.front()).saved);
    QCOMPARE(countRows(QStringLiteral("select count(*) from tests where test_COMMENT = 'refuse me'")), 1);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 0);
}

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestTestSaving, QCoreApplication)
#include "test_test_saving.moc"
