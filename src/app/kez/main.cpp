// The trainer: brings up the test bench and runs until it is closed.

#include "bench/bench_station.h"
#include "bench/desktop_opener.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "settings/trainer_lock.h"
#include "startup_options.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {

// The sound system reports every output it fails to open, a screenful without a sound card;
// the bench says in one line of its own that sound is off. Settings the user made win.
void quietenSoundSystem() {
    if (!qEnvironmentVariableIsSet("ALSOFT_LOGLEVEL"))
        qputenv("ALSOFT_LOGLEVEL", "0");
    // Without a card ALSA cannot play, and its library prints its failure itself; a sound
    // server is still tried.
    const bool noSoundCard = QDir(QStringLiteral("/dev/snd")).isEmpty();
    if (noSoundCard && !qEnvironmentVariableIsSet("ALSOFT_DRIVERS"))
        qputenv("ALSOFT_DRIVERS", "-alsa");
}

} // namespace

int main(int argc, char* argv[]) {
    quietenSoundSystem();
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
    // On virtual panels their window stands beside the bench, both on the screen.
    bench.showWithVirtualPanels();
    return app.exec();
}
