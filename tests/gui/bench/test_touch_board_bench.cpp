// The bench with its touch board, offscreen on two screens: Options > Touch Board puts the board
// full-screen on the second screen while the bench stays on the first, refuses lights that do not
// fit with the largest diameter that does, and Esc on the board leaves it. A bench started on the
// USB panel link offers the board once Options > Use a Virtual Panel has plugged a panel in.

#include "bench_rig.h"
#include "installed_database.h"
#include "test_main.h"

#include "common/status_note.h"
#include "panel/touch_board_window.h"
#include "touch/touch_board_settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Two screens side by side: the bench's and, at its right, a 1920 x 1080 touch screen.
void useTwoOffscreenScreens() {
    const QString config = QDir::temp().filePath(
        QStringLiteral("kez-two-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [
            {"name": "Bench", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96},
            {"name": "Touch", "x": 1280, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}

class TwoScreenApplication : public QApplication {
public:
    TwoScreenApplication(int& argc, char** argv) : QApplication((useTwoOffscreenScreens(), argc), argv) {}
};

} // namespace

class TestTouchBoardBench : public QObject {
    Q_OBJECT
private slots:
    void boardGoesOnTheSecondScreenBesideTheBench();
    void theBoardIsOfferedOnceAVirtualPanelIsPluggedIn();
};

void TestTouchBoardBench::boardGoesOnTheSecondScreenBesideTheBench() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    InstalledDatabase installed;
    QVERIFY2(installed.isValid(), qPrintable(installed.error()));
    BenchRig rig(installed.root());
    TFormTestBench& bench = *rig.bench;
    QVERIFY(bench.FormShow());
    bench.show();
    QCOMPARE(bench.screen(), screens[0]);
    QVERIFY(bench.mnTouchBoard->isEnabled());

    // The system's size of the second screen leaves room for 80 lights 20 mm apart of
    // (1080 px at 100 dpi = 274.3 mm - 7 x 20) / 8 = 16.7 mm at most: 40 mm is refused.
    bench.mnTouchBoard->trigger();
    QCOMPARE(rig.messages.messages.size(), 1);
    QVERIFY2(rig.messages.messages[0].text.contains(QStringLiteral("16.7")),
             qPrintable(rig.messages.messages[0].text));
    QVERIFY(!bench.mnTouchBoard->isChecked());
    QVERIFY(!bench.FormTouchBoard || !bench.FormTouchBoard->isVisible());

    // The screen's real size, corrected in the settings: a 55-inch screen.
    TouchBoardSettings settings;
    settings.screenWidthMm = 1210;
    settings.screenHeightMm = 680;
    QVERIFY(storeTouchBoardSettings(installed.root(), settings, nullptr));
    bench.mnTouchBoard->trigger();
    QCOMPARE(rig.messages.messages.size(), 1);
    QVERIFY(bench.FormTouchBoard && bench.FormTouchBoard->isVisible());
    QCOMPARE(bench.FormTouchBoard->screen(), screens[1]);
    QCOMPARE(bench.FormTouchBoard->geometry(), screens[1]->geometry());
    QVERIFY(bench.FormTouchBoard->isFullScreen());
    QCOMPARE(bench.screen(), screens[0]);
    QVERIFY(bench.mnTouchBoard->isChecked());
    // 40 mm lights on 1210 mm across 1920 px.
    QCOMPARE(qRound(bench.FormTouchBoard->lightRect(7).width()), qRound(40 * 1920 / 1210.0));

    QTest::keyClick(bench.FormTouchBoard, Qt::Key_Escape);
    QVERIFY(!bench.FormTouchBoard->isVisible());
    QVERIFY(!bench.mnTouchBoard->isChecked());
    // The first screen named on the command line takes the board there instead.
    QVERIFY(bench.showTouchBoard(QStringLiteral("Bench")));
    QCOMPARE(bench.FormTouchBoard->screen(), screens[0]);
    bench.leaveTouchBoard();
}

void TestTouchBoardBench::theBoardIsOfferedOnceAVirtualPanelIsPluggedIn() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    InstalledDatabase installed;
    QVERIFY2(installed.isValid(), qPrintable(installed.error()));
    TouchBoardSettings settings;
    settings.screenWidthMm = 1210;
    settings.screenHeightMm = 680;
    QVERIFY(storeTouchBoardSettings(installed.root(), settings, nullptr));
    BenchStationOptions usbLink = silentVirtualPanel();
    usbLink.virtualPanel.reset(); // the USB panel link, where no panel is plugged in
    BenchRig rig{installed.root(), QString(), usbLink};
    TFormTestBench& bench = *rig.bench;
    QVERIFY(bench.FormShow());
    bench.show();
    QVERIFY(!bench.mnTouchBoard->isEnabled());
    QVERIFY2(bench.mnTouchBoard->toolTip().contains(bench.mnUseVirtualPanel->text()),
             qPrintable(bench.mnTouchBoard->toolTip()));

    bench.mnUseVirtualPanel->trigger();
    QVERIFY(bench.mnTouchBoard->isEnabled());
    QVERIFY(!bench.mnTouchBoard->toolTip().contains(bench.mnUseVirtualPanel->text()));
    bench.mnTouchBoard->trigger();
    QVERIFY2(rig.messages.messages.isEmpty(),
             qPrintable(rig.messages.messages.isEmpty() ? QString() : rig.messages.messages[0].text));
    QVERIFY(bench.FormTouchBoard && bench.FormTouchBoard->isVisible());
    // How to leave it is a passing note in the bench's status bar.
    QVERIFY2(bench.StatusMessage->note().contains(QStringLiteral("Touch")),
             qPrintable(bench.StatusMessage->note()));
    // The windows fitted to their screens as they show leave the full-screen board where it is,
    // also once their second fitting has run.
    QTest::qWait(50);
    QVERIFY(bench.FormTouchBoard->isFullScreen());
    QCOMPARE(bench.FormTouchBoard->screen(), screens[1]);
    QCOMPARE(bench.FormTouchBoard->geometry(), screens[1]->geometry());
    QCOMPARE(bench.screen(), screens[0]);
    bench.leaveTouchBoard();
}

KEZ_TEST_MAIN_WITH(TwoScreenApplication, TestTouchBoardBench)
#include "test_touch_board_bench.moc"
