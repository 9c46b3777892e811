// kez-bench: speed and accuracy measurements, one subcommand per benchmark. Each prints a
// table; nothing here asserts a figure.

#include "subcommands.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    // report-speed opens the analysis windows (offscreen unless told otherwise); the other
    // benchmarks stay console programs.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && QByteArray(argv[1]) == "report-speed") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return kez::dispatchSubcommand(QStringLiteral("kez-bench"), app->arguments());
}
