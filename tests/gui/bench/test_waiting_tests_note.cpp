// The bench's status bar shows how many finished tests wait to be stored for as long as any
// waits: after a failed save (already while its message box is open), after tests kept by an
// earlier run that still cannot be stored at start, and it goes once the waiting tests are in.

#include "bench_rig.h"
#include "test_main.h"
#include "data/unix_time.h"
#include "installed_database.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"
#include "scripted_scheduling.h"

#include <QDir>
#include <QLabel>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Check = QStringLiteral("check");

CompletedTest finishedTest(qint64 endedSeconds) {
    CompletedTest test;
    test.clientId = QStringLiteral("1");
    test.protocolId = QStringLiteral("1");
    test.endedSeconds = endedSeconds;
    test.lightCount = 1;
    test.results.push_back(StepResult{false, 1, 1, 321, 0});
    return test;
}

// A second connection that takes the results table away (every save fails) and brings it back.
class DatabaseSwitch {
public:
    explicit DatabaseSwitch(const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Check);
        db.setDatabaseName(file);
        db.open();
    }
    ~DatabaseSwitch() { QSqlDatabase::removeDatabase(Check); }
    bool away() { return run(QStringLiteral("alter table results rename to results_away")); }
    bool back() { return run(QStringLiteral("alter table results_away rename to results")); }
    int storedTests() {
        QSqlQuery query(QSqlDatabase::database(Check));
        return query.exec(QStringLiteral("select count(*) from tests")) && query.next()
                   ? query.value(0).toInt()
                   : -1;
    }

private:
    bool run(const QString& sql) { return QSqlQuery(QSqlDatabase::database(Check)).exec(sql); }
};

} // namespace

class TestWaitingTestsNote : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_installed = std::make_unique<InstalledDatabase>();
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        // Timers with real-time priority: no timing note, so the status bar is the count's alone.
        m_options = silentVirtualPanel();
        m_options.priorityChain = &m_chain;
    }
    void cleanup() { m_installed.reset(); }

    void countShownWhileTestsWaitAndGoneAfterTheRetry() {
        DatabaseSwitch database(m_installed->databaseFile());
        BenchRig rig(m_installed->root(), QString(), m_options);
        rig.bench->show();
        QTRY_VERIFY(m_chain.weakestOutcome().has_value());
        QCoreApplication::processEvents();
        QLabel* note = rig.bench->WaitingTestsNote;
        QVERIFY(!note->isVisible());
        QVERIFY(!rig.bench->statusBar()->isVisible());

        QVERIFY(database.away());
        QStringList onScreenAtTheBox;
        rig.messages.whenShown = [&](const RecordingPresenter::Message&) {
            onScreenAtTheBox << (note->isVisible() ? note->text() : QString());
        };
        rig.station->saves().requestSave(finishedTest(1700000001));
        rig.station->saves().requestSave(finishedTest(1700000002));
        QCOMPARE(onScreenAtTheBox, (QStringList{"等待保存的测试：1", "等待保存的测试：2"}));
        QVERIFY(note->isVisible());
        QVERIFY(rig.bench->statusBar()->isVisible());
        const QString folder = QDir::toNativeSeparators(unsavedTestsFolder(m_installed->root()) + QLatin1Char('/'));
        QVERIFY2(note->toolTip().contains(folder) && note->toolTip().contains(QStringLiteral("30 秒")),
                 qPrintable(note->toolTip()));

        // A timed note on the other bench leaves the count where it is, and the bar stays after it.
        rig.bench->statusBar()->showMessage(QStringLiteral("The second test bench closed."), 10);
        QVERIFY(note->isVisible());
        QTRY_VERIFY(rig.bench->statusBar()->currentMessage().isEmpty());
        QVERIFY(rig.bench->statusBar()->isVisible());

        // The retry that runs every 30 seconds while no test runs, still failing, then through.
        QVERIFY(!rig.station->saves().retryUnsavedQuietly());
        QCOMPARE(note->text(), QStringLiteral("等待保存的测试：2"));
        QVERIFY(database.back());
        QVERIFY(rig.station->saves().retryUnsavedQuietly());
        QVERIFY(!note->isVisible());
        // The count gives way to the confirmation of the last test stored.
        QVERIFY(rig.bench->SavedTestNote->isVisible());
        QVERIFY(rig.bench->SavedTestNote->text().startsWith(QStringLiteral("测试 2 已保存")));
        QCOMPARE(rig.messages.messages.size(), 2); // the quiet retries opened no box
        QCOMPARE(database.storedTests(), 2);
    }

    // After each stored test the bar says which test went in, for whom and when; a save that then
    // fails takes that confirmation away, so it never stands for the test that was not stored.
    void aStoredTestIsConfirmedUntilASaveFails() {
        DatabaseSwitch database(m_installed->databaseFile());
        BenchRig rig(m_installed->root(), QString(), m_options);
        rig.bench->show();
        QTRY_VERIFY(m_chain.weakestOutcome().has_value());
        QCoreApplication::processEvents();
        QLabel* saved = rig.bench->SavedTestNote;
        QVERIFY(!saved->isVisible());

        const qint64 fivePastTwo = ToUnixSeconds(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 30)));
        rig.station->saves().requestSave(finishedTest(fivePastTwo));
        QCOMPARE(database.storedTests(), 1);
        QVERIFY(saved->isVisible());
        QVERIFY(rig.bench->statusBar()->isVisible());
        // No client on the bench: the stored test's client is named by its id.
        QCOMPARE(saved->text(), QStringLiteral("测试 1 已保存：1 14:05"));

        QVERIFY(database.away());
        rig.station->saves().requestSave(finishedTest(fivePastTwo + 60));
        QVERIFY(!saved->isVisible());
        QVERIFY(rig.bench->WaitingTestsNote->isVisible());
        QVERIFY(database.back());
    }

    void testsKeptByAnEarlierRunAreCountedAtStart() {
        UnsavedTestKeeper(unsavedTestsFolder(m_installed->root()), {}).keep(finishedTest(1700000001));
        DatabaseSwitch database(m_installed->databaseFile());
        QVERIFY(database.away());
        BenchRig rig(m_installed->root(), QString(), m_options);
        rig.bench->show();
        QVERIFY(rig.bench->WaitingTestsNote->isVisible());
        QCOMPARE(rig.bench->WaitingTestsNote->text(), QStringLiteral("等待保存的测试：1"));
        QVERIFY(rig.bench->statusBar()->isVisible());
        QVERIFY(database.back());
    }

private:
    ScriptedScheduling m_granted{99};
    RealtimePriorityChain m_chain{m_granted, nullptr};
    BenchStationOptions m_options;
    std::unique_ptr<InstalledDatabase> m_installed;
};

KEZ_TEST_MAIN(TestWaitingTestsNote)
#include "test_waiting_tests_note.moc"
