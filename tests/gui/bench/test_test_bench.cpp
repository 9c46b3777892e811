/*
 * Qt Test cases that build the trainer's test bench window on a throwaway root folder and check it
 * from outside. They cover object names, captions and states, timers, control ranges, the light
 * grid and the data grid, as well as start-up with a missing, broken or server database, reading
 * and writing the settings file, the help and about entries, and shutdown. Most tests wrap the
 * bench in a BenchRig, whose recording doubles collect what the bench would show, open or store,
 * so tests compare those lists instead of real windows. Data-driven cases pair a _data slot that
 * adds rows with a slot of the same name that QFETCHes them.
 */
#include "bench/light_shape.h"
#include "test_main.h"
#include "bench/trainer_shutdown.h"
#include "bench/up_down.h"
#include "bench_rig.h"
#include "dialogs/about_box.h"
#include "installed_database.h"
#include "settings/settings_file.h"

#include "throwaway_server.h"
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <QtTest>
#include <atomic>
#include <memory>

using namespace kez;
using namespace kez::testing;

namespace {

// The text a control shows, whatever kind of control it is.
QString captionOf(const QObject* object) {
    // The first cast that matches wins, so a control's caption comes from the property its own
    // type shows. A type none of these covers yields a placeholder, so a caption comparison fails
    // with a readable value.
    if (auto* action = qobject_cast<const QAction*>(object))
        return action->text();
    if (auto* menu = qobject_cast<const QMenu*>(object))
        return menu->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(object))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(object))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(object))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(object))
        return edit->text();
    return QStringLiteral("<no caption>");
}

// Actions report their own flag, and a menu is judged by its menuAction because the QMenu widget
// is hidden until it pops up. Anything else is taken to be a widget and checked with
// isVisibleTo(bench), which ignores whether the bench itself is shown, so this works before
// show().
bool visibleOnBench(const QObject* object, const QWidget* bench) {
    if (auto* action = qobject_cast<const QAction*>(object))
        return action->isVisible();
    if (auto* menu = qobject_cast<const QMenu*>(object))
        return menu->menuAction()->isVisible();
    return qobject_cast<const QWidget*>(object)->isVisibleTo(bench);
}

// Uses the same split as visibleOnBench: actions by their own flag, menus through their
// menuAction, and everything else as a widget.
bool enabledOnBench(const QObject* object) {
    if (auto* action = qobject_cast<const QAction*>(object))
        return action->isEnabled();
    if (auto* menu = qobject_cast<const QMenu*>(object))
        return menu->menuAction()->isEnabled();
    return qobject_cast<const QWidget*>(object)->isEnabled();
}

// The caption of the box that offers to create a missing database. firstStartOffersANewDatabase
// compares it with the recorded offer.
const QString DatabaseMissingCaption = QStringLiteral("数据库文件不存在！");

// Adds a client and returns its id.
int addClient(const QString& databaseFile, const QString& first, const QString& last) {
    // Stays -1 when the database does not open or the insert fails, so a caller can test for a
    // positive id.
    int id = -1;
    {
        // Uses its own connection name so that the default connection is not replaced. The inner
        // block ends the QSqlDatabase handle before removeDatabase, which Qt requires so that the
        // connection is not still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery insert(db);
            // The objective is always fixed at 1. Only the two name columns vary between calls.
            insert.prepare(
                QStringLiteral("insert into clients (client_FIRSTNAME, client_LASTNAME, objective_UNID) "
                               "values (?, ?, 1)"));
            insert.addBindValue(first);
            insert.addBindValue(last);
            // With SQLite, lastInsertId gives the new row's id, which the caller stores as the
            // admin client id.
            if (insert.exec())
                id = insert.lastInsertId().toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return id;
}

} // namespace

// QtTest runs each private slot as one test case, in declaration order. A slot whose name ends in
// _data supplies the rows for the slot named without that suffix.
class TestTestBench : public QObject {
    Q_OBJECT

private slots:
    void captionsAndStatesAtCreation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        // The row tag and the objectName looked up are the same string. The visible and enabled
        // flags default to true, so only the exceptions pass them.
        auto row = [](const char* name, const QString& caption, bool visible = true, bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << caption << visible << enabled;
        };
        // Menus and their items.
        row("MenuFile", "文件");
        row("MenuExit", "退出");
        row("MenuUser", "用户");
        row("UserCreate", "添加新用户");
        row("AdminSearch", "搜寻管理员");
        row("Clear", "清除用户记录");
        row("UserSearch", "搜寻用户");
        row("MenuProtocol", "训练计划");
        row("MenuDesignBench1", "编程面板");
        row("MenuPresetSearch", "预设");
        row("MenuProtocolSearch", "搜寻");
        // The shuffle entry is shown but starts disabled, and so does its button further down.
        row("MenuShuffle", "随机", true, false);
        row("MenuTestingProgram", "测试程序");
        row("MenuTest", "训练");
        row("MenuRun", "开始训练");
        row("MenuStop", "结束训练");
        row("MenuResults", "训练结果");
        row("Progress1", "训练进程报告");
        row("MenuResultsSearch", "搜寻");
        row("MenuWorkspace", "控制台");
        row("MenuClear", "清除训练结果");
        row("MenuClearAll", "清除训练");
        row("MenuSecondPanel", "开启副控制台", true, false);
        row("MenuOptions", "选项");
        row("mnSettings", "设置");
        row("mnMuteSounds", "静音");
        row("MenuHelp", "帮助");
        row("MenuAbout", "关于");
        row("CheckForUpdates1", "Check For Updates", false, false); // a hidden action reports itself disabled
        row("Contact", "联系我们 ");
        row("Website", "KEZ主页");
        row("UserManual1", "用户手册");
        // Controls.
        row("ButtonRun", "开始");
        row("ButtonStop", "结束");
        row("ButtonShuffle", "随机", true, false);
        row("ButtonResults", "结果");
        row("ButtonAdministrator", "管理员搜寻");
        row("ButtonUser", "用户搜寻");
        row("LabelAdmin", "管理员");
        row("LabelUserName", "用户");
        row("LabelComments", "训练评论");
        row("GroupLegend", "说明");
        row("LabelHit", "击");
        row("LabelLegendMiss", "错过");
        row("LabelSelected", "使用");
        row("LabelLegendNG", "规避");
        row("LabelActive", "发光");
        row("GroupProtocolSource", "训练计划编程");
        row("ButtonDesignBench", "编程面板");
        row("ButtonPresetSearch", "预设");
        row("ButtonProtocol", "搜寻");
        row("btTesting", "测试程序");
        row("Label1", "训练计划");
        row("CheckBoxProtocolMod", "编辑训练计划");
        row("GroupBoxMode", "训练模式选择");
        // Among the option boxes, only the light intensity group starts shown. The colour,
        // interval and pair groups and their labels start hidden.
        row("GroupBoxFixedTimeInterval", "光点时间设置", false);
        row("GroupBoxRandomTimeInterval", "随机间隔范围 - ms", false);
        row("LabelTIMin", "最小", false);
        row("LabelTIMax", "最大", false);
        row("GroupBoxGoColor", "目标颜色", false);
        row("ColorPick1", "更改G1", false);
        row("ColorPick2", "更改G2", false);
        row("GroupBoxNGColor", "非目标颜色", false);
        row("ColorPickNG1", "更改N1", false);
        row("ColorPickNG2", "更改N2", false);
        row("GroupBoxSecondTarget", "光点对设置", false);
        row("GroupBoxLightIntensity", "光点量度");
        row("Label2", "进展");
        row("GroupBoxDataSummary", "概要");
        row("LabelNumLights", "灯的数量");
        // Start values of the summary and the identity fields.
        row("LabelNumLightsValue", "0");
        row("LabelModeValue", "没有结果");
        row("LabelMode", "Proactive:");
        row("LabelHitRatio", "Hits/Lights:", false);
        row("LabelHitRatioValue", "", false);
        row("LabelMissRatio", "No-Go Hits:", false);
        row("LabelMissRatioValue", "", false);
        row("EditName", "");
        row("EditUID", "", false);
        row("EditAdminID", "", false);
        row("EditPID", "", false);
        row("EditProtocolName", "");
    }

    void captionsAndStatesAtCreation() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        // The root is a fresh, empty folder and FormShow is never called, so this checks only what
        // the constructor builds.
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        // findChildren searches the whole tree, including actions and menus. The count of 1 also
        // proves that the name is unique on the bench.
        const QList<QObject*> found = rig.bench->findChildren<QObject*>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(captionOf(found.first()), caption);
        QCOMPARE(visibleOnBench(found.first(), rig.bench.get()), visible);
        QCOMPARE(enabledOnBench(found.first()), enabled);
    }

    void windowShapeTitleAndShortcuts() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        TFormTestBench& bench = *rig.bench;
        QCOMPARE(bench.windowTitle(), QStringLiteral("KEZ Professional v1.04 - 测试面板"));
        QCOMPARE(bench.BenchNumber, 1);
        bench.show();
        // The sizes are checked after show(), when layout is done. Equal minimum and maximum sizes
        // mean the window cannot be resized.
        QCOMPARE(bench.centralWidget()->size(), QSize(784, 599));
        QCOMPARE(bench.minimumSize(), bench.maximumSize());
        QCOMPARE(bench.MenuRun->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(bench.MenuStop->shortcut(), QKeySequence(Qt::Key_F10));
        // The random box's labels sit where the caption table puts them.
        QCOMPARE(bench.LabelTIMin->x(), 16);
        QCOMPARE(bench.LabelTIMax->x(), 112);
        bench.hide();
    }

    void timersExistStopped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("intervalMs");
        // Each row gives a timer's object name and its designed interval in milliseconds.
        QTest::newRow("TestModeTimer") << "TestModeTimer" << 10000;
        QTest::newRow("ReactiveTestTimer") << "ReactiveTestTimer" << 10000;
        QTest::newRow("Test2Timer") << "Test2Timer" << 500;
        QTest::newRow("TemporyTimer") << "TemporyTimer" << 1000;
        QTest::newRow("USBPoll") << "USBPoll" << 10;
        QTest::newRow("TimerUSBDetect") << "TimerUSBDetect" << 1000;
        QTest::newRow("TimerDBCommit") << "TimerDBCommit" << 50;
    }

    void timersExistStopped() {
        QFETCH(QString, name);
        QFETCH(int, intervalMs);
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        auto* timer = rig.bench->findChild<QTimer*>(name);
        QVERIFY(timer);
        QCOMPARE(timer->interval(), intervalMs);
        // Every timer exists with its designed interval, but none is running before FormShow.
        QVERIFY(!timer->isActive());
    }

    void modifierControlsStartAsDesigned() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        TFormTestBench& bench = *rig.bench;

        const QStringList modes = {"Proactive",
                                   "Reactive",
                                   "Reactive Random Time Interval",
                                   "Proactive Simultaneous Lights",
                                   "Reactive Simultaneous Lights",
                                   "Reactive Random Simultaneous",
                                   "Reactive Go No-Go",
                                   "Reactive Random Go No-Go"};
        QStringList shown;
        for (int i = 0; i < bench.ComboBoxExMode->count(); ++i)
            shown << bench.ComboBoxExMode->itemText(i);
        QCOMPARE(shown, modes);
        // The mode list must match in both order and text. The first entry is selected at start.
        QCOMPARE(bench.ComboBoxExMode->currentIndex(), 0);

        // The three arrow controls share one range and step, and none of them wraps.
        for (UpDown* arrows : {bench.UpDownIBL, bench.UpDownIBLFrom, bench.UpDownIBLTo}) {
            QCOMPARE(arrows->minimum(), 100);
            QCOMPARE(arrows->maximum(), 9990);
            QCOMPARE(arrows->singleStep(), 10);
            QVERIFY(!arrows->wrapping());
        }
        QCOMPARE(bench.MaskEditIBL->text(), QStringLiteral("450"));
        QCOMPARE(bench.MaskEditIBLFrom->text(), QStringLiteral("400"));
        QCOMPARE(bench.MaskEditIBLTo->text(), QStringLiteral("500"));
        // The arrows step the number shown in their edit, and stop at the range's ends.
        bench.UpDownIBL->stepBy(3);
        // The value starts at 450, and three steps of 10 move it to 480.
        QCOMPARE(bench.MaskEditIBL->text(), QStringLiteral("480"));
        // Typing moves the arrows too, so the next step starts from the typed number.
        bench.MaskEditIBLFrom->selectAll();
        QTest::keyClicks(bench.MaskEditIBLFrom, QStringLiteral("730"));
        // Typing 730 sets the arrows' value, so one step down below gives 720 rather than a step
        // from the old 400.
        QCOMPARE(bench.UpDownIBLFrom->value(), 730);
        bench.UpDownIBLFrom->stepBy(-1);
        QCOMPARE(bench.MaskEditIBLFrom->text(), QStringLiteral("720"));
        bench.UpDownIBLTo->setValue(9990);
        // At the maximum of 9990 a further step up stays at 9990, because wrapping is off.
        bench.UpDownIBLTo->stepBy(1);
        QCOMPARE(bench.MaskEditIBLTo->text(), QStringLiteral("9990"));
        // The caret reaching position 4 goes back to the start.
        for (QLineEdit* edit : {bench.MaskEditIBL, bench.MaskEditIBLFrom, bench.MaskEditIBLTo}) {
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("123"));
            QCOMPARE(edit->cursorPosition(), 3);
            // After three digits the caret is at 3. The fourth digit fills the edit, and the caret
            // is then found at 0.
            QTest::keyClicks(edit, QStringLiteral("4"));
            QCOMPARE(edit->text(), QStringLiteral("1234"));
            QCOMPARE(edit->cursorPosition(), 0);
        }

        QCOMPARE(bench.TrackBarIntensity->minimum(), 1);
        QCOMPARE(bench.TrackBarIntensity->maximum(), 10);
        // The intensity slider runs from 1 to 10 and starts at its maximum.
        QCOMPARE(bench.TrackBarIntensity->value(), 10);

        QVERIFY(bench.RadioButtonRed->isChecked());
        // The Go colour starts as red and the No-Go colour as green. The No-Go red choice is
        // disabled.
        QVERIFY(bench.RadioButtonNGGreen->isChecked());
        QVERIFY(!bench.RadioButtonNGRed->isEnabled());
        for (LightShape* custom :
             {bench.CustomColor1, bench.CustomColor2, bench.NGCustomColor1, bench.NGCustomColor2})
            QCOMPARE(custom->fillColour(), QColor(Qt::white));
        QVERIFY(bench.RadioButtonUserColor1->text().isEmpty());

        // The offset picker: hints from "-2, -2" to "2, 2", the origin in the middle.
        QCOMPARE(bench.findChild<LightShape*>("Shape10")->toolTip(), QStringLiteral("-2, -2"));
        QCOMPARE(bench.findChild<LightShape*>("Shape22")->toolTip(), QStringLiteral("Origin"));
        QCOMPARE(bench.findChild<LightShape*>("Shape23")->toolTip(), QStringLiteral("1, 0"));
        QCOMPARE(bench.findChild<LightShape*>("Shape34")->toolTip(), QStringLiteral("2, 2"));
        QCOMPARE(bench.ShapeLegendNG->pattern(), LightShape::Pattern::DiagonalCross);
    }

    void eightyLightShapesByName() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        TFormTestBench& bench = *rig.bench;
        // Only LightShape children of the light panel are counted, so the legend and offset shapes
        // elsewhere on the bench are not included.
        QCOMPARE(bench.GroupLightPanel->findChildren<LightShape*>().size(), 80);
        QSet<qint64> places;
        for (int q = 1; q <= 4; ++q) {
            for (int l = 1; l <= 20; ++l) {
                // The object name uses zero-based digits and the tooltip uses one-based numbers.
                // For example, q=2 and l=11 gives the name LED110 and the tooltip 2,11.
                const QString name = QStringLiteral("LED%1%2").arg(q - 1).arg(l - 1);
                auto* shape = bench.findChild<LightShape*>(name);
                QVERIFY2(shape, qPrintable(name));
                // lightShape(q, l) takes one-based section and light numbers and must return the
                // same object as the lookup by name.
                QCOMPARE(bench.lightShape(q, l), shape);
                QCOMPARE(shape->toolTip(), QStringLiteral("%1,%2").arg(q).arg(l));
                QCOMPARE(shape->size(), QSize(24, 32));
                QVERIFY(shape->isVisibleTo(&bench));
                // x goes in the high 32 bits and y in the low bits, so each distinct position
                // becomes one key.
                places.insert(qint64(shape->x()) << 32 | shape->y());
            }
        }
        // 80 distinct keys mean no two lights share an origin.
        QCOMPARE(places.size(), 80);
        // Sections side by side: (1, 5) left of (2, 1), (1, 16) above (3, 1).
        QVERIFY(bench.lightShape(1, 5)->x() < bench.lightShape(2, 1)->x());
        QVERIFY(bench.lightShape(1, 16)->y() < bench.lightShape(3, 1)->y());
    }

    void gridStartsWithHeaderAndOneEmptyRow() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        QTableWidget* grid = rig.bench->GridTestData;
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(grid->rowCount(), 1);
        const QStringList headers = {"编号", "(Q,L)", "R-Time", "D-Time"};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(grid->horizontalHeaderItem(column)->text(), headers[column]);
        // The designed widths, but a no-go step fits whole in the font in use: the time
        // columns give the room, keeping five digits, and the grid's width stays.
        const QFontMetrics metrics(grid->font());
        // Column 0 keeps its designed 30. The others must fit their widest text plus 6 pixels of
        // margin.
        QCOMPARE(grid->columnWidth(0), 30);
        QVERIFY(grid->columnWidth(1) >= 35);
        // N4,20 is taken as the widest step text the second column must show.
        QVERIFY(grid->columnWidth(1) > metrics.horizontalAdvance(QStringLiteral("N4,20")) + 6);
        for (int column : {2, 3})
            QVERIFY(grid->columnWidth(column) > metrics.horizontalAdvance(QStringLiteral("99999")) + 6);
        // The widths must add up to the designed 177 (30 + 35 + 57 + 55), so any room column 1
        // gains must come from the two time columns.
        QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2) + grid->columnWidth(3),
                 30 + 35 + 57 + 55);
        // The single starting row is numbered 1 and has empty cells. With no edit triggers, the
        // cells are read-only.
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1"));
        for (int column = 1; column < 4; ++column)
            QVERIFY(grid->item(0, column)->text().isEmpty());
        QCOMPARE(grid->rowHeight(0), 16);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // A first start without a database offers to make one in the root folder, naming it. Quit
    // ends the program with the folder as it was; Create makes the database kezctl reads and the
    // bench starts on it.
    void firstStartOffersANewDatabase() {
        QTemporaryDir root;
        {
            BenchRig rig{RootFolder(root.path())};
            QSignalSpy quit(rig.bench.get(), &TFormTestBench::quitRequested);
            // Each answer is the index of the button pressed, so 1 picks the second button.
            rig.messages.answers = {1}; // Quit
            // FormShow returns false when the operator quits, and quitRequested is emitted once.
            QVERIFY(!rig.bench->FormShow());
            QCOMPARE(rig.messages.messages.size(), 1);
            const RecordingPresenter::Message& offer = rig.messages.messages[0];
            QCOMPARE(offer.caption, DatabaseMissingCaption);
            QCOMPARE(offer.buttons, (QStringList{QStringLiteral("创建"), QStringLiteral("退出")}));
            // The offer names the root folder with native separators, as it would be shown to the
            // operator.
            QVERIFY2(offer.text.contains(QDir::toNativeSeparators(root.path())), qPrintable(offer.text));
            QCOMPARE(quit.size(), 1);
            // Nothing was started, nothing written: no database, no settings, no detection.
            QVERIFY(!rig.bench->TimerUSBDetect->isActive());
            QVERIFY(!QSqlDatabase::contains(rig.bench->databaseConnectionName()));
            QVERIFY(rig.bench->EditAdmin->text().isEmpty());
            // Showing and closing the bench after a refused start must not raise a second box.
            rig.bench->show();
            rig.bench->close();
            QCOMPARE(rig.messages.messages.size(), 1);
        }
        // The root must still be empty, hidden entries included. A settings file or stray database
        // file would fail this check.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());

        // A second bench on the same, still empty root gets the same offer, this time answered
        // with Create.
        BenchRig rig{RootFolder(root.path())};
        rig.messages.answers = {0}; // Create
        QVERIFY(rig.bench->FormShow());
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY(rig.messages.databaseErrors.isEmpty());
        QCOMPARE(rig.bench->EditAdmin->text(), QStringLiteral("System Administrator"));
        QVERIFY(rig.bench->TimerUSBDetect->isActive());
        rig.bench->close();
        // The command-line tool at KEZCTL_PATH reads the new database from the same root. Each run
        // may take up to 60 seconds.
        QProcess kezctl;
        kezctl.start(QStringLiteral(KEZCTL_PATH),
                     {QStringLiteral("tests"), QStringLiteral("--root"), root.path()});
        QVERIFY(kezctl.waitForFinished(60000));
        QCOMPARE(kezctl.exitCode(), 0);
        QVERIFY2(kezctl.readAllStandardOutput().endsWith("0 tests\n"),
                 kezctl.readAllStandardError().constData());
        // The same QProcess is started again once the first run has finished.
        kezctl.start(QStringLiteral(KEZCTL_PATH), {QStringLiteral("protocol"), QStringLiteral("list"),
                                                   QStringLiteral("--root"), root.path()});
        QVERIFY(kezctl.waitForFinished(60000));
        // The exact line count pins the protocol list that a new database is created with.
        QCOMPARE(kezctl.readAllStandardOutput().count('\n'), 104);
    }

    // A database file that exists is never offered for replacement, whatever is wrong with it: the
    // operator is told what is wrong and what to do, and the file stays as it was.
    void anUnusableDatabaseIsNeverOfferedForReplacement_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("told");
        QTest::newRow("not a database") << false << QStringLiteral("从备份中恢复");
        QTest::newRow("a folder in its place") << true << QStringLiteral("无法使用");
    }
    void anUnusableDatabaseIsNeverOfferedForReplacement() {
        QFETCH(bool, folder);
        QFETCH(QString, told);
        QTemporaryDir root;
        const QString file = RootFolder(root.path()).databaseFile();
        // The repeated text makes a file that exists and is not empty, but is not a database.
        const QByteArray garbage = QByteArray("These are not the tests you are looking for.\n").repeated(100);
        if (folder) {
            // mkpath puts a directory where the database file is expected.
            QVERIFY(QDir().mkpath(file));
        } else {
            // Only the parent folder is made here, and the file is then written with the garbage.
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(garbage) == garbage.size());
        }
        BenchRig rig{RootFolder(root.path())};
        // Three answers mean any question the bench asked would be accepted. The loop below then
        // requires that no recorded message had buttons at all.
        rig.messages.answers = {0, 0, 0}; // whatever would be asked is answered "yes"
        rig.bench->FormShow();
        for (const RecordingPresenter::Message& message : rig.messages.messages)
            QVERIFY2(message.buttons.isEmpty(), qPrintable(message.text));
        // Exactly one database error is reported. It must carry the row's hint and the file's
        // path.
        QCOMPARE(rig.messages.databaseErrors.size(), 1);
        QVERIFY2(rig.messages.databaseErrors[0].contains(told), qPrintable(rig.messages.databaseErrors[0]));
        QVERIFY(rig.messages.databaseErrors[0].contains(file));
        // Afterwards the directory is still a directory, or the file still holds exactly the
        // garbage that was written.
        if (folder) {
            QVERIFY(QFileInfo(file).isDir());
        } else {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QCOMPARE(in.readAll(), garbage);
        }
        rig.bench->close();
    }

    // A station configured for a database server has no file of its own; when the server cannot
    // be reached, the operator is told so plainly, with the connection (never a password).
    void aServerThatCannotBeReachedIsSaidPlainlyAtStartUp() {
        QTemporaryDir root;
        // The path of a fresh, empty temporary folder serves as the host, so no server answers
        // there.
        QTemporaryDir nowhere;
        QVERIFY(ThrowawayServer::configureStation(
            root.path(), QStringLiteral("host=%1 dbname=kez user=kez").arg(nowhere.path()),
            QStringLiteral("Room 3")));
        BenchRig rig{RootFolder(root.path())};
        rig.bench->FormShow();
        // No database-missing box appears. The failure is reported only as a database error.
        QVERIFY(rig.messages.messages.isEmpty()); // not "the database file does not exist"
        QCOMPARE(rig.messages.databaseErrors.size(), 1);
        const QString told = rig.messages.databaseErrors[0];
        QVERIFY2(told.contains(QStringLiteral("无法连接数据库服务器（")), qPrintable(told));
        QVERIFY(told.contains(nowhere.path()));
        QVERIFY(told.contains(QStringLiteral("无法连接数据库服务器")));
        // The report must not contain the word password, even though it quotes the connection.
        QVERIFY(!told.contains(QStringLiteral("password")));
    }

    // A station configured for a database server starts on it with no file of its own: the
    // administrator is read from the server.
    void aStationOnAServerStartsWithoutAFileOfItsOwn() {
        ThrowawayServer server;
        // When no throwaway server can be run on this machine, the test is skipped with the reason
        // instead of failing.
        if (!server.available())
            QSKIP(qPrintable(server.skipReason()));
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        InstalledDatabase installed(server);
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        QVERIFY(rig.bench->FormShow());
        QVERIFY(rig.messages.messages.isEmpty());
        QVERIFY(rig.messages.databaseErrors.isEmpty());
        QCOMPARE(rig.bench->EditAdmin->text(), QStringLiteral("System Administrator"));
        // The bench started with the administrator from the server, and no database file was
        // created under the root.
        QVERIFY(!QFile::exists(installed.databaseFile()));
        rig.bench->close();
    }

    void startUpTakesTheSettingsFile() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        // The last name holds an apostrophe, so the quoting of the name is exercised. An id above
        // 1 shows the new client is not the default administrator, who has id 1.
        const int adminId =
            addClient(installed.databaseFile(), QStringLiteral("Anna"), QStringLiteral("O'Berg"));
        QVERIFY(adminId > 1);
        // Every field set here differs from the defaults that
        // startUpWithoutSettingsUsesAndWritesDefaults expects.
        SettingsRecord stored;
        stored.MuteSounds = 1;
        stored.StartFixedInterval = 700;
        stored.StartRandomMin = 300;
        stored.StartRandomMax = 2000;
        stored.AdminClientId = adminId;
        stored.CsvSemicolon = 1;
        QVERIFY(SettingsFile(installed.root().settingsFile()).write(stored));

        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());

        QVERIFY(rig.messages.messages.isEmpty());
        QVERIFY(rig.messages.databaseErrors.isEmpty());
        // The record loaded into the rig must equal the stored record field for field.
        QVERIFY(rig.settings == stored);
        QVERIFY(bench.mnMuteSounds->isChecked());
        QCOMPARE(bench.MaskEditIBL->text(), QStringLiteral("700"));
        QCOMPARE(bench.MaskEditIBLFrom->text(), QStringLiteral("300"));
        QCOMPARE(bench.MaskEditIBLTo->text(), QStringLiteral("2000"));
        QCOMPARE(bench.EditAdminID->text(), QString::number(adminId));
        QCOMPARE(bench.EditAdmin->text(), QStringLiteral("Anna O'Berg"));
        // CsvSemicolon set to 1 gives a semicolon separator. The default record gives ", ", as the
        // next test shows.
        QCOMPARE(bench.CsvSeparator, QStringLiteral("; "));
        QVERIFY(bench.database().isOpen());
        QVERIFY(bench.TimerUSBDetect->isActive());
        QVERIFY(!bench.CheckBoxProtocolMod->isChecked());
        // With protocol editing unchecked, all seven option groups start disabled.
        for (QGroupBox* box : {bench.GroupBoxMode, bench.GroupBoxFixedTimeInterval,
                               bench.GroupBoxRandomTimeInterval, bench.GroupBoxGoColor, bench.GroupBoxNGColor,
                               bench.GroupBoxSecondTarget, bench.GroupBoxLightIntensity})
            QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    }

    void startUpWithoutSettingsUsesAndWritesDefaults() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        // A nondefault value set before FormShow shows that the defaults replace the record rather
        // than being merged into it.
        rig.settings.MuteSounds = 1; // overwritten by the defaults
        QVERIFY(rig.bench->FormShow());

        QVERIFY(rig.settings == SettingsRecord{});
        QFile file(installed.root().settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The written file must hold exactly the bytes of a default record.
        QCOMPARE(file.readAll(), SettingsRecord{}.toBytes());
        QVERIFY(!rig.bench->mnMuteSounds->isChecked());
        QCOMPARE(rig.bench->EditAdminID->text(), QStringLiteral("1"));
        QCOMPARE(rig.bench->EditAdmin->text(), QStringLiteral("System Administrator"));
        QCOMPARE(rig.bench->CsvSeparator, QStringLiteral(", "));
    }

    void closingTheFirstBenchWritesTheSettings() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        QVERIFY(rig.bench->FormShow());

        // Each trigger toggles the mute flag in the in-memory record at once: 1, then 0, then the
        // third trigger leaves 1.
        rig.bench->mnMuteSounds->trigger();
        QCOMPARE(rig.settings.MuteSounds, 1);
        rig.bench->mnMuteSounds->trigger();
        QCOMPARE(rig.settings.MuteSounds, 0);
        rig.bench->mnMuteSounds->trigger();
        // Set directly on the record, to show that the close writes whatever the record holds at
        // that moment.
        rig.settings.AdminClientId = 9;
        // Nothing is written before the close.
        SettingsRecord onDisk;
        QVERIFY(SettingsFile(installed.root().settingsFile()).read(onDisk));
        QCOMPARE(onDisk.MuteSounds, 0);

        rig.bench->show();
        // Exit hides the bench, writes the settings and stops the USB detection timer.
        rig.bench->MenuExit->trigger();
        QVERIFY(!rig.bench->isVisible());
        QVERIFY(SettingsFile(installed.root().settingsFile()).read(onDisk));
        QCOMPARE(onDisk.MuteSounds, 1);
        QCOMPARE(onDisk.AdminClientId, 9);
        QVERIFY(!rig.bench->TimerUSBDetect->isActive());
    }

    void helpEntriesOpenThePages() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        TFormTestBench& bench = *rig.bench;

        bench.Website->trigger();
        bench.Contact->trigger();
        // Website and Contact each hand one URL to the desktop, and the two URLs differ.
        QCOMPARE(rig.desktop.opened.size(), 2);
        QCOMPARE(rig.desktop.opened[0].host(), QStringLiteral("kez-trainer.example"));
        QVERIFY(rig.desktop.opened[1] != rig.desktop.opened[0]);

        // A desktop that cannot open a page says so instead of doing nothing.
        rig.desktop.succeeds = false;
        bench.Website->trigger();
        // With the desktop failing, the one box raised names the website's host.
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY(rig.messages.messages[0].text.contains(QStringLiteral("kez-trainer.example")));
    }

    // Help > User Manual opens the manual written in the interface's language, from the data
    // folder; the other language's manual beside it is never taken instead.
    void helpOpensTheManualOfTheInterfaceLanguage_data() {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::addColumn<QString>("ownFile");
        QTest::addColumn<QString>("otherFile");
        QTest::newRow("Chinese") << InterfaceLanguage::Chinese << "kez-manual_zh_CN.pdf" << "kez-manual_en.pdf";
        QTest::newRow("English") << InterfaceLanguage::English << "kez-manual_en.pdf" << "kez-manual_zh_CN.pdf";
    }
    void helpOpensTheManualOfTheInterfaceLanguage() {
        QFETCH(InterfaceLanguage, language);
        QFETCH(QString, ownFile);
        QFETCH(QString, otherFile);
        QTemporaryDir root;
        QTemporaryDir data;
        // Both the old value and whether the variable was set at all are kept. The guard restores
        // exactly that state on every exit, including an early return from a failed QVERIFY.
        const QByteArray dataBefore = qgetenv("KEZ_DATA_DIR");
        const bool dataWasSet = qEnvironmentVariableIsSet("KEZ_DATA_DIR");
        qputenv("KEZ_DATA_DIR", data.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            if (dataWasSet)
                qputenv("KEZ_DATA_DIR", dataBefore);
            else
                qunsetenv("KEZ_DATA_DIR");
        });
        BenchRig rig{RootFolder(root.path()), QString(), silentVirtualPanel(), {}, language};
        TFormTestBench& bench = *rig.bench;
        // The other language's manual exists as an empty file, so opening the wrong language would
        // be caught.
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("manual")));
        const QString manual = QDir(data.path()).absoluteFilePath(QStringLiteral("manual/") + ownFile);
        QFile other(QDir(data.path()).absoluteFilePath(QStringLiteral("manual/") + otherFile));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        // Not installed in this language: the operator is told which file is missing; nothing opens.
        bench.UserManual1->trigger();
        QVERIFY(rig.desktop.opened.isEmpty());
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY2(rig.messages.messages[0].text.contains(QDir::toNativeSeparators(manual)),
                 qPrintable(rig.messages.messages[0].text));

        // Installed: it is handed to the desktop.
        QFile pdf(manual);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.close();
        bench.UserManual1->trigger();
        QCOMPARE(rig.desktop.opened.size(), 1);
        QCOMPARE(rig.desktop.opened[0], QUrl::fromLocalFile(manual));
        // Opening the manual successfully adds no box, so the count stays at 1.
        QCOMPARE(rig.messages.messages.size(), 1);

        // No viewer opens it: the box names the file and offers to copy its path.
        rig.desktop.succeeds = false;
        // The clipboard is seeded with a marker so that a copy is observable.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Answer 1, OK, must leave the marker in place. Answer 0, Copy Path, must replace it with
        // the manual's native path.
        for (const int answer : {1, 0}) { // OK, then Copy Path
            rig.messages.answers = {answer};
            bench.UserManual1->trigger();
            const RecordingPresenter::Message& box = rig.messages.messages.last();
            QCOMPARE(box.buttons.size(), 2);
            QVERIFY2(box.text.contains(QDir::toNativeSeparators(manual)), qPrintable(box.text));
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     answer == 0 ? QDir::toNativeSeparators(manual) : QStringLiteral("before"));
        }
    }

    void aboutOpensTheAboutBoxModally() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        QString seenTitle;
        // The zero-delay timer fires inside the modal dialog's own event loop, while trigger() is
        // still blocked. This lets the dialog be inspected and closed.
        QTimer::singleShot(0, [&seenTitle] {
            if (auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget())) {
                seenTitle = about->windowTitle();
                about->ButtonOK->click();
                return;
            }
            // Whatever else is modal must not block the test.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(window))
                    dialog->reject();
            }
        });
        rig.bench->MenuAbout->trigger();
        QCOMPARE(seenTitle, QStringLiteral("关于 KEZ"));
    }

    // A signal (SIGTERM) ends the trainer in whatever state it is. Boxes are real message boxes
    // here: one left open would hold the test, so a guard closes any the shutdown leaves and
    // the test then fails.
    void aSignalEndsTheTrainerWhateverIsOpen_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("settingsWritable");
        QTest::addColumn<QString>("logged");
        // Each row gives the state to set up, whether the settings file can be written, and a text
        // the log must contain.
        QTest::newRow("a close waiting on its settings box") << "closing" << false << "设置无法保存到";
        QTest::newRow("a dialog open") << "about" << true << "关于 KEZ";
        QTest::newRow("nothing open; the close has a box to show") << "idle" << false << "设置无法保存到";
    }
    void aSignalEndsTheTrainerWhateverIsOpen() {
        QFETCH(QString, state);
        QFETCH(bool, settingsWritable);
        QFETCH(QString, logged);
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        const RootFolder root = installed.root();
        // The settings file is removed. When it must not be writable, a folder is made in its
        // place, so saving fails and a settings box appears.
        QFile::remove(root.settingsFile());
        if (!settingsWritable)
            QVERIFY(QDir().mkpath(root.settingsFile())); // a folder where the file should be

        SettingsRecord settings;
        MessageBoxPresenter boxes;
        QStringList log;
        ShutdownPresenter messages(boxes, [&log](const QString& text) { log << text; });
        RecordingOpener desktop;
        // The station and bench are built by hand, outside BenchRig, so they can use the real box
        // presenter wrapped in a logging ShutdownPresenter.
        const auto station = BenchStation::create(settings, root, messages, silentVirtualPanel(), nullptr);
        TFormTestBench bench({settings, root, messages, desktop, QString(), *station, {}, InterfaceLanguage::Chinese});
        // The deadline of one hour and the missing end callback mean that only the normal shutdown
        // path can end the bench.
        TrainerShutdown shutdown(
            bench, messages, [&log](const QString& text) { log << text; }, std::chrono::hours(1), nullptr);
        QSignalSpy quit(&bench, &TFormTestBench::quitRequested);
        QVERIFY(bench.FormShow());
        bench.show();

        bool leftOpen = false;
        QTimer guard;
        guard.setInterval(5000);
        // Every 5 seconds, any modal dialog still up is rejected and leftOpen is recorded, so a
        // box left behind fails the test instead of hanging it.
        connect(&guard, &QTimer::timeout, [&leftOpen] {
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                leftOpen = true;
                dialog->reject();
            }
        });
        guard.start();
        // The signal arrives once a box is up (or at once when none will be).
        QTimer signal;
        signal.setInterval(10);
        connect(&signal, &QTimer::timeout, [&] {
            // The timer polls every 10 ms until a modal box is up. In the idle state it begins
            // shutdown on its first tick.
            if (state == QLatin1String("idle") || QApplication::activeModalWidget()) {
                signal.stop();
                shutdown.begin();
            }
        });
        signal.start();
        // Exit leads to the settings box that cannot save. About opens the about dialog. Idle
        // opens nothing.
        if (state == QLatin1String("closing"))
            bench.MenuExit->trigger();
        else if (state == QLatin1String("about"))
            bench.MenuAbout->trigger();
        // QTRY_VERIFY keeps processing events, so the timers above can fire, until the bench asks
        // to quit.
        QTRY_VERIFY(!quit.isEmpty());
        QVERIFY(!leftOpen);
        QVERIFY(!bench.isVisible());
        QVERIFY2(log.join(QLatin1Char('\n')).contains(logged), qPrintable(log.join(QLatin1Char('\n'))));
        // When settings can be written, the shutdown must leave a valid settings file, as a normal
        // close would.
        if (settingsWritable) // what a normal close keeps
            QVERIFY(SettingsFile(root.settingsFile()).isValid());
    }

    // If the close itself hangs (the event loop stuck), the deadline still ends the process.
    void aCloseThatHangsIsEndedByTheDeadline() {
        QTemporaryDir root;
        BenchRig rig{RootFolder(root.path())};
        ShutdownPresenter messages(rig.messages, [](const QString&) {});
        // The flag is shared and atomic because the end callback must set it while this thread is
        // asleep and never runs its event loop.
        const auto ended = std::make_shared<std::atomic_bool>(false);
        TrainerShutdown shutdown(
            *rig.bench, messages, [](const QString&) {}, std::chrono::milliseconds(50),
            [ended] { *ended = true; });
        shutdown.begin();
        // begin() at once marks the presenter as ending.
        QVERIFY(messages.ending());
        // This thread stays busy, as a close stuck in a database call would keep it.
        for (int waited = 0; !*ended && waited < 10000; waited += 10)
            QThread::msleep(10);
        QVERIFY(*ended);
    }
};

// Because the test class is declared in this .cpp file, its moc output must be included here.
KEZ_TEST_MAIN(TestTestBench)
#include "test_test_bench.moc"
