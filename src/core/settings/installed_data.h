#pragma once
// Where the files that must stay files (translations, the user manual) are found. One
// function decides, so the trainer, kezctl and the tests all look in the same place.

#include <QString>

namespace kez {

// KEZ_DATA_DIR when set; else <program folder>/../share/kez-trainer when it exists (an installed
// program: /usr/bin/kez finds /usr/share/kez-trainer); else the build tree's share/kez-trainer,
// where the build puts the compiled translations and the manual.
QString installedDataFolder();

// The compiled translation of the interface for a language code ("zh_CN", "en").
QString translationFile(const QString& languageCode);

// The user manual's PDF for a language code.
QString userManualFile(const QString& languageCode);

} // namespace kez
