// Takes pictures of both screens with the bench on the first and its touch board full-screen on
// the second, mid-test, to look at what the coach and the athlete see. Run under a virtual
// display of two screens, the second a 1920 x 1080 touch screen:
//   xvfb-run -a -s '-screen 0 1280x1024x24 -screen 1 1920x1080x24 +xinerama' touch_board_screens
//   OUTPUT_FOLDER
// Not a test: it is for looking at the real rendering.

#include "bench_rig.h"
#include "engine/run_engine.h"
#include "installed_database.h"
#include "panel/touch_board_window.h"
#include "sim/virtual_panel.h"
#include "touch/touch_board_settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTextStream>

namespace {

using namespace kez;

void pause(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: touch_board_screens OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(app.arguments().at(1));
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        QTextStream(stderr) << "touch_board_screens: needs two screens, found " << screens.size() << '\n';
        return 1;
    }
    testing::InstalledDatabase installed;
    if (!installed.isValid()) {
        QTextStream(stderr) << installed.error() << '\n';
        return 1;
    }
    // A 55-inch television that reports no size of its own: entered in the settings.
    TouchBoardSettings settings;
    settings.screenWidthMm = 1210;
    settings.screenHeightMm = 680;
    settings.lightDiameterMm = 50;
    settings.lightSpacingMm = 25;
    storeTouchBoardSettings(installed.root(), settings, nullptr);
    testing::BenchRig rig(installed.root());
    TFormTestBench& bench = *rig.bench;
    if (!bench.FormShow())
        return 1;
    bench.showWithVirtualPanels();
    if (!bench.showTouchBoard())
        return 1;
    pause(1500); // the panel detection finds the virtual panel
    RunEngine& engine = rig.station->engine();
    engine.loadProtocol(QStringLiteral("3"));
    engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
    engine.run();
    pause(4500); // the count-in, then the first steps
    bool ok = screens[0]->grabWindow(0).save(out.filePath(QStringLiteral("touch-board-bench.png")));
    ok = screens[1]->grabWindow(0).save(out.filePath(QStringLiteral("touch-board.png"))) && ok;
    engine.stop();
    return ok ? 0 : 1;
}
