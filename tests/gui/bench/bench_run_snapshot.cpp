// Draws the bench on a virtual 80-light panel with a protocol loaded (and the client's earlier
// tests of it in the history strip, also for a client whose change is within normal
// variation), mid-run and at the end, the Virtual Panel window mid-run, and a testing program
// mid-stage (its standing panel), into PNG files in a folder. Run under a display, e.g.
//   xvfb-run -a -s '-screen 0 1600x1000x24' bench_run_snapshot [--lang=zh|en] OUTPUT_FOLDER [PROTOCOL_ID]
// Not a test: it is for looking at the real rendering of a test in progress.

#include "bench_rig.h"
#include "bench/client_history_strip.h"
#include "bench/test_bench_program.h"
#include "engine/run_engine.h"
#include "installed_database.h"
#include "panel/virtual_panel_view.h"
#include "panel/virtual_panel_window.h"
#include "programs/testing_batch_dialog.h"
#include "sim/virtual_panel.h"
#include "snapshot_language.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace {

void waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

int litChannel(const kez::VirtualPanel& panel) {
    const auto lights = panel.lights();
    for (int channel = 0; channel < panel.lightCount(); ++channel)
        if (!lights[channel].isOff())
            return channel;
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    kez::InterfaceTranslation translation;
    const std::optional<kez::InterfaceLanguage> language = kez::testing::installSnapshotLanguage(args, translation);
    if (!language)
        return 2;
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: bench_run_snapshot [--lang=zh|en] OUTPUT_FOLDER [PROTOCOL_ID]\n";
        return 2;
    }
    const QDir out(args[0]);
    const QString protocolId = args.value(1, QStringLiteral("4"));
    kez::testing::InstalledDatabase installed;
    if (!installed.isValid()) {
        QTextStream(stderr) << installed.error() << '\n';
        return 1;
    }
    kez::testing::BenchRig rig{installed.root(), QString(), kez::testing::silentVirtualPanel(), {}, *language};
    kez::TFormTestBench& bench = *rig.bench;
    if (!bench.FormShow())
        return 1;
    kez::VirtualPanel& panel = *rig.station->virtualPanels().at(0);
    kez::VirtualPanelWindow panelWindow(rig.station->virtualPanels());
    bench.show();
    panelWindow.show();
    bench.TimerUSBDetectTimer();

    // Earlier tests of the client on this protocol, for the history strip beside the grid.
    // Client 1 faster for real; client 2, whose times scatter, within normal variation.
    const auto storeTests = [&](int client, const std::vector<int>& rtAves) {
        QSqlQuery insert(bench.database());
        insert.prepare(QStringLiteral("insert into tests (batch_UNID, client_UNID, protocol_UNID, "
                                      "test_CREATION, test_RT_AVE, test_RT_GOHITS, test_PROTOCOL_MOD) "
                                      "values (0, ?, ?, ?, ?, ?, 0)"));
        const qint64 first = QDateTime(QDate(2026, 11, 2), QTime(16, 45)).toSecsSinceEpoch();
        for (std::size_t i = 0; i < rtAves.size(); ++i) {
            insert.addBindValue(client);
            insert.addBindValue(protocolId.toLongLong());
            insert.addBindValue(first + qint64(i) * 3 * 86400 + qint64(i) * 600);
            insert.addBindValue(rtAves[i]);
            insert.addBindValue(i == 2 ? 90 : 100);
            insert.exec();
        }
    };
    storeTests(1, {412, 398, 405, 371, 366, 352, 348});
    storeTests(2, {400, 300, 420, 310, 405, 390, 395});
    kez::RunEngine& engine = rig.station->engine();
    engine.loadProtocol(protocolId);
    engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
    QApplication::processEvents();
    bool saved = bench.grab().save(out.filePath("loaded.png"));
    engine.setClient(QStringLiteral("2"), QStringLiteral("Scattered Times"));
    QApplication::processEvents();
    saved = bench.HistoryStrip->grab().save(out.filePath("history-within-variation.png")) && saved;
    engine.setClient(QStringLiteral("1"), QStringLiteral("System Administrator"));
    QApplication::processEvents();

    bench.ButtonRun->click();
    kez::VirtualPanelView* view = panelWindow.view(0);
    int struck = 0;
    auto strike = [&] {
        waitFor([&] { return litChannel(panel) >= 0; }, 7000);
        const int channel = litChannel(panel);
        if (channel < 0)
            return;
        panel.press(channel);
        waitFor([] { return false; }, 80);
        panel.release(channel);
        waitFor([] { return false; }, 80);
        ++struck;
    };
    for (int i = 0; i < 5; ++i)
        strike();
    // Hold the next light down so the picture shows a light being struck.
    waitFor([&] { return litChannel(panel) >= 0; }, 3000);
    view->update();
    QApplication::processEvents();
    saved = bench.grab().save(out.filePath("midrun.png")) && saved;
    saved = panelWindow.grab().save(out.filePath("panel.png")) && saved;
    bench.ButtonStop->click();
    waitFor([] { return false; }, 200);
    saved = bench.grab().save(out.filePath("stopped.png")) && saved;

    // The modifier panel opened: a go/no-go random mode, then a simultaneous fixed mode.
    bench.CheckBoxProtocolMod->click();
    bench.ComboBoxExMode->setCurrentIndex(7);
    waitFor([] { return false; }, 100);
    saved = bench.grab().save(out.filePath("gonogo.png")) && saved;
    bench.ComboBoxExMode->setCurrentIndex(4);
    waitFor([] { return false; }, 100);
    saved = bench.grab().save(out.filePath("simultaneous.png")) && saved;

    // A testing program in its first stage, two lights into a run; then the panel as the
    // reaction stage fills it (its longest lines).
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* batch = qobject_cast<kez::TFormTestingBatch*>(QApplication::activeModalWidget()))
            batch->BitBtn1->click();
    });
    answer.start(100);
    bench.btTesting->click();
    answer.stop();
    waitFor([&] { return engine.model().snapshot().running; }, 8000);
    strike();
    strike();
    waitFor([&] { return litChannel(panel) >= 0; }, 3000);
    saved = bench.grab().save(out.filePath("program.png")) && saved;
    bench.ButtonStop->click();
    kez::ProgramStanding reaction;
    reaction.step = kez::ProgramStanding::Step::Running;
    reaction.stage = 2;
    reaction.block = 3;
    reaction.run = 4;
    reaction.intervalMs = 380;
    reaction.restSeconds = 5;
    reaction.passDecides = true;
    bench.TestingProgram->standingPanel()->showStanding(reaction);
    waitFor([] { return false; }, 100);
    saved = bench.grab().save(out.filePath("program-reaction.png")) && saved;
    QTextStream(stdout) << "struck " << struck << '\n';
    return saved ? 0 : 1;
}
