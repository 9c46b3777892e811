/*
 * Keeps a few extra keys in an INI file in the same folder as the settings file. Each read opens
 * the file afresh, so it sees what is on disk at that moment. Each write applies all its keys
 * through one QSettings and then forces them out.
 */
#include "trainer_ini.h"

#include "constants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kez {

TrainerIni::TrainerIni(const RootFolder& root)
    : m_path(QFileInfo(root.settingsFile()).dir().filePath(QStringLiteral("kez-trainer.ini"))) {}

QVariant TrainerIni::value(const QString& key, const QVariant& fallback) const {
    const QSettings file(m_path, QSettings::IniFormat);
    return file.value(key, fallback);
}

bool TrainerIni::setValue(const QString& key, const QVariant& value, QString* error) {
    return setValues({{key, value}}, error);
}

bool TrainerIni::setValues(const QList<QPair<QString, QVariant>>& values, QString* error) {
    // The folder is made first, because QSettings cannot write into a missing one.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        if (error)
            *error = QCoreApplication::translate("kez::TrainerIni", "The folder of %1 cannot be created.")
                         .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    QSettings file(m_path, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        file.setValue(key, value);
    // QSettings writes a new file and renames it over the old one, so a failed write keeps the
    // earlier file.
    file.sync();
    // Only status() after sync() tells whether the write reached the disk; setValue alone reports
    // nothing.
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = QCoreApplication::translate("kez::TrainerIni",
                                                 "%1 could not be written (the disk may be full or read-only).")
                         .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    return true;
}

} // namespace kez
