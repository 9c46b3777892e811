// The trainer: brings up the test bench and runs until it is closed.

#include "bench/bench_station.h"
#include "bench/desktop_opener.h"
#include "bench/test_bench.h"
#include "bench/trainer_athletes.h"
#include "bench/trainer_shutdown.h"
#include "common/message_presenter.h"
#include "engine/run_engine.h"
#include "pairing/second_bench_argument.h"
#include "settings/interface_language.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "settings/trainer_lock.h"
#include "startup_options.h"
#include "termination_signal.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPoint>
#include <QTextStream>
#include <chrono>
#include <optional>
#include <unistd.h>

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

// What a second bench started from this one is told besides its place: the same panels (it
// keeps only the second one), the same demonstration athlete. KEZ_ROOT is inherited.
kez::SecondBenchCommand secondBenchCommand(const kez::StartupOptions& options) {
    kez::SecondBenchCommand command{QApplication::applicationFilePath(), {}};
    if (options.virtualPanel)
        command.arguments << QStringLiteral("--virtual-panel=") + *options.virtualPanel;
    if (options.athlete)
        command.arguments << QStringLiteral("--virtual-athlete=") + options.athleteText;
    // A language forced on the command line holds for both benches; a stored choice each reads itself.
    if (!options.language.isEmpty())
        command.arguments << QStringLiteral("--lang=") + options.language;
    return command;
}

// --help and --version answer without a display. Returns the exit code when one of them was asked for.
std::optional<int> answerInformationRequest(const kez::StartupOptions& options) {
    if (options.help) {
        QTextStream(stdout) << kez::startupUsage();
        return 0;
    }
    if (options.version) {
        QTextStream(stdout) << "kez " << KEZ_VERSION << '\n';
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before Qt opens the display, so that --help and a line that cannot be read need none.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const kez::StartupOptions options = kez::parseStartupOptions(rawArguments);
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "kez: " << options.error << '\n' << kez::startupUsage();
        return 2;
    }
    if (const auto code = answerInformationRequest(options))
        return *code;
    quietenSoundSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kez"));
    // Task bars and window lists show the trainer's icon: every window carries it, and a
    // Wayland desktop finds it through the desktop entry of that name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KEZ_APP_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(KEZ_APP_ID), QIcon(QStringLiteral(":/icons/" KEZ_APP_ID ".svg"))));

    const kez::RootFolder root = kez::RootFolder::fromEnvironment();
    kez::InterfaceTranslation translation;
    QString translationError;
    const kez::InterfaceLanguage language = kez::interfaceLanguageFor(
        QLocale::system(), kez::storedLanguageChoice(root), kez::languageFromOption(options.language));
    if (!translation.install(language, &translationError))
        QTextStream(stderr) << "kez: " << translationError << '\n';

    kez::SettingsRecord settings;
    kez::MessageBoxPresenter boxes;
    const auto toStderr = [](const QString& text) { QTextStream(stderr) << "kez: " << text << '\n'; };
    // Once a signal ends the trainer, what it would show in a box goes to stderr.
    kez::ShutdownPresenter messages(boxes, toStderr);
    kez::SystemDesktopOpener desktop;
    // A plain argument makes this process the second bench of the first bench that started it.
    std::optional<kez::SecondBenchArgument> secondBench;
    if (!options.peerArgument.isEmpty()) {
        QString why;
        secondBench = kez::parseSecondBenchArgument(options.peerArgument, &why);
        if (!secondBench) {
            // Nothing is started: no panel is touched, no database opened.
            QTextStream(stderr) << "kez: " << why << '\n';
            messages.inform(nullptr, QCoreApplication::translate("kez::Trainer", "Slave Test Bench"), why);
            return 2;
        }
    }
    // Held while the trainer runs, so `kezctl settings --set` knows its change would be
    // overwritten when the trainer writes its record at close. Without it the trainer runs on.
    // A second bench never writes the record and leaves the lock to the first.
    kez::TrainerLock runningLock(root);
    if (!secondBench)
        runningLock.tryHold();

    kez::BenchStationOptions stationOptions;
    stationOptions.virtualPanel = options.virtualPanel;
    // The touch board is a virtual panel shown on a touch screen.
    if (options.touchBoard && !stationOptions.virtualPanel)
        stationOptions.virtualPanel = QStringLiteral("80");
    stationOptions.benchNumber = secondBench ? 2 : 1;
    QString error;
    const std::unique_ptr<kez::BenchStation> station =
        kez::BenchStation::create(settings, root, messages, stationOptions, &error);
    if (!station) {
        QTextStream(stderr) << "kez: " << error << '\n';
        return 2;
    }

    kez::TFormTestBench bench(
        {settings, root, messages, desktop, QDir::currentPath(), *station, secondBenchCommand(options), language});
    // Installed before the bench shows, so a signal during a start-up box also ends the trainer.
    kez::TrainerShutdown shutdown(bench, messages, toStderr, std::chrono::seconds(10), [] {
        static const char text[] = "kez: the trainer did not close within 10 s of the signal; it ends now.\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, sizeof text - 1);
        ::_exit(1);
    });
    kez::TerminationSignal termination;
    QObject::connect(&termination, &kez::TerminationSignal::received, &shutdown,
                     &kez::TrainerShutdown::begin);
    // Without a database the operator has been told so; nothing else is started.
    if (!bench.FormShow())
        return 0;
    // Once the bench has its layout, which a slowed part of the field follows.
    std::unique_ptr<kez::TrainerAthletes> athletes;
    if (options.athlete)
        athletes = std::make_unique<kez::TrainerAthletes>(*station, *options.athlete);
    if (secondBench) {
        QString why;
        if (!bench.linkToFirstBench(secondBench->channelId, &why)) {
            QTextStream(stderr) << "kez: " << why << '\n';
            messages.inform(nullptr, QCoreApplication::translate("kez::Trainer", "Slave Test Bench"), why);
            return 2;
        }
    }
    QString clientError;
    if (!options.clientId.isEmpty() && !station->engine().loadClient(options.clientId, &clientError)) {
        if (clientError.isEmpty())
            QTextStream(stderr) << "kez: there is no client with id " << options.clientId << '\n';
        else
            QTextStream(stderr) << "kez: client " << options.clientId
                                << " could not be read from the database: " << clientError.simplified()
                                << " Choose the client on the bench once the database is reachable.\n";
    }
    QObject::connect(&bench, &kez::TFormTestBench::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // On virtual panels their window stands beside the bench, both on the screen; a second
    // bench stands where the first bench placed it.
    if (secondBench)
        bench.showAsSecondBench(QPoint(secondBench->left, secondBench->top));
    else
        bench.showWithVirtualPanels();
    if (options.touchBoard)
        bench.showTouchBoard(*options.touchBoard);
    return app.exec();
}
