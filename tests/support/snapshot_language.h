#pragma once
// The snapshot programs draw the windows in either language: `--lang=zh` (the default, the
// interface as first laid out) or `--lang=en`. The option is taken out of the arguments, so the
// programs read their own arguments as before.

#include "settings/interface_language.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace kez::testing {

// Installs the language the arguments ask for into `translation` and removes the option from
// `arguments`. Nothing, with the cause on stderr, for an unknown language or a missing
// translation.
inline std::optional<InterfaceLanguage> installSnapshotLanguage(QStringList& arguments,
                                                                InterfaceTranslation& translation) {
    QString code = QStringLiteral("zh");
    for (auto it = arguments.begin(); it != arguments.end();) {
        if (it->startsWith(QLatin1String("--lang="))) {
            code = it->mid(7);
            it = arguments.erase(it);
        } else {
            ++it;
        }
    }
    const std::optional<InterfaceLanguage> language = languageFromOption(code);
    QTextStream err(stderr);
    if (!language) {
        err << "--lang takes zh or en, not \"" << code << "\"\n";
        return std::nullopt;
    }
    QString error;
    if (!translation.install(*language, &error)) {
        err << error << '\n';
        return std::nullopt;
    }
    return language;
}

} // namespace kez::testing
