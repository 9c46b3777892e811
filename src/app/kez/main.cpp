// The trainer: brings up the test bench and runs until it is closed.

#include "bench/desktop_opener.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "startup_options.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kez"));

    const kez::StartupOptions options = kez::parseStartupOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "kez: " << options.error << '\n';
        return 2;
    }
    // options.virtualPanel and options.peerArgument are taken up by the panel link and the
    // bench pairing; until then the trainer runs as a first bench on the USB panel.

    kez::SettingsRecord settings;
    kez::MessageBoxPresenter messages;
    kez::SystemDesktopOpener desktop;
    kez::TFormTestBench bench(
        {settings, kez::RootFolder::fromEnvironment(), messages, desktop, QDir::currentPath()});
    // Without a database the operator has been told so; nothing else is started.
    if (!bench.FormShow())
        return 0;
    QObject::connect(&bench, &kez::TFormTestBench::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    bench.show();
    return app.exec();
}
