// Takes pictures of the whole screen with the bench beside its Virtual Panel window, to look at
// what a coach without hardware sees. Run under a virtual display of 1280 x 1024:
//   xvfb-run -a -s '-screen 0 1280x1024x24' virtual_panel_screens OUTPUT_FOLDER SCENE
// Scenes:
//   two-handed   a two-light step struck on the 80-light panel, both lights held, scored
//   landscape32  a 32-light landscape bench beside its virtual panel, counting in and mid-test
//   two-panels   two 80-light virtual panels
//   gonogo       a go/no-go protocol loaded, its no-go steps in the grid
// Not a test: it is for looking at the real rendering.

#include "bench_rig.h"
#include "engine/run_engine.h"
#include "installed_database.h"
#include "panel/virtual_panel_view.h"
#include "panel/virtual_panel_window.h"
#include "sim/virtual_panel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

namespace {

using namespace kez;

void waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void pause(int ms) {
    waitFor([] { return false; }, ms);
}

QList<int> litChannels(const VirtualPanel& panel) {
    QList<int> lit;
    const auto lights = panel.lights();
    for (int channel = 0; channel < panel.lightCount(); ++channel)
        if (!lights[channel].isOff())
            lit.append(channel);
    return lit;
}

bool saveScreen(const QDir& out, const QString& name) {
    pause(300);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(out.filePath(name));
}

// Loads a protocol, chooses the Administrator as the client and runs it.
void loadAndRun(testing::BenchRig& rig, const QString& protocolId, bool run) {
    RunEngine& engine = rig.station->engine();
    engine.loadProtocol(protocolId);
    engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
    pause(100);
    if (run)
        rig.bench->ButtonRun->click();
}

// Strikes the two lit lights: latches one with a right-click, holds the other with the left
// button, and keeps both down.
bool holdTwoLights(testing::BenchRig& rig, int step) {
    VirtualPanel& panel = *rig.station->virtualPanels().at(0);
    VirtualPanelView* view = rig.bench->FormVirtualPanel->view(0);
    waitFor([&] { return litChannels(panel).size() == 2; }, 7000);
    const QList<int> lit = litChannels(panel);
    if (lit.size() != 2)
        return false;
    QTest::mouseClick(view, Qt::RightButton, {}, view->lightRect(lit[0]).center());
    QTest::mousePress(view, Qt::LeftButton, {}, view->lightRect(lit[1]).center());
    QTableWidget* grid = rig.bench->GridTestData;
    waitFor([&] { return !grid->item(step, 2)->text().isEmpty(); }, 2000);
    return !grid->item(step, 2)->text().isEmpty();
}

void letGo(testing::BenchRig& rig) {
    VirtualPanelView* view = rig.bench->FormVirtualPanel->view(0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(1, 1));
    pause(80);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2) {
        QTextStream(stderr)
            << "usage: virtual_panel_screens OUTPUT_FOLDER two-handed|landscape32|two-panels|gonogo\n";
        return 2;
    }
    const QDir out(args[0]);
    const QString scene = args[1];
    testing::InstalledDatabase installed;
    if (!installed.isValid()) {
        QTextStream(stderr) << installed.error() << '\n';
        return 1;
    }
    QString panels = QStringLiteral("80");
    if (scene == QLatin1String("landscape32"))
        panels = QStringLiteral("32");
    else if (scene == QLatin1String("two-panels"))
        panels = QStringLiteral("80,80");
    testing::BenchRig rig{installed.root(), QString(), testing::silentVirtualPanel(panels)};
    TFormTestBench& bench = *rig.bench;
    if (!bench.FormShow())
        return 1;
    bench.showWithVirtualPanels();
    bench.TimerUSBDetectTimer();
    // Placed again once the layout the panel asks for is on the bench.
    bench.showWithVirtualPanels();

    bool ok = true;
    if (scene == QLatin1String("two-handed")) {
        loadAndRun(rig, QStringLiteral("29"), true);
        ok = holdTwoLights(rig, 0);
        letGo(rig);
        ok = ok && holdTwoLights(rig, 1);
        ok = saveScreen(out, QStringLiteral("two-handed.png")) && ok;
        letGo(rig);
    } else if (scene == QLatin1String("landscape32")) {
        // A 32-light landscape protocol: the first 32-light one the bench offers.
        loadAndRun(rig, QStringLiteral("81"), true);
        ok = saveScreen(out, QStringLiteral("count-in.png")); // the count-in's seconds
        VirtualPanel& panel = *rig.station->virtualPanels().at(0);
        waitFor([&] { return !litChannels(panel).isEmpty(); }, 7000);
        ok = saveScreen(out, QStringLiteral("landscape32.png")) && ok;
        bench.ButtonStop->click();
    } else if (scene == QLatin1String("two-panels")) {
        ok = saveScreen(out, QStringLiteral("two-panels.png"));
    } else if (scene == QLatin1String("gonogo")) {
        loadAndRun(rig, QStringLiteral("40"), false);
        ok = saveScreen(out, QStringLiteral("gonogo.png"));
        ok = bench.grab().save(out.filePath(QStringLiteral("gonogo-bench.png"))) && ok;
    } else {
        QTextStream(stderr) << "unknown scene " << scene << '\n';
        return 2;
    }
    QTextStream(stdout) << scene << (ok ? " done" : " FAILED") << '\n';
    return ok ? 0 : 1;
}
