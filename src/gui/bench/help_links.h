#pragma once
// The maker's pages opened from the Help menu.

#include <QString>

namespace kez {

inline const QString HomePageUrl = QStringLiteral("https://kez-trainer.example/");
inline const QString ContactPageUrl = QStringLiteral("https://kez-trainer.example/contact");
inline const QString DownloadsPageUrl = QStringLiteral("https://kez-trainer.example/downloads");

} // namespace kez
