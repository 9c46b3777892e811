#include "startup_options.h"

namespace kez {

QString startupUsage() {
    return QStringLiteral(
        "usage: kez [OPTIONS]\n"
        "  --virtual-panel[=80|32|80,80|80,32]  run on virtual panels (a window of lights) instead of\n"
        "                                       the USB light panel; two values give two panels\n"
        "  --client=ID                          start with this client chosen\n"
        "  --virtual-athlete=MS                 on virtual panels, a simulated athlete with this mean\n"
        "                                       reaction time (100..5000 ms) strikes the lights\n"
        "  --touch-board[=SCREEN]               show the virtual panel full-screen on a touch screen as\n"
        "                                       the light board: SCREEN is its number from 1 or its\n"
        "                                       name (default: the settings' choice, else the second\n"
        "                                       screen); a virtual 80-light panel unless\n"
        "                                       --virtual-panel says otherwise\n"
        "  --lang=zh|en                         the interface's language (over the stored choice)\n"
        "  --version                            print the version\n"
        "  --help                               print this help\n"
        "The root folder is KEZ_ROOT when set, else ~/.local/share/kez-trainer.\n");
}

StartupOptions parseStartupOptions(const QStringList& arguments) {
    StartupOptions options;
    const QString virtualPanelOption = QStringLiteral("--virtual-panel=");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(virtualPanelOption)) {
            options.virtualPanel = argument.mid(virtualPanelOption.size());
        } else if (argument == QLatin1String("--virtual-panel")) {
            options.virtualPanel = QStringLiteral("80");
        } else if (argument.startsWith(QLatin1String("--client="))) {
            options.clientId = argument.section(QLatin1Char('='), 1);
            bool number = false;
            if (options.clientId.toInt(&number) <= 0 || !number) {
                options.error =
                    QStringLiteral("--client takes a client id (a whole number above 0), not \"%1\"")
                        .arg(options.clientId);
                return options;
            }
        } else if (argument.startsWith(QLatin1String("--virtual-athlete="))) {
            bool number = false;
            const int meanMs = argument.section(QLatin1Char('='), 1).toInt(&number);
            if (!number || meanMs < 100 || meanMs > 5000) {
                options.error =
                    QStringLiteral("--virtual-athlete takes a mean reaction time of 100..5000 ms, not \"%1\"")
                        .arg(argument.section(QLatin1Char('='), 1));
                return options;
            }
            options.athleteMeanMs = meanMs;
        } else if (argument == QLatin1String("--touch-board")) {
            options.touchBoard = QString();
        } else if (argument.startsWith(QLatin1String("--touch-board="))) {
            options.touchBoard = argument.section(QLatin1Char('='), 1).trimmed();
            if (options.touchBoard->isEmpty()) {
                options.error = QStringLiteral("--touch-board= takes a screen's number from 1 or its name");
                return options;
            }
        } else if (argument.startsWith(QLatin1String("--lang="))) {
            options.language = argument.section(QLatin1Char('='), 1);
            if (options.language != QLatin1String("zh") && options.language != QLatin1String("en")) {
                options.error = QStringLiteral("--lang takes zh or en, not \"%1\"").arg(options.language);
                return options;
            }
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            options.error =
                QStringLiteral("unknown option %1 (known: --virtual-panel[=80|32|80,80], --client=ID, "
                               "--virtual-athlete=MS, --touch-board[=SCREEN], --lang=zh|en; kez --help says "
                               "more)")
                    .arg(argument);
            return options;
        } else if (options.peerArgument.isEmpty()) {
            options.peerArgument = argument;
        }
    }
    return options;
}

} // namespace kez
