#pragma once
// The `--lang=zh|en` option of the snapshot programs: takes it out of the arguments and installs
// that language's translation (Chinese when the option is not given, as the windows were first
// laid out).

#include "settings/interface_language.h"

#include <QStringList>
#include <QTextStream>

namespace kez::testing {

// False, with the reason on stderr, for an unknown language or a translation that cannot be read.
inline bool installSnapshotLanguage(QStringList& arguments, InterfaceTranslation& translation) {
    InterfaceLanguage language = InterfaceLanguage::Chinese;
    for (auto it = arguments.begin(); it != arguments.end();) {
        if (!it->startsWith(QLatin1String("--lang="))) {
            ++it;
            continue;
        }
        const auto chosen = languageFromOption(it->mid(7));
        if (!chosen) {
            QTextStream(stderr) << "--lang takes zh or en\n";
            return false;
        }
        language = *chosen;
        it = arguments.erase(it);
    }
    QString error;
    if (!translation.install(language, &error)) {
        QTextStream(stderr) << error << '\n';
        return false;
    }
    return true;
}

} // namespace kez::testing
