/*
 * Finds the folder of installed data through a fixed order of fallbacks, then builds the paths of
 * the translation and manual files inside that folder.
 */
#include "installed_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kez {

QString installedDataFolder() {
    const QString fromEnvironment = qEnvironmentVariable("KEZ_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    // applicationDirPath needs an application object. Without one, the check beside the program is
    // skipped and the build folder is used.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/kez-trainer"));
        if (QFileInfo(beside).isDir())
            return QDir::cleanPath(beside);
    }
    return QStringLiteral(KEZ_BUILD_DATA_DIR);
}

QString translationFile(const QString& languageCode) {
    // The code "zh_CN" gives <folder>/translations/kez_zh_CN.qm.
    return QDir(installedDataFolder()).filePath(QStringLiteral("translations/kez_%1.qm").arg(languageCode));
}

QString userManualFile(const QString& languageCode) {
    return QDir(installedDataFolder()).filePath(QStringLiteral("manual/kez-manual_%1.pdf").arg(languageCode));
}

} // namespace kez
