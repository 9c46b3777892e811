// kezctl: the trainer's command-line tool (installing the database, headless runs, ...).
// Each command is a file of its own in this folder that adds itself to the table.

#include "exit_codes.h"
#include "subcommands.h"

#include <QGuiApplication>
#include <memory>

int main(int argc, char** argv) {
    // The report commands draw text into pictures, which needs fonts and so a GUI application;
    // they never open a window, so they run offscreen unless told otherwise. The other commands
    // stay plain console programs.
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    std::unique_ptr<QCoreApplication> app;
    if (command == "analysis" || command == "progress") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kezctl"));
    return kez::dispatchSubcommand(QStringLiteral("kezctl"), app->arguments(),
                                   {QStringLiteral(KEZ_VERSION), QString::fromLatin1(kez::ExitCodesHelp),
                                    QString::fromLatin1(kez::ExitRefusedHelp)});
}
