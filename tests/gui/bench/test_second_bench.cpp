// Two benches side by side: a first bench in this process on two virtual panels starts the
// real trainer as its second bench (offscreen, same root), and both run one protocol with a
// virtual athlete each. Also: the second bench follows the first one's close, and a second bench
// that hangs or dies leaves the first one unlinked and usable.

#include "bench/test_bench_program.h"
#include "bench_rig.h"
#include "client_and_protocol_rows.h"
#include "engine/run_engine.h"
#include "engine/save_coordinator.h"
#include "first_bench_on_thread.h"
#include "installed_database.h"
#include "pairing/bench_pairing.h"
#include "panel/cusb.h"
#include "panel/virtual_panel_window.h"
#include "programs/testing_batch_dialog.h"
#include "programs/testing_program.h"
#include "settings/settings_file.h"
#include "sim/virtual_athlete.h"
#include "sim/virtual_panel.h"
#include "test_main.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>

#include <csignal>

using namespace kez;
using namespace kez::testing;

namespace {

// Generous: a loaded two-core machine may take many seconds to bring a process up.
constexpr int StartLimitMs = 60000;
constexpr int RunLimitMs = 120000;
// Room for a second bench process to finish a short test when no signal says it has.
constexpr int SecondBenchRunMs = 12000;

// Alive and not a zombie waiting to be reaped.
bool processAlive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text.at(close + 2) != 'Z';
}

// One text per stored test in storage order: "client protocol administrator results".
QStringList storedTestsInOrder(const QString& databaseFile) {
    QStringList tests;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery query(
                QStringLiteral("select client_UNID, protocol_UNID, test_SPARE_INT, (select count(*) "
                               "from results r where r.test_UNID = t.test_UNID) from tests t "
                               "order by test_UNID"),
                db);
            while (query.next())
                tests.append(QStringLiteral("%1 %2 %3 %4")
                                 .arg(query.value(0).toInt())
                                 .arg(query.value(1).toInt())
                                 .arg(query.value(2).toInt())
                                 .arg(query.value(3).toInt()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return tests;
}

// The command line a running process was started with.
QStringList commandLineOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments = QString::fromLocal8Bit(file.readAll()).split(QChar(0));
    arguments.removeAll(QString());
    return arguments;
}

// A first bench on virtual panels (two unless said otherwise) whose "Open Slave Test Bench"
// starts the built trainer.
struct FirstBench {
    explicit FirstBench(const InstalledDatabase& installed, const QString& panels = QStringLiteral("80,80"))
        : rig(installed.root(), QString(), silentVirtualPanel(panels),
              SecondBenchCommand{QStringLiteral(KEZ_PATH),
                                 {QStringLiteral("--virtual-panel=") + panels,
                                  QStringLiteral("--virtual-athlete=250"), QStringLiteral("--client=2")}}) {}
    ~FirstBench() {
        // Whatever the test left behind: no second bench outlives it.
        const qint64 pid = rig.bench->secondBenchProcessId();
        if (processAlive(pid)) {
            ::kill(pid_t(pid), SIGKILL);
            ::kill(pid_t(pid), SIGCONT);
        }
    }

    TFormTestBench& bench() { return *rig.bench; }
    VirtualPanel& panel(int index) { return *rig.station->virtualPanels().at(index); }

    // Opens the second bench and waits until it is linked and has reported its client.
    bool openSecondBench() {
        if (!QTest::qWaitFor([this] { return bench().MenuSecondPanel->isEnabled(); }, 10000))
            return false;
        bench().MenuSecondPanel->trigger();
        return QTest::qWaitFor([this] { return bench().PeerLinked && bench().Pairing->slaveClientId() == 2; },
                               StartLimitMs);
    }

    BenchRig rig;
};

} // namespace

class TestSecondBench : public QObject {
    Q_OBJECT

private:
    InstalledDatabase* m_installed = nullptr;

    void freshDatabase() {
        delete m_installed;
        m_installed = new InstalledDatabase;
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(m_installed->databaseFile());
            QVERIFY(db.open());
            QCOMPARE(addClient(db, QStringLiteral("Second"), QStringLiteral("Athlete")), qint64(2));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
        // A second bench without a sound card would tell the operator so in a box.
        SettingsRecord muted;
        muted.MuteSounds = 1;
        QVERIFY(SettingsFile(m_installed->root().settingsFile()).write(muted));
        // The second bench process finds the same database through the inherited root.
        qputenv("KEZ_ROOT", m_installed->root().path().toUtf8());
    }

private slots:
    void init() { freshDatabase(); }
    void cleanupTestCase() { delete m_installed; }

    void aSecondBenchComesUpReduced() {
        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = 2;
        BenchRig rig(m_installed->root(), QString(), options);
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        QCOMPARE(bench.BenchNumber, 2);
        QVERIFY(bench.PeerLinked);
        QVERIFY(bench.windowTitle().endsWith(QStringLiteral(" - 测试面板（辅助）")));
        QCOMPARE(bench.centralWidget()->width(), 566);
        // File, User without its administrator item, and Options with Mute All Sounds (and the
        // Virtual Panel window) only.
        QStringList menus;
        for (QAction* menu : bench.menuBar()->actions())
            if (menu->isVisible())
                menus << menu->menu()->objectName();
        QCOMPARE(menus, (QStringList{QStringLiteral("MenuFile"), QStringLiteral("MenuUser"),
                                     QStringLiteral("MenuOptions")}));
        QVERIFY(!bench.AdminSearch->isVisible());
        QVERIFY(!bench.mnSettings->isVisible());
        QVERIFY(bench.mnMuteSounds->isVisible());
        QVERIFY(bench.PanelProtocol->isHidden());
        QVERIFY(bench.PanelModifiers->isHidden());
        QVERIFY(bench.ButtonAdministrator->isHidden());
        QCOMPARE(bench.PanelGrid->pos(), bench.PanelProtocol->pos());
        // Its panel is panel ID 2 only.
        QCOMPARE(rig.station->virtualPanels().size(), std::size_t(1));
        QCOMPARE(rig.station->virtualPanels().front()->config().unitByte, 1);
    }

    // A second bench in this process, its first bench's end of the channel on a thread: the
    // held test is said in the status bar, goes in at the first bench's Stop (the first bench has
    // no test for that run), and the next run's test waits for that run's save note.
    void aSecondBenchSaysItsTestWaitsAndStoresItWhenTheFirstHasNone() {
        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = 2;
        BenchRig rig(m_installed->root(), QString(), options);
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        FirstBenchOnThread first;
        QString error;
        QVERIFY2(bench.linkToFirstBench(first.channelId(), &error), qPrintable(error));
        QVERIFY(rig.station->engine().loadClient(QStringLiteral("2")));
        first.sendMessages(PeerCode::Protocol, 1); // self-paced, 10 lights
        // The detection pass finds the panel before the first Run.
        QVERIFY(QTest::qWaitFor([&] { return rig.station->usb().connected(); }, 10000));
        // As the second bench's athlete of the two-process tests: each strike let go before
        // the next light.
        AthleteProfile quick;
        quick.reactionMeanMs = 250;
        quick.reactionSdMs = 10;
        VirtualAthlete athlete(*rig.station->virtualPanels().front(), rig.station->clock(), quick);
        athlete.start();
        SaveCoordinator& saves = rig.station->saves();
        const QString database = m_installed->databaseFile();
        auto runUntilHeld = [&] {
            first.sendMessages(PeerCode::Run, 0);
            return QTest::qWaitFor([&] { return saves.waitingForPeer(); }, RunLimitMs);
        };

        QVERIFY(runUntilHeld());
        QVERIFY(bench.HeldTestNote->isVisible());
        QVERIFY(bench.statusBar()->isVisible());
        QVERIFY(storedTestsInOrder(database).isEmpty());
        first.sendMessages(PeerCode::Stop, 0);
        QTRY_COMPARE(storedTestsInOrder(database), QStringList{QStringLiteral("2 1 1 10")});
        QVERIFY(!bench.HeldTestNote->isVisible());

        QVERIFY(runUntilHeld());
        QTest::qWait(300);
        QCOMPARE(storedTestsInOrder(database).size(), 1);
        first.sendMessages(PeerCode::FirstBenchSaved, 1);
        QTRY_COMPARE(storedTestsInOrder(database).size(), 2);
        QVERIFY(!bench.HeldTestNote->isVisible());
        athlete.stop();
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // Runs sent to a second bench without a client, many at once: one box at a time, never a
    // box opened inside another.
    void manyRefusedRunsOpenOneBoxAtATime() {
        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = 2;
        BenchRig rig(m_installed->root(), QString(), options);
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        FirstBenchOnThread first;
        QString error;
        QVERIFY2(bench.linkToFirstBench(first.channelId(), &error), qPrintable(error));
        int open = 0;
        int mostOpen = 0;
        // A box's own event loop runs while it is open, as QMessageBox's does.
        rig.messages.whenShown = [&](const RecordingPresenter::Message&) {
            mostOpen = qMax(mostOpen, ++open);
            QTest::qWait(200);
            --open;
        };
        first.sendMessages(PeerCode::Run, 0, 200);
        QVERIFY(QTest::qWaitFor([&] { return !rig.messages.messages.isEmpty(); }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return open == 0; }, 20000));
        QTest::qWait(500);
        QCOMPARE(open, 0);
        QCOMPARE(mostOpen, 1);
        QVERIFY(rig.messages.messages.size() < 5);
        QCOMPARE(rig.messages.messages.first().caption, QStringLiteral("没有用户选择，没有选择协议！"));
        QVERIFY(bench.Pairing->isLinked());
        rig.messages.whenShown = nullptr;
    }

    // A second bench asked to stand partly above the screen (not where its first bench would
    // put it) comes back onto the screen, and its Virtual Panel window, with no room clear of the
    // benches on this small screen, covers neither bench's results. Where the two benches'
    // tiling puts them is checked on laptop screens by test_windows_fit_screens.
    void aSecondBenchOffTheScreenComesBackAndItsPanelWindowLeavesTheResults() {
        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = 2;
        BenchRig rig(m_installed->root(), QString(), options);
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint place(screen.right() + 1 - bench.frameGeometry().width(), screen.top() - 300);
        bench.showAsSecondBench(place);
        QVERIFY(QTest::qWaitForWindowExposed(&bench));
        QTest::qWait(20);
        QVERIFY(screen.contains(bench.frameGeometry()));
        QVERIFY(bench.FormVirtualPanel->isVisible());
        const QRect panels = bench.FormVirtualPanel->frameGeometry();
        const QRect results(bench.PanelGrid->mapToGlobal(QPoint(0, 0)), bench.PanelGrid->size());
        QVERIFY2(!panels.intersects(results), qPrintable(QStringLiteral("panel window at %1,%2 %3x%4")
                                                             .arg(panels.x())
                                                             .arg(panels.y())
                                                             .arg(panels.width())
                                                             .arg(panels.height())));
        QVERIFY(screen.contains(panels));
    }

    void bothBenchesRunOneProtocolAndStoreTheFirstBenchesTestFirst() {
        FirstBench first(*m_installed);
        TFormTestBench& bench = first.bench();
        QVERIFY(bench.FormShow());
        QVERIFY(first.openSecondBench());
        const qint64 pid = bench.secondBenchProcessId();
        QVERIFY(processAlive(pid));
        // The second panel belongs to the second process now; the item stays off while linked.
        QVERIFY(!first.panel(1).plugged());
        QVERIFY(!bench.MenuSecondPanel->isEnabled());
        // Choosing it again does nothing.
        bench.MenuSecondPanelClick();
        QCOMPARE(bench.secondBenchProcessId(), pid);

        // Slower than the second bench's athlete (250 ms): the second bench finishes first and
        // must hold its test until the first bench has stored its own.
        AthleteProfile profile;
        profile.reactionMeanMs = 500;
        VirtualAthlete athlete(first.panel(0), first.rig.station->clock(), profile);
        athlete.start();
        RunEngine& engine = first.rig.station->engine();
        QVERIFY(engine.loadClient(QStringLiteral("1")));
        engine.loadProtocol(QStringLiteral("1")); // self-paced, 10 lights; the second follows
        QVERIFY(!engine.run());
        QVERIFY(QTest::qWaitFor([&] { return storedTestsInOrder(m_installed->databaseFile()).size() == 2; },
                                RunLimitMs));
        athlete.stop();
        // Each bench its own client; the second followed the protocol and the administrator
        // (client 1) and stored its ten steps after the first bench's test.
        QCOMPARE(storedTestsInOrder(m_installed->databaseFile()),
                 (QStringList{QStringLiteral("1 1 1 10"), QStringLiteral("2 1 1 10")}));

        // Closing the first bench closes the second.
        bench.close();
        QVERIFY(QTest::qWaitFor([pid] { return !processAlive(pid); }, StartLimitMs));
    }

    void aSecondBenchThatMustCloseStoresItsFinishedTestFirst_data() {
        QTest::addColumn<bool>("firstBenchVanishes");
        QTest::newRow("the second bench is closed") << false;
        QTest::newRow("the first bench's end of the link goes") << true;
    }

    void aSecondBenchThatMustCloseStoresItsFinishedTestFirst() {
        QFETCH(bool, firstBenchVanishes);
        FirstBench first(*m_installed);
        TFormTestBench& bench = first.bench();
        QVERIFY(bench.FormShow());
        QVERIFY(first.openSecondBench());
        const qint64 pid = bench.secondBenchProcessId();

        // The first bench's athlete strikes six of its ten lights and then stops, so the first
        // bench's test stays open for as long as the second bench needs: that one finishes its
        // ten steps (250 ms a step) and waits for the first bench's save when it must close. No
        // signal of the second process says its test has ended, so it gets ample time, loaded
        // machines included.
        AthleteProfile slow;
        slow.reactionMeanMs = 1500;
        slow.reactionSdMs = 10;
        VirtualAthlete athlete(first.panel(0), first.rig.station->clock(), slow);
        athlete.start();
        RunEngine& engine = first.rig.station->engine();
        QVERIFY(engine.loadClient(QStringLiteral("1")));
        engine.loadProtocol(QStringLiteral("1"));
        QVERIFY(!engine.run());
        QVERIFY(QTest::qWaitFor([&] { return athlete.strikes().size() >= 6; }, RunLimitMs));
        athlete.stop();
        QTest::qWait(SecondBenchRunMs);
        QVERIFY(storedTestsInOrder(m_installed->databaseFile()).isEmpty());

        if (firstBenchVanishes)
            bench.Pairing->link()->close();
        else
            ::kill(pid_t(pid), SIGTERM);
        QVERIFY(QTest::qWaitFor([pid] { return !processAlive(pid); }, StartLimitMs));
        QCOMPARE(storedTestsInOrder(m_installed->databaseFile()), QStringList{QStringLiteral("2 1 1 10")});
        // A second bench that said goodbye is no news for the status line.
        QVERIFY(QTest::qWaitFor([&] { return !bench.PeerLinked; }, 20000));
        QVERIFY(bench.statusMessage().isEmpty());
        athlete.stop();
        engine.stop();
    }

    void linkingEndsARunningTestingProgram() {
        FirstBench first(*m_installed);
        TFormTestBench& bench = first.bench();
        QVERIFY(bench.FormShow());
        QVERIFY(QTest::qWaitFor([&] { return bench.MenuSecondPanel->isEnabled(); }, 10000));
        QVERIFY(first.rig.station->engine().loadClient(QStringLiteral("1")));
        // The program's first dialog is answered as soon as it is up.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [] {
            if (auto* batch = qobject_cast<TFormTestingBatch*>(QApplication::activeModalWidget()))
                batch->BitBtn1->click();
        });
        answer.start(50);
        bench.btTesting->click();
        answer.stop();
        QVERIFY(bench.TestingProgram);
        TestingProgram& program = bench.TestingProgram->program();
        QVERIFY(program.active());

        bench.MenuSecondPanel->trigger();
        QVERIFY(QTest::qWaitFor([&] { return bench.PeerLinked; }, StartLimitMs));
        QVERIFY(!program.active());
        QCOMPARE(program.record().end, ProgramRecord::End::Stopped);
        // The operator is told why the program ended.
        QTRY_COMPARE_WITH_TIMEOUT(first.rig.messages.messages.size(), qsizetype(1), 5000);
        QCOMPARE(first.rig.messages.messages[0].caption, QStringLiteral("测试程序"));
        QVERIFY(
            first.rig.messages.messages[0].text.startsWith(QStringLiteral("副控制台已连接，测试程序已结束")));
        // Neither the button nor the menu item starts another while the benches are linked.
        QVERIFY(!bench.btTesting->isEnabled());
        QVERIFY(!bench.MenuTestingProgram->isEnabled());
        int batchDialogs = 0;
        QTimer refuse;
        connect(&refuse, &QTimer::timeout, [&batchDialogs] {
            if (auto* batch = qobject_cast<TFormTestingBatch*>(QApplication::activeModalWidget())) {
                ++batchDialogs;
                batch->BitBtn2->click();
            }
        });
        refuse.start(50);
        bench.MenuTestingProgramClick();
        QTest::qWait(300);
        refuse.stop();
        QCOMPARE(batchDialogs, 0);
        QVERIFY(!program.active());
        first.rig.station->engine().stop();
    }

    // On one virtual panel the item says what it lacks, in its hint and in the status bar when
    // its menu opens; Options adds the second panel, and the second bench starts on it without
    // a restart: it is told of both panels, as a start with "80,80" would have told it.
    void aSecondVirtualPanelAddedAtRunTimeOpensTheSecondBench() {
        FirstBench first(*m_installed, QStringLiteral("80"));
        TFormTestBench& bench = first.bench();
        QVERIFY(bench.FormShow());
        bench.showWithVirtualPanels();
        bench.TimerUSBDetectTimer();
        QVERIFY(!bench.MenuSecondPanel->isEnabled());
        QVERIFY(bench.mnAddVirtualPanel->isVisible());
        const QString lacking = bench.MenuSecondPanel->toolTip();
        QVERIFY(lacking.contains(bench.mnAddVirtualPanel->text()));
        QCOMPARE(bench.MenuSecondPanel->statusTip(), lacking);
        bench.MenuWorkspace->popup(bench.mapToGlobal(QPoint(0, 0)));
        QCOMPARE(bench.statusMessage(), lacking);
        QVERIFY(bench.statusBar()->isVisible());
        bench.MenuWorkspace->close();

        bench.mnAddVirtualPanel->trigger();
        QCOMPARE(first.rig.station->virtualPanels().size(), std::size_t(2));
        QCOMPARE(first.panel(1).config().unitByte, 1);
        QVERIFY(!bench.mnAddVirtualPanel->isVisible());
        QVERIFY(bench.FormVirtualPanel->findChild<QWidget*>(QStringLiteral("VirtualPanelView2")));
        QVERIFY(bench.MenuSecondPanel->isEnabled()); // at once, not a detection pass later
        QVERIFY(bench.MenuSecondPanel->toolTip() != lacking);

        QVERIFY(first.openSecondBench());
        const QStringList secondCommand = commandLineOf(bench.secondBenchProcessId());
        QVERIFY(secondCommand.contains(QStringLiteral("--virtual-panel=80,80")));
        QVERIFY(!first.panel(1).plugged()); // lent to the second bench
        QVERIFY(!bench.MenuSecondPanel->isEnabled());
        bench.MenuWorkspace->popup(bench.mapToGlobal(QPoint(0, 0)));
        QVERIFY(bench.statusMessage() != lacking); // now: already open
        bench.MenuWorkspace->close();
    }

    void aHungOrDeadSecondBenchLeavesTheFirstUnlinkedAndUsable() {
        FirstBench first(*m_installed);
        TFormTestBench& bench = first.bench();
        QVERIFY(bench.FormShow());
        bench.showWithVirtualPanels();
        QVERIFY(first.openSecondBench());
        // Where the operator put the bench it stays when the second bench goes; only the
        // Virtual Panel window grows back beside it.
        bench.move(23, 17);
        const QPoint where = bench.pos();
        const qint64 hung = bench.secondBenchProcessId();
        ::kill(pid_t(hung), SIGSTOP);
        QVERIFY(QTest::qWaitFor([&] { return !bench.PeerLinked; }, 20000));
        QCOMPARE(bench.pos(), where);
        QVERIFY(bench.FormVirtualPanel->isVisible());
        QVERIFY(!bench.statusMessage().isEmpty());
        QVERIFY(first.panel(1).plugged());
        ::kill(pid_t(hung), SIGKILL);
        ::kill(pid_t(hung), SIGCONT);

        // The item returns at a detection pass, and a new second bench links again.
        QVERIFY(first.openSecondBench());
        const qint64 second = bench.secondBenchProcessId();
        QVERIFY(second != hung);
        ::kill(pid_t(second), SIGKILL);
        QVERIFY(QTest::qWaitFor([&] { return !bench.PeerLinked; }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return bench.MenuSecondPanel->isEnabled(); }, 10000));
        // Unlinked, the first bench runs alone: Run no longer asks for a second client.
        QVERIFY(first.rig.station->engine().loadClient(QStringLiteral("1")));
        first.rig.station->engine().loadProtocol(QStringLiteral("1"));
        QVERIFY(!first.rig.station->engine().run());
        first.rig.station->engine().stop();
    }
};

KEZ_TEST_MAIN(TestSecondBench)
#include "test_second_bench.moc"
