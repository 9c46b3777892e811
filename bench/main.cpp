// kez-bench: speed and accuracy measurements, one subcommand per benchmark. Each prints a
// table; nothing here asserts a figure.

#include "subcommands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kez::dispatchSubcommand(QStringLiteral("kez-bench"), app.arguments());
}
