#include "root_folder.h"

#include "constants.h"

#include <QDir>
#include <QStandardPaths>

namespace kez {

RootFolder RootFolder::fromEnvironment() {
    const QString fromEnv = qEnvironmentVariable("KEZ_ROOT");
    if (!fromEnv.isEmpty())
        return RootFolder(QDir(fromEnv).absolutePath());
    // Not the application-specific location: its name would depend on how the program was
    // started (kez or kezctl), and both must find the same database.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return RootFolder(QDir(data).filePath(QStringLiteral("kez-trainer")));
}

QString RootFolder::databaseFile() const {
    return QDir(m_path).filePath(DatabaseFileRelative);
}
QString RootFolder::settingsFile() const {
    return QDir(m_path).filePath(SettingsFileRelative);
}
QString RootFolder::testResultsFolder() const {
    return QDir(m_path).filePath(TestResultsFolderRelative);
}

} // namespace kez
