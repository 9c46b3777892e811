// kez-bench: speed and accuracy measurements, one subcommand per benchmark. Each prints a
// table; nothing here asserts a figure.

#include "subcommands.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Window benchmarks render offscreen: nothing is shown, and no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kez::dispatchSubcommand(QStringLiteral("kez-bench"), app.arguments());
}
