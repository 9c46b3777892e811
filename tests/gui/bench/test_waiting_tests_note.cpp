// The bench's status bar shows how many finished tests wait to be stored for as long as any
// waits: after a failed save (already while its message box is open), after tests kept by an
// earlier run that still cannot be stored at start, and it goes once the waiting tests are in.
// And the history strip beside the grid, which a stored test joins.

#include "bench/client_history_strip.h"
#include "bench_rig.h"
#include "client_and_protocol_rows.h"
#include "data/unix_time.h"
#include "engine/run_engine.h"
#include "installed_database.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"
#include "scripted_scheduling.h"
#include "storable_test.h"
#include "test_main.h"

#include <QDir>
#include <QLabel>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStatusTipEvent>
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
        const QString folder =
            QDir::toNativeSeparators(unsavedTestsFolder(m_installed->root()) + QLatin1Char('/'));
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
        StatusNote* saved = rig.bench->SavedTestNote;
        QVERIFY(!saved->isVisible());

        const qint64 fivePastTwo = ToUnixSeconds(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 30)));
        rig.station->saves().requestSave(finishedTest(fivePastTwo));
        QCOMPARE(database.storedTests(), 1);
        QVERIFY(saved->isVisible());
        QVERIFY(rig.bench->statusBar()->isVisible());
        // No client on the bench: the stored test's client is named by its id.
        QCOMPARE(saved->text(), QStringLiteral("测试 1 已保存：1 14:05"));

        // A long menu hint beside the confirmation: the bar keeps the words that fit, cut
        // nowhere inside a word, and its hint holds the whole text; the confirmation stays whole.
        const QString hint =
            QStringLiteral("The slave test bench needs a second panel with ID 2: add one with "
                           "Options > \"Add Second Virtual Panel\", or plug in a second light "
                           "panel and wait a second. The second bench opens beside this one.");
        QStatusTipEvent tip(hint);
        QCoreApplication::sendEvent(rig.bench.get(), &tip);
        QCOMPARE(rig.bench->statusMessage(), hint);
        StatusNote* message = rig.bench->StatusMessage;
        QTRY_VERIFY(message->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(saved->isWhole());
        QVERIFY(!message->isWhole()); // the bench is not wide enough for both
        QVERIFY2(message->text().endsWith(QChar(0x2026)) && hint.startsWith(message->text().chopped(1)) &&
                     hint.at(message->text().size() - 1) == QLatin1Char(' '),
                 qPrintable(message->text()));
        QVERIFY(message->toolTip().contains(hint));
        QVERIFY(message->geometry().right() < saved->geometry().left());
        QStatusTipEvent none{QString()};
        QCoreApplication::sendEvent(rig.bench.get(), &none);
        QCOMPARE(rig.bench->statusMessage(), QString());

        QVERIFY(database.away());
        rig.station->saves().requestSave(finishedTest(fivePastTwo + 60));
        QVERIFY(!saved->isVisible());
        QVERIFY(rig.bench->WaitingTestsNote->isVisible());
        QVERIFY(database.back());
    }

    // The strip shows the client's newest tests of the protocol on the bench (a test whose
    // protocol was changed on the bench ran another one), and the change of the client's series,
    // which leaves the testing program's test out; it follows the client, the protocol and a
    // stored test.
    void theHistoryStripFollowsTheClientTheProtocolAndStoredTests() {
        BenchRig rig(m_installed->root(), QString(), m_options);
        QVERIFY(rig.bench->FormShow());
        ClientHistoryStrip& strip = *rig.bench->HistoryStrip;
        QSqlDatabase db = rig.bench->database();
        const qint64 client = addClient(db, QStringLiteral("Li"), QStringLiteral("Na"));
        const qint64 day = ToUnixSeconds(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        struct Stored {
            int batch, modified, rtAve, hits;
        };
        const Stored stored[] = {{0, 0, 420, 90}, {0, 0, 410, 95},  {0, 0, 400, 100}, {0, 0, 350, 100},
                                 {7, 0, 300, 80}, {0, 1, 200, 100}, {0, 0, 340, 100}};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(runSql(db,
                            QStringLiteral("insert into tests (batch_UNID, client_UNID, protocol_UNID, "
                                           "test_CREATION, test_RT_AVE, test_RT_GOHITS, test_PROTOCOL_MOD) "
                                           "values (?, ?, 1, ?, ?, ?, ?)"),
                            {stored[i].batch, client, day + i * 86400, stored[i].rtAve, stored[i].hits,
                             stored[i].modified}),
                     QString());
        const auto column = [&](QLabel* (ClientHistoryStrip::*label)(int) const) {
            QStringList texts;
            for (int row = 0; row < ClientHistoryStrip::ShownTests; ++row)
                texts << (strip.*label)(row)->text();
            return texts;
        };
        RunEngine& engine = rig.station->engine();
        engine.setClient(QString::number(client), QStringLiteral("Li Na"));
        QTRY_COMPARE(column(&ClientHistoryStrip::dateLabel).first(), QString()); // no protocol yet
        engine.loadProtocol(QStringLiteral("1"));
        QTRY_COMPARE(column(&ClientHistoryStrip::dateLabel),
                     (QStringList{"2026-12-07", "2026-12-05", "2026-12-04", "2026-12-03", "2026-12-02"}));
        QVERIFY(strip.dateLabel(0)->toolTip().contains(QStringLiteral("2026-12-07 09:30")));
        QCOMPARE(column(&ClientHistoryStrip::rtAveLabel),
                 (QStringList{"340 ms", "300 ms", "350 ms", "400 ms", "410 ms"}));
        QCOMPARE(column(&ClientHistoryStrip::hitsLabel), (QStringList{"100%", "80%", "100%", "100%", "95%"}));
        // The series: 420, 410, 400, 350, 340; baseline 410, so the last test is 70 ms faster, in
        // words.
        const QString change = strip.changeLabel()->text();
        QVERIFY2(change.contains(QStringLiteral("快了 70 ms（-17.1 %）")), qPrintable(change));
        QVERIFY(strip.changeLabel()->toolTip().contains(QStringLiteral("410")));

        // Another client without tests of it, then back.
        engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
        QTRY_COMPARE(column(&ClientHistoryStrip::dateLabel).first(), QString());
        QVERIFY(!strip.changeLabel()->text().contains(QStringLiteral("70 ms")));
        engine.setClient(QString::number(client), QStringLiteral("Li Na"));
        QTRY_COMPARE(column(&ClientHistoryStrip::rtAveLabel).first(), QStringLiteral("340 ms"));

        // A test stored for them comes on top at once.
        CompletedTest next = finishedTest(day + 9 * 86400);
        next.clientId = QString::number(client);
        rig.station->saves().requestSave(next);
        QCOMPARE(strip.dateLabel(0)->text(), QStringLiteral("2026-12-10"));
        QCOMPARE(strip.dateLabel(4)->text(), QStringLiteral("2026-12-03"));
        // A second test the same day: both show their time, the other days their date alone.
        CompletedTest later = finishedTest(day + 9 * 86400 + 2 * 3600);
        later.clientId = QString::number(client);
        rig.station->saves().requestSave(later);
        QCOMPARE(
            column(&ClientHistoryStrip::dateLabel),
            (QStringList{"2026-12-10 11:30", "2026-12-10 09:30", "2026-12-07", "2026-12-05", "2026-12-04"}));
    }

    void testsKeptByAnEarlierRunAreCountedAtStart() {
        DatabaseSwitch database(m_installed->databaseFile());
        SqlBenchData data(Check);
        const std::optional<CompletedTest> kept = storableTest(data, 1700000001);
        QVERIFY(kept);
        QVERIFY(UnsavedTestKeeper(unsavedTestsFolder(m_installed->root()), {}).keep(*kept));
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
