#include "settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kez {

bool SettingsFile::isValid() const {
    const QFileInfo info(m_path);
    return info.isFile() && info.size() == SettingsRecord::ByteSize;
}

bool SettingsFile::read(SettingsRecord& record) const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return record.fromBytes(file.read(SettingsRecord::ByteSize + 1));
}

bool SettingsFile::write(const SettingsRecord& record) const {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(record.toBytes()) != SettingsRecord::ByteSize) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

SettingsRecord SettingsFile::loadOrDefault() const {
    SettingsRecord record;
    if (isValid() && read(record))
        return record;
    record.setDefaults();
    write(record);
    return record;
}

} // namespace kez
