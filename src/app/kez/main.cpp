// The trainer: brings up the test bench and runs until it is closed.

#include "bench/bench_station.h"
#include "bench/desktop_opener.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "panel/virtual_panel_window.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "settings/trainer_lock.h"
#include "startup_options.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTextStream>
#include <algorithm>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kez"));

    const kez::StartupOptions options = kez::parseStartupOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "kez: " << options.error << '\n';
        return 2;
    }
    // options.peerArgument is taken up by the bench pairing; until then the trainer runs as a
    // first bench.

    kez::SettingsRecord settings;
    kez::MessageBoxPresenter messages;
    kez::SystemDesktopOpener desktop;
    const kez::RootFolder root = kez::RootFolder::fromEnvironment();
    // Held while the trainer runs, so `kezctl settings --set` knows its change would be
    // overwritten when the trainer writes its record at close. Without it the trainer runs on.
    kez::TrainerLock runningLock(root);
    runningLock.tryHold();

    kez::BenchStationOptions stationOptions;
    stationOptions.virtualPanel = options.virtualPanel;
    QString error;
    const std::unique_ptr<kez::BenchStation> station =
        kez::BenchStation::create(settings, root, messages, stationOptions, &error);
    if (!station) {
        QTextStream(stderr) << "kez: " << error << '\n';
        return 2;
    }

    kez::TFormTestBench bench({settings, root, messages, desktop, QDir::currentPath(), *station});
    // Without a database the operator has been told so; nothing else is started.
    if (!bench.FormShow())
        return 0;
    QObject::connect(&bench, &kez::TFormTestBench::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    bench.show();

    // The simulated panels stand beside the bench, to be struck with the mouse.
    std::unique_ptr<kez::VirtualPanelWindow> panelWindow;
    if (!station->virtualPanels().empty()) {
        panelWindow = std::make_unique<kez::VirtualPanelWindow>(station->virtualPanels());
        // Closing the bench ends the program, also with this window still open.
        panelWindow->setAttribute(Qt::WA_QuitOnClose, false);
        // The pair is centred on the screen together, the panel to the right of the bench.
        panelWindow->adjustSize();
        const QRect screen = bench.screen()->availableGeometry();
        const int width = bench.frameGeometry().width() + 8 + panelWindow->frameGeometry().width();
        const int left = screen.left() + std::max(0, (screen.width() - width) / 2);
        bench.move(left, bench.y());
        panelWindow->move(left + bench.frameGeometry().width() + 8, bench.y());
        panelWindow->show();
    }
    return app.exec();
}
