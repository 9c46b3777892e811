// The bench window wired to its station: a test run with the mouse on the Virtual Panel
// window, the client, administrator and protocol windows, panel detection and the sound device.

#include "audio/audio_output.h"
#include "audio/cue_sounds.h"
#include "bench/light_shape.h"
#include "bench/trainer_athletes.h"
#include "bench_rig.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "engine/run_engine.h"
#include "data/database.h"
#include "installed_database.h"
#include "panel/panel_layout.h"
#include "panel/virtual_panel_view.h"
#include "panel/virtual_panel_window.h"
#include "protocols/form_select_protocol.h"
#include "settings/settings_file.h"
#include "settings/trainer_ini.h"
#include "sim/athlete_options.h"
#include "sim/virtual_panel.h"
#include "stored_tests.h"
#include "test_main.h"

#include "bench/up_down.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

const QString Connected80 = QStringLiteral("KEZ 80 连接的 ID:1");
const QString NotConnected = QStringLiteral("KEZ 未连接");

// Runs `sql` on the database file through a connection of its own.
QVariant queryValue(const QString& databaseFile, const QString& sql) {
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return value;
}

// The channel lit on the panel, or -1.
int litChannel(const VirtualPanel& panel) {
    const auto lights = panel.lights();
    for (int channel = 0; channel < panel.lightCount(); ++channel)
        if (!lights[channel].isOff())
            return channel;
    return -1;
}

// Selects the grid row whose first column reads `id` and presses the window's select button.
// Runs from inside the window's exec().
void chooseRowById(QTableView* grid, QPushButton* select, const QString& id) {
    QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == id) {
            grid->selectRow(row);
            select->click();
            return;
        }
    }
    QWidget* window = grid->window();
    window->close(); // the test fails on the missing choice
}

// The channels lit on the panel, in order.
QList<int> litChannels(const VirtualPanel& panel) {
    QList<int> lit;
    const auto lights = panel.lights();
    for (int channel = 0; channel < panel.lightCount(); ++channel)
        if (!lights[channel].isOff())
            lit.append(channel);
    return lit;
}

// Moves the keyboard selection of `view` from wherever it is to `channel`, cell by cell.
void selectWithKeys(VirtualPanelView* view, int channel) {
    if (view->selectedChannel() < 0)
        QTest::keyClick(view, Qt::Key_Up); // the first arrow selects the top-left light
    const auto cellOf = [view](int c) { return view->face().lights()[view->face().indexOfChannel(c)].cell; };
    const GridCell from = cellOf(view->selectedChannel());
    const GridCell to = cellOf(channel);
    for (int x = from.x; x != to.x; x += to.x > from.x ? 1 : -1)
        QTest::keyClick(view, to.x > from.x ? Qt::Key_Right : Qt::Key_Left);
    for (int y = from.y; y != to.y; y += to.y > from.y ? 1 : -1)
        QTest::keyClick(view, to.y > from.y ? Qt::Key_Down : Qt::Key_Up);
}

class FailingDevice : public AudioDeviceOpener {
public:
    ALCdevice* openDevice() override { return nullptr; }
};

} // namespace

class TestBenchWiring : public QObject {
    Q_OBJECT

private slots:
    void runsAProtocolStruckWithTheMouseAndStoresIt() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        RunEngine& engine = rig.station->engine();
        VirtualPanel& panel = *rig.station->virtualPanels().at(0);
        VirtualPanelWindow panelWindow(rig.station->virtualPanels());
        panelWindow.show();
        bench.show();

        // The panel is found at the first pass; its strike poll is the settings' period.
        bench.TimerUSBDetectTimer();
        QCOMPARE(bench.PanelUSBStatus->text(), Connected80);

        // Protocol 1: ten self-paced lights over the whole panel.
        engine.loadProtocol(QStringLiteral("1"));
        engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.GridTestData->rowCount(), 10, 2000);
        QCOMPARE(bench.EditPID->text(), QStringLiteral("1"));
        const QString firstLight = bench.GridTestData->item(0, 1)->text();
        QVERIFY(!firstLight.isEmpty());

        bench.ButtonRun->click();
        QVERIFY(rig.messages.messages.isEmpty());
        QVERIFY(!bench.TimerUSBDetect->isActive());
        QVERIFY(!bench.PanelProtocol->isEnabled());
        // Mute stays in reach during the test; only the settings wait for its end.
        QVERIFY(bench.MenuOptions->menuAction()->isEnabled());
        QVERIFY(bench.mnMuteSounds->isEnabled());
        QVERIFY(!bench.mnSettings->isEnabled());
        QVERIFY(!bench.MenuUser->menuAction()->isEnabled());

        VirtualPanelView* view = panelWindow.view(0);
        int struck = 0;
        for (int step = 0; step < 10; ++step) {
            // The count-in comes first (four one-second beats), then one light at a time.
            QTRY_VERIFY_WITH_TIMEOUT(litChannel(panel) >= 0 && !panel.isPressed(litChannel(panel)), 7000);
            const QPoint at = view->lightRect(litChannel(panel)).center();
            QTest::mousePress(view, Qt::LeftButton, {}, at);
            QTRY_VERIFY_WITH_TIMEOUT(!bench.GridTestData->item(step, 2)->text().isEmpty(), 2000);
            QTest::mouseRelease(view, Qt::LeftButton, {}, at);
            // A hand is off the panel for a moment between strikes; the panel reads each
            // new press only after it has seen the release.
            QTest::qWait(60);
            ++struck;
            if (step == 0) {
                // The struck light shows as hit on the bench picture.
                const QStringList ql = firstLight.split(QLatin1Char(','));
                LightShape* shape = bench.lightShape(ql.value(0).toInt(), ql.value(1).toInt());
                QVERIFY(shape);
                QTRY_VERIFY_WITH_TIMEOUT(shape->fillColour() != bench.palette().color(QPalette::Button),
                                         2000);
            }
        }
        QCOMPARE(struck, 10);

        // The end of the test: the bench comes back, detection resumes, the test is stored.
        QTRY_VERIFY_WITH_TIMEOUT(bench.PanelProtocol->isEnabled(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(bench.TimerUSBDetect->isActive(), 1000);
        QCOMPARE(bench.ProgressBar1->value(), 100);
        for (int row = 0; row < 10; ++row)
            QVERIFY2(!bench.GridTestData->item(row, 3)->text().isEmpty(), qPrintable(QString::number(row)));
        const QString file = installed.databaseFile();
        QTRY_COMPARE_WITH_TIMEOUT(queryValue(file, "select count(*) from tests").toInt(), 1, 2000);
        QCOMPARE(queryValue(file, "select protocol_UNID from tests").toInt(), 1);
        QCOMPARE(queryValue(file, "select count(*) from results where test_UNID = "
                                  "(select test_UNID from tests)")
                     .toInt(),
                 10);
        QCOMPARE(queryValue(file, "select count(*) from results where result_TIME1 > 0").toInt(), 10);
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // Two-light steps struck through the bench's own Virtual Panel window, by each of its
    // hands: a latched mouse click, the keyboard, two fingers. Every step scores.
    void twoLightStepsAreStruckOnTheVirtualPanelWindow() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.showWithVirtualPanels();
        VirtualPanelWindow* panelWindow = bench.FormVirtualPanel;
        QVERIFY(panelWindow && panelWindow->isVisible());
        VirtualPanel& panel = *rig.station->virtualPanels().at(0);
        VirtualPanelView* view = panelWindow->view(0);
        QPointingDevice* touchScreen = QTest::createTouchDevice();
        bench.TimerUSBDetectTimer();

        // Protocol 29: twenty self-paced two-light steps.
        RunEngine& engine = rig.station->engine();
        engine.loadProtocol(QStringLiteral("29"));
        engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.GridTestData->rowCount(), 20, 2000);
        QCOMPARE(bench.ComboBoxExMode->currentIndex(), 3);
        bench.ButtonRun->click();
        QVERIFY(rig.messages.messages.isEmpty());

        // Closed mid-test, the window only hides; the Options menu brings it back.
        panelWindow->close();
        QVERIFY(!panelWindow->isVisible());
        QVERIFY(bench.mnVirtualPanel->isVisible() && bench.mnVirtualPanel->isEnabled());
        bench.mnVirtualPanel->trigger();
        QVERIFY(panelWindow->isVisible());
        // So does a click on the status line, which stays enabled while a test runs.
        panelWindow->close();
        QTest::mouseClick(bench.PanelUSBStatus, Qt::LeftButton);
        QVERIFY(panelWindow->isVisible());

        // The count-in shows its seconds on the bench, counting down, until the first step.
        QStringList countIn;
        QElapsedTimer waited;
        waited.start();
        while (litChannels(panel).size() != 2 && waited.elapsed() < 7000) {
            const QString shown = bench.LabelCountIn->isVisible() ? bench.LabelCountIn->text() : QString();
            if (!shown.isEmpty() && countIn.value(countIn.size() - 1) != shown)
                countIn << shown;
            // The Virtual Panel window shows the same seconds over its lights.
            QCOMPARE(view->countIn(), shown.toInt());
            QTest::qWait(20);
        }
        QVERIFY2(!countIn.isEmpty() && countIn.size() <= 3, qPrintable(countIn.join(' ')));
        for (int i = 0; i < countIn.size(); ++i)
            QVERIFY2(countIn[i].toInt() >= 1 && countIn[i].toInt() <= 3 &&
                         (i == 0 || countIn[i].toInt() < countIn[i - 1].toInt()),
                     qPrintable(countIn.join(' ')));

        for (int step = 0; step < 20; ++step) {
            QTRY_VERIFY_WITH_TIMEOUT(litChannels(panel).size() == 2, 7000);
            QTRY_VERIFY_WITH_TIMEOUT(!bench.LabelCountIn->isVisible(), 1000);
            const QList<int> lit = litChannels(panel);
            const auto scored = [&] { return !bench.GridTestData->item(step, 2)->text().isEmpty(); };
            switch (step % 3) {
            case 0: // latch one with the right button, strike the other
                QTest::mouseClick(view, Qt::RightButton, {}, view->lightRect(lit[0]).center());
                QTest::qWait(30);
                QVERIFY(!scored()); // one of the two lights is not a strike
                QTest::mousePress(view, Qt::LeftButton, {}, view->lightRect(lit[1]).center());
                QTRY_VERIFY_WITH_TIMEOUT(scored(), 2000);
                QTest::mouseRelease(view, Qt::LeftButton, {}, view->lightRect(lit[1]).center());
                break;
            case 1: // the keyboard: latch one, strike the other with Space
                view->setFocus();
                selectWithKeys(view, lit[1]);
                QTest::keyClick(view, Qt::Key_Return);
                selectWithKeys(view, lit[0]);
                QTest::keyPress(view, Qt::Key_Space);
                QTRY_VERIFY_WITH_TIMEOUT(scored(), 2000);
                QTest::keyRelease(view, Qt::Key_Space);
                break;
            default: // two fingers
                QTest::touchEvent(view, touchScreen)
                    .press(0, view->lightRect(lit[0]).center())
                    .press(1, view->lightRect(lit[1]).center());
                QTRY_VERIFY_WITH_TIMEOUT(scored(), 2000);
                QTest::touchEvent(view, touchScreen)
                    .release(0, view->lightRect(lit[0]).center())
                    .release(1, view->lightRect(lit[1]).center());
                break;
            }
            QTest::qWait(60); // hands off the panel before the next strike
            for (int channel = 0; channel < panel.lightCount(); ++channel)
                QVERIFY(!panel.isPressed(channel));
        }

        QTRY_VERIFY_WITH_TIMEOUT(bench.PanelProtocol->isEnabled(), 3000);
        QCOMPARE(bench.ProgressBar1->value(), 100);
        const QString file = installed.databaseFile();
        QTRY_COMPARE_WITH_TIMEOUT(queryValue(file, "select count(*) from tests").toInt(), 1, 2000);
        QCOMPARE(queryValue(file, "select test_TYPE from tests").toInt(), 3);
        QCOMPARE(queryValue(file, "select count(*) from results where result_TIME1 > 0").toInt(), 20);
        QCOMPARE(queryValue(file, "select test_RT_GOHITS from tests").toDouble(), 100.0);
    }

    void loadingAProtocolShowsItsFirstRow() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        RunEngine& engine = rig.station->engine();
        engine.loadProtocol(QStringLiteral("20"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.GridTestData->rowCount(), 100, 2000);
        bench.GridTestData->scrollToBottom();
        QVERIFY(bench.GridTestData->rowAt(0) > 0);
        engine.loadProtocol(QStringLiteral("28")); // 80 steps: still longer than the grid
        QTRY_COMPARE_WITH_TIMEOUT(bench.GridTestData->rowCount(), 80, 2000);
        QCOMPARE(bench.GridTestData->rowAt(0), 0);
    }

    void closingMidTestStopsItAndPutsTheLightsOut() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        QSignalSpy quit(&bench, &TFormTestBench::quitRequested);
        VirtualPanel& panel = *rig.station->virtualPanels().at(0);
        bench.TimerUSBDetectTimer();
        rig.station->engine().loadProtocol(QStringLiteral("1"));
        rig.station->engine().setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
        bench.MenuRun->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(litChannel(panel) >= 0, 7000);

        bench.close();
        QCOMPARE(litChannel(panel), -1);
        QVERIFY(!rig.station->model().snapshot().running);
        QCOMPARE(quit.size(), 1);
        QTest::qWait(100);
        QCOMPARE(litChannel(panel), -1);
        QCOMPARE(queryValue(installed.databaseFile(), "select count(*) from tests").toInt(), 0);
    }

    void modifierControlsChangeTheBenchOnlyWhenModificationIsOn() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        RunEngine& engine = rig.station->engine();
        engine.loadProtocol(QStringLiteral("1"));
        QVERIFY(!bench.GroupBoxMode->isEnabled());

        QTest::mouseClick(bench.CheckBoxProtocolMod, Qt::LeftButton, {}, QPoint(8, 10));
        QVERIFY(bench.CheckBoxProtocolMod->isChecked());
        QVERIFY(bench.GroupBoxMode->isEnabled());

        // A fixed-interval mode shows its interval box; typed text reaches the engine.
        bench.ComboBoxExMode->setCurrentIndex(1);
        QVERIFY(bench.GroupBoxFixedTimeInterval->isVisibleTo(&bench));
        bench.MaskEditIBL->selectAll();
        QTest::keyClicks(bench.MaskEditIBL, "650");
        QCOMPARE(rig.station->model().snapshot().fixedIntervalText, QStringLiteral("650"));
        bench.UpDownIBL->stepUp();
        QCOMPARE(rig.station->model().snapshot().fixedIntervalText,
                 QString::number(650 + bench.UpDownIBL->singleStep()));

        // Go green: the no-go green button is no longer offered.
        bench.RadioButtonGreen->click();
        QVERIFY(bench.RadioButtonGreen->isChecked());
        QVERIFY(!bench.RadioButtonNGGreen->isEnabled());
        bench.TrackBarIntensity->setValue(3);
        QCOMPARE(bench.GroupBoxLightIntensity->title(), QStringLiteral("光点量度 30%"));

        // A simultaneous mode: the picker sets the adjacent light.
        bench.ComboBoxExMode->setCurrentIndex(4);
        LightShape* below = bench.findChild<LightShape*>("Shape27"); // "0, 1"
        QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(7, 7));
        QCOMPARE(bench.OffsetValue->text(), QStringLiteral("X:0, Y:1"));
        QCOMPARE(below->fillColour(), QColor(Qt::black));

        // Unchecking brings the protocol's own settings back.
        QTest::mouseClick(bench.CheckBoxProtocolMod, Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(bench.ComboBoxExMode->currentIndex(), 0);
        QVERIFY(bench.RadioButtonRed->isChecked());
        QVERIFY(!bench.GroupBoxMode->isEnabled());
        QVERIFY(rig.messages.messages.isEmpty());
    }

    void aRefusedRunAndAFailedSaveAreEachShownOnce() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());

        bench.ButtonRun->click();
        QTest::qWait(20);
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].caption, QStringLiteral("没有用户选择，没有选择协议！"));
        QVERIFY(bench.TimerUSBDetect->isActive());
        QVERIFY(bench.PanelProtocol->isEnabled());

        // A test that cannot be written: the operator reads SQLite's reason.
        QSqlQuery drop(bench.database());
        QVERIFY(drop.exec("drop table results"));
        CompletedTest test;
        test.clientId = QStringLiteral("1");
        test.protocolId = QStringLiteral("1");
        test.results.push_back(StepResult{false, 1, 1, 500, 500});
        emit rig.station->engine().testCompleted(test);
        QTRY_COMPARE_WITH_TIMEOUT(rig.messages.messages.size(), 2, 1000);
        QVERIFY2(rig.messages.messages[1].text.contains(QStringLiteral("results")),
                 qPrintable(rig.messages.messages[1].text));
        QCOMPARE(queryValue(installed.databaseFile(), "select count(*) from tests").toInt(), 0);
    }

    // A database fault at start-up reaches the operator once, in SQLite's own words.
    void databaseFaultAtStartUpIsToldOnce_data() {
        QTest::addColumn<QString>("fault"); // a statement, or "garbage" for a file that is no database
        QTest::addColumn<QString>("cause");
        QTest::newRow("not a database") << "garbage"
                                        << "file is not a database";
        QTest::newRow("no clients table") << "drop table clients"
                                          << "no such table: clients";
        QTest::newRow("no objectives table") << "drop table objectives"
                                             << "no such table: objectives";
    }

    void databaseFaultAtStartUpIsToldOnce() {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        if (fault == QLatin1String("garbage")) {
            QFile file(installed.databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        } else {
            queryValue(installed.databaseFile(), fault);
        }
        BenchRig rig{installed.root()};
        QVERIFY(rig.bench->FormShow());
        QTest::qWait(20);
        QStringList told = rig.messages.databaseErrors;
        for (const auto& message : rig.messages.messages)
            told << message.text;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(cause), qPrintable(told[0]));
    }

    void protocolWindowLoadsTheChoiceAndTheClientWindowsSetIdentity() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());

        TFormSelectProtocol& search = rig.station->protocolSearch();
        QTimer::singleShot(0, &search, [&] { chooseRowById(search.DBGrid1, search.ButtonSelect, "1"); });
        bench.ButtonProtocol->click();
        QCOMPARE(bench.EditPID->text(), QStringLiteral("1"));
        QCOMPARE(bench.EditProtocolName->text(), QStringLiteral("Testing Program Proactive 10 Lights"));
        QCOMPARE(bench.GridTestData->rowCount(), 10);

        // A client chosen in the search window, then cleared from the menu.
        TFormUserBench& clients = rig.station->userSearch();
        QTimer::singleShot(0, &clients,
                           [&] { chooseRowById(clients.DBGrid1, clients.ButtonSelectUser, "1"); });
        bench.ButtonUser->click();
        QCOMPARE(bench.EditUID->text(), QStringLiteral("1"));
        QVERIFY(!bench.EditName->text().isEmpty());
        // A note for this client's visit, the box's hint says so; Clear keeps it for them.
        QVERIFY(!bench.MemoTestComments->toolTip().isEmpty());
        bench.MemoTestComments->setPlainText(QStringLiteral("left knee taped"));
        bench.Clear->trigger();
        QVERIFY(bench.EditUID->text().isEmpty());
        QVERIFY(bench.EditName->text().isEmpty());
        QCOMPARE(bench.MemoTestComments->toPlainText(), QStringLiteral("left knee taped"));
        // A name longer than the field shows its start.
        const QString longName = QStringLiteral("Maximiliana Konstantinopoulou-Wolkenstein-Trostburg");
        rig.station->engine().setClient(QStringLiteral("1"), longName);
        QTRY_COMPARE_WITH_TIMEOUT(bench.EditName->text(), longName, 1000);
        QCOMPARE(bench.EditName->cursorPosition(), 0);

        // The administrator search sets the bench and the settings' administrator.
        QSqlDatabase db = bench.database();
        QSqlQuery insert(db);
        QVERIFY(insert.exec("insert into clients (client_FIRSTNAME, client_LASTNAME, objective_UNID) "
                            "values ('Ada', 'Admin', 1)"));
        const QString adminId = insert.lastInsertId().toString();
        rig.settings.AdminClientId = 1;
        QTimer::singleShot(0, &clients,
                           [&] { chooseRowById(clients.DBGrid1, clients.ButtonSelectUser, adminId); });
        bench.ButtonAdministrator->click();
        QCOMPARE(bench.EditAdminID->text(), adminId);
        QCOMPARE(bench.EditAdmin->text(), QStringLiteral("Ada Admin"));
        QCOMPARE(rig.settings.AdminClientId, adminId.toInt());
        QVERIFY(rig.messages.messages.isEmpty());

        // Another client chosen in the search window: the first client's note goes.
        QTimer::singleShot(0, &clients,
                           [&] { chooseRowById(clients.DBGrid1, clients.ButtonSelectUser, adminId); });
        bench.ButtonUser->click();
        QCOMPARE(bench.EditUID->text(), adminId);
        QCOMPARE(bench.MemoTestComments->toPlainText(), QString());
        QCOMPARE(rig.station->model().snapshot().comment, QString());
    }

    // The client search is modal over the bench: nothing on the bench takes input or opens the
    // search again while it is up, and the client editor beside it still does.
    void clientSearchBlocksTheBenchButNotTheEditor() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bench));
        QSqlQuery insert(bench.database());
        QVERIFY(insert.exec("insert into clients (client_FIRSTNAME, client_LASTNAME, objective_UNID) "
                            "values ('Nina', 'Client', 2)"));
        const QString clientId = insert.lastInsertId().toString();

        TFormUserBench& search = rig.station->userSearch();
        TFormUserEdit& editor = rig.station->userEdit();
        QWidget* modal = nullptr;
        QString typedOnBench, typedInEditor;
        bool adminModeAfterReentry = false;
        QTimer::singleShot(0, &search, [&] {
            modal = QApplication::activeModalWidget();
            bench.MemoTestComments->setFocus();
            QTest::keyClick(bench.windowHandle(), 'x');
            typedOnBench = bench.MemoTestComments->toPlainText();
            bench.UserSearch->trigger(); // the 用户 menu's client search, reached anyway
            adminModeAfterReentry = search.AdminMode();
            search.ButtonCreateNewUser->click();
            editor.EditFirstName->setFocus();
            QTest::keyClick(editor.windowHandle(), 'E');
            typedInEditor = editor.EditFirstName->text();
            editor.close();
            chooseRowById(search.DBGrid1, search.ButtonSelectUser, QStringLiteral("1"));
        });
        bench.AdminSearch->trigger();
        QCOMPARE(modal, static_cast<QWidget*>(&search));
        QCOMPARE(typedOnBench, QString());
        QVERIFY(adminModeAfterReentry);
        QCOMPARE(typedInEditor, QStringLiteral("E"));
        QCOMPARE(bench.EditAdminID->text(), QStringLiteral("1"));
        QVERIFY(bench.EditUID->text().isEmpty()); // the re-entry chose no client
        QCOMPARE(rig.settings.AdminClientId, 1);

        // The client search lists the client; the window is reusable after the first showing.
        QTimer::singleShot(0, &search,
                           [&] { chooseRowById(search.DBGrid1, search.ButtonSelectUser, clientId); });
        bench.UserSearch->trigger();
        QCOMPARE(bench.EditUID->text(), clientId);
        QCOMPARE(bench.EditAdminID->text(), QStringLiteral("1"));
    }

    // User > Add New, then one click in the editor: the new client is on the bench. While a
    // test runs the bench takes no client, and says so instead of dropping the click.
    void aClientAddedInTheEditorGoesOnTheBenchWithOneClick() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        TFormUserEdit& editor = rig.station->userEdit();
        const auto addInEditor = [&](const QString& first, const QString& last) {
            bench.UserCreate->trigger();
            QVERIFY(editor.ButtonSaveToBench->isVisible());
            editor.EditFirstName->setText(first);
            editor.EditLastName->setText(last);
            editor.ComboBoxObjective->setCurrentIndex(0);
            editor.ButtonSaveToBench->click();
        };
        addInEditor(QStringLiteral("Li"), QStringLiteral("Na"));
        const QString id =
            queryValue(installed.databaseFile(), "select max(client_UNID) from clients").toString();
        QTRY_COMPARE_WITH_TIMEOUT(bench.EditUID->text(), id, 1000);
        QCOMPARE(bench.EditName->text(), QStringLiteral("Li Na"));
        QVERIFY(rig.messages.messages.isEmpty());

        rig.station->engine().loadProtocol(QStringLiteral("1"));
        bench.ButtonRun->click(); // the count-in runs
        QVERIFY(rig.station->model().snapshot().running);
        addInEditor(QStringLiteral("Wu"), QStringLiteral("Bo"));
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY(rig.messages.messages[0].text.contains(QStringLiteral("Wu Bo")));
        QCOMPARE(bench.EditUID->text(), id);
        bench.ButtonStop->click();
    }

    void detectionFollowsThePanel() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        VirtualPanelWindow panelWindow(rig.station->virtualPanels());

        bench.TimerUSBDetectTimer();
        QCOMPARE(bench.PanelUSBStatus->text(), Connected80);
        // Pulled out in the Virtual Panel window: the next pass says so.
        panelWindow.findChild<QCheckBox*>("CheckBoxPlugged1")->click();
        bench.TimerUSBDetectTimer();
        QCOMPARE(bench.PanelUSBStatus->text(), NotConnected);
        panelWindow.findChild<QCheckBox*>("CheckBoxPlugged1")->click();
        bench.TimerUSBDetectTimer();
        QCOMPARE(bench.PanelUSBStatus->text(), Connected80);

        // The test-mode switch: the message, with detection held while it is open.
        bool detectionWhileOpen = true;
        rig.messages.whenShown = [&](const RecordingPresenter::Message&) {
            detectionWhileOpen = bench.TimerUSBDetect->isActive();
        };
        panelWindow.findChild<QCheckBox*>("CheckBoxTestMode1")->click();
        bench.TimerUSBDetectTimer();
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].caption, QStringLiteral("KEZ面板在测试模式！"));
        QVERIFY(!detectionWhileOpen);
        QVERIFY(bench.TimerUSBDetect->isActive());
    }

    // Started on the USB link with no panel: the status bar says so and what to do, and
    // Options > Use a Virtual Panel plugs in a panel of the settings' type while the trainer runs;
    // the bench finds it at once and drives it.
    void aVirtualPanelIsPluggedInWithoutARestart_data() {
        QTest::addColumn<int>("defaultPanel32");
        QTest::addColumn<QString>("connected");
        QTest::newRow("80 lights") << 0 << Connected80;
        QTest::newRow("32 lights") << 1 << QStringLiteral("KEZ 32 连接的 ID:1");
    }
    void aVirtualPanelIsPluggedInWithoutARestart() {
        QFETCH(int, defaultPanel32);
        QFETCH(QString, connected);
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        SettingsRecord settings;
        settings.setDefaults();
        settings.DefaultPanel32 = defaultPanel32;
        QVERIFY(SettingsFile(installed.root().settingsFile()).write(settings));
        BenchStationOptions usbLink = silentVirtualPanel();
        usbLink.virtualPanel.reset(); // the USB panel link, where no panel is plugged in
        BenchRig rig{installed.root(), QString(), usbLink};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        QVERIFY(rig.station->virtualPanels().empty());
        QVERIFY(bench.mnUseVirtualPanel->isVisible() && bench.mnUseVirtualPanel->isEnabled());
        QVERIFY(!bench.mnVirtualPanel->isVisible() && !bench.mnAddVirtualPanel->isVisible());

        bench.TimerUSBDetectTimer();
        QCOMPARE(bench.PanelUSBStatus->text(), NotConnected);
        QVERIFY(bench.statusBar()->isVisible() && bench.NoPanelNote->isVisible());
        QVERIFY2(bench.NoPanelNote->note().contains(QStringLiteral("选项 > “使用虚拟面板”")),
                 qPrintable(bench.NoPanelNote->note()));

        bench.mnUseVirtualPanel->trigger();
        QCOMPARE(rig.station->virtualPanels().size(), std::size_t(1));
        VirtualPanel& panel = *rig.station->virtualPanels().at(0);
        QCOMPARE(panel.lightCount(), defaultPanel32 ? 32 : 80);
        QCOMPARE(bench.PanelUSBStatus->text(), connected);
        QCOMPARE(rig.station->layout().benchIs32(), defaultPanel32 != 0);
        QVERIFY(!bench.NoPanelNote->isVisible());
        QVERIFY(!bench.mnUseVirtualPanel->isVisible());
        QVERIFY(bench.mnVirtualPanel->isVisible() && bench.mnAddVirtualPanel->isVisible());
        QVERIFY(bench.FormVirtualPanel && bench.FormVirtualPanel->isVisible());
        bench.TimerUSBDetectTimer(); // found again at every pass
        QCOMPARE(bench.PanelUSBStatus->text(), connected);
        if (defaultPanel32)
            return;

        // A test runs on it: its first light comes on on the virtual panel.
        RunEngine& engine = rig.station->engine();
        engine.loadProtocol(QStringLiteral("1"));
        engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.GridTestData->rowCount(), 10, 2000);
        bench.ButtonRun->click();
        QTRY_VERIFY_WITH_TIMEOUT(litChannel(panel) >= 0, 7000);
        bench.ButtonStop->click();
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // The trainer's simulated athlete takes kezctl run's options: before each test run from the
    // bench, one that learns takes its mean from the client's tests of the protocol stored so
    // far, and a slowed half of the field follows the layout on the bench.
    void theTrainersAthleteLearnsFromTheStoredTests() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        {
            QString error;
            QSqlDatabase db = openDatabase(QStringLiteral("stored"), installed.databaseFile(), &error);
            QVERIFY2(db.isOpen(), qPrintable(error));
            for (const qint64 protocol : {8, 8, 9}) {
                StoredTestRow test;
                test.protocolId = protocol;
                QVERIFY(addStoredTest(db, test) > 0);
            }
        }
        closeDatabase(QStringLiteral("stored"));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        QString error;
        const std::optional<AthleteOptions> options =
            parseAthleteOptions(QStringLiteral("rt=250,sd=0,learn=100,left=80"), &error);
        QVERIFY2(options, qPrintable(error));
        TrainerAthletes athletes(*rig.station, *options);
        QCOMPARE(athletes.athletes().size(), std::size_t(1));
        const VirtualAthlete& athlete = *athletes.athletes().front();

        RunEngine& engine = rig.station->engine();
        engine.loadProtocol(QStringLiteral("8"));
        engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
        QTRY_VERIFY_WITH_TIMEOUT(bench.GridTestData->rowCount() > 1, 2000);
        bench.ButtonRun->click();
        bench.ButtonStop->click();
        const AthleteProfile profile = athlete.profile();
        // Two tests of protocol 8 stored: 250 + 100 x 0.7^2.
        QCOMPARE(profile.reactionMeanMs, 299.0);
        QVERIFY(profile.extraReactionMs);
        const PanelLayout& layout = rig.station->layout();
        int slowed = 0;
        for (int q = 1; q <= 4; ++q) {
            for (int l = 1; l <= 20; ++l) {
                const bool left = 2 * layout.cellOf(q, l).x < layout.gridWidth();
                QCOMPARE(profile.extraReactionMs(layout.channel(q, l)), left ? 80 : 0);
                slowed += left;
            }
        }
        QCOMPARE(slowed, 40);
    }

    void aThirtyTwoLightPanelSwitchesTheLayout() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root(), QString(), silentVirtualPanel(QStringLiteral("32"))};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        bench.show();
        QVERIFY(bench.lightShape(4, 20)->isVisible());

        bench.TimerUSBDetectTimer();
        QCOMPARE(bench.PanelUSBStatus->text(), QStringLiteral("KEZ 32 连接的 ID:1"));
        QTRY_VERIFY_WITH_TIMEOUT(!bench.lightShape(4, 20)->isVisible(), 1000);
        int shown = 0;
        for (int q = 1; q <= 4; ++q)
            for (int l = 1; l <= 20; ++l)
                shown += bench.lightShape(q, l)->isVisible() ? 1 : 0;
        QCOMPARE(shown, 32);
        // The adjacency picker's outer ring is gone with the 80-light layout.
        QVERIFY(!bench.OffsetShapes[0]->isVisibleTo(&bench));

        // The Virtual Panel window draws every light where the bench does (landscape by default).
        VirtualPanelView* view = bench.FormVirtualPanel->view(0);
        QVERIFY(view->sizeHint().width() > view->sizeHint().height());
        const PanelLayout& layout = rig.station->layout();
        for (int q1 = 1; q1 <= 2; ++q1)
            for (int l1 = 1; l1 <= 16; ++l1)
                for (int q2 = 1; q2 <= 2; ++q2)
                    for (int l2 = 1; l2 <= 16; ++l2) {
                        const QPoint bench1 = bench.lightShape(q1, l1)->pos();
                        const QPoint bench2 = bench.lightShape(q2, l2)->pos();
                        const QPoint view1 = view->lightRect(layout.channel(q1, l1)).center();
                        const QPoint view2 = view->lightRect(layout.channel(q2, l2)).center();
                        QCOMPARE(bench1.x() < bench2.x(), view1.x() < view2.x());
                        QCOMPARE(bench1.y() < bench2.y(), view1.y() < view2.y());
                    }

        // Upright and turned in the settings: the bench and the window follow together.
        rig.settings.Landscape32 = 0;
        rig.settings.Rotate180 = 1;
        rig.settings.DefaultPanel32 = 0;
        VirtualPanel& panel = *rig.station->virtualPanels().at(0);
        panel.setPlugged(false);
        bench.TimerUSBDetectTimer(); // the panel is gone: the 80-light default ...
        QVERIFY(bench.lightShape(4, 20)->isVisible());
        panel.setPlugged(true);
        bench.TimerUSBDetectTimer(); // ... and found again, laid out anew
        QTRY_VERIFY_WITH_TIMEOUT(view->sizeHint().height() > view->sizeHint().width(), 1000);
        QVERIFY(bench.lightShape(2, 16)->y() > bench.lightShape(1, 1)->y());
        // (1,1) is drawn top left, on channel 24 of a turned panel.
        QCOMPARE(rig.station->layout().channel(1, 1), 24);
        for (int channel = 0; channel < 32; ++channel) {
            const QPoint c = view->lightRect(channel).center();
            const QPoint topLeft = view->lightRect(24).center();
            QVERIFY(c.x() >= topLeft.x() && c.y() >= topLeft.y());
        }
    }

    void noSoundDeviceIsToldOnceAndTheBenchWorksOn() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        FailingDevice device;
        BenchStationOptions options = silentVirtualPanel();
        options.sound = true;
        options.soundDevice = &device;
        BenchRig rig{installed.root(), QString(), options};
        QVERIFY(rig.bench->FormShow());
        rig.bench->show();

        QTRY_COMPARE_WITH_TIMEOUT(rig.messages.messages.size(), 1, 1000);
        QTest::qWait(50);
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].caption, SoundDeviceErrorCaption());
        QCOMPARE(rig.messages.messages[0].text, SoundDeviceErrorText());
        // A notice, not an error: the bench works on.
        QVERIFY(!rig.messages.messages[0].error);
        // The bench is up: the administrator is on it and detection runs.
        QCOMPARE(rig.bench->EditAdminID->text(), QStringLiteral("1"));
        QVERIFY(rig.bench->TimerUSBDetect->isActive());
    }

    // The box comes once per root folder; a later start over the same folder says it in the
    // status bar only, and the note goes while the sounds are muted.
    void noSoundBoxOncePerRootFolderThenTheStatusBar() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        FailingDevice device;
        BenchStationOptions options = silentVirtualPanel();
        options.sound = true;
        options.soundDevice = &device;
        {
            BenchRig first{installed.root(), QString(), options};
            QVERIFY(first.bench->FormShow());
            first.bench->show();
            QTRY_COMPARE_WITH_TIMEOUT(first.messages.messages.size(), 1, 1000);
            QVERIFY(first.bench->SoundOffNote->isVisible());
        }
        QVERIFY(TrainerIni(installed.root()).value(QLatin1String(NoSoundBoxShownKey)).toBool());

        BenchRig later{installed.root(), QString(), options};
        QVERIFY(later.bench->FormShow());
        later.bench->show();
        QTest::qWait(50);
        QVERIFY(later.messages.messages.isEmpty());
        QVERIFY(later.bench->statusBar()->isVisible());
        QVERIFY(later.bench->SoundOffNote->isVisible());
        QCOMPARE(later.bench->SoundOffNote->toolTip(), SoundDeviceErrorText());
        later.bench->mnMuteSounds->trigger(); // mute: nothing to say
        QVERIFY(!later.bench->SoundOffNote->isVisible());
        later.bench->mnMuteSounds->trigger(); // unmute: the note again, still no box
        QVERIFY(later.bench->SoundOffNote->isVisible());
        QVERIFY(later.messages.messages.isEmpty());
    }

    // Muted sounds need no device: the operator hears of the missing one only on unmuting.
    void noSoundDeviceWithMutedSoundsIsToldOnUnmuting() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        SettingsRecord muted;
        muted.MuteSounds = 1;
        QVERIFY(SettingsFile(installed.root().settingsFile()).write(muted));
        FailingDevice device;
        BenchStationOptions options = silentVirtualPanel();
        options.sound = true;
        options.soundDevice = &device;
        BenchRig rig{installed.root(), QString(), options};
        QVERIFY(rig.bench->FormShow());
        rig.bench->show();
        QTest::qWait(50);
        QVERIFY(rig.messages.messages.isEmpty());
        rig.bench->mnMuteSounds->trigger(); // unmute
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].text, SoundDeviceErrorText());
        QVERIFY(!rig.messages.messages[0].error);
        rig.bench->mnMuteSounds->trigger(); // mute again: nothing to tell
        QCOMPARE(rig.messages.messages.size(), 1);
    }
};

KEZ_TEST_MAIN(TestBenchWiring)
#include "test_bench_wiring.moc"
