// kezctl: the trainer's command-line tool (installing the database, headless runs, ...).
// Each command is a file of its own in this folder that adds itself to the table.

#include "subcommands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kezctl"));
    return kez::dispatchSubcommand(QStringLiteral("kezctl"), app.arguments());
}
