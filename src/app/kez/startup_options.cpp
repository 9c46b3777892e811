#include "startup_options.h"

namespace kez {

StartupOptions parseStartupOptions(const QStringList& arguments) {
    StartupOptions options;
    const QString virtualPanelOption = QStringLiteral("--virtual-panel=");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(virtualPanelOption)) {
            options.virtualPanel = argument.mid(virtualPanelOption.size());
        } else if (argument == QLatin1String("--virtual-panel")) {
            options.virtualPanel = QStringLiteral("80");
        } else if (argument.startsWith(QLatin1String("--"))) {
            options.error =
                QStringLiteral("unknown option %1 (known: --virtual-panel[=80|32|80,80])").arg(argument);
            return options;
        } else if (options.peerArgument.isEmpty()) {
            options.peerArgument = argument;
        }
    }
    return options;
}

} // namespace kez
