#include "settings_file.h"

#include "whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kez {

namespace {

// The poll interval the bench and the panel detection use; 0 would stop strike detection
// and a huge value would make strikes unseen, so a file's value is held to the dialog's range.
constexpr std::int32_t MinScanResolution = 1;
constexpr std::int32_t MaxScanResolution = 20;

QString notRegularText(const QString& path) {
    return QCoreApplication::translate(
               "kez::SettingsFile",
               "%1 is not a regular file (a folder, device or pipe stands in its place).")
        .arg(QDir::toNativeSeparators(path));
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

bool SettingsFile::isValid() const {
    const QFileInfo info(m_path);
    return info.isFile() && info.size() == SettingsRecord::ByteSize;
}

bool SettingsFile::read(SettingsRecord& record, QString* error) const {
    // Opened without blocking and checked before reading: a pipe or a device in the file's
    // place (or at the end of a link) must neither hang the program nor be read as settings.
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path),
                                                     QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        setError(error, notRegularText(m_path));
        return false;
    }
    // One byte more than a record, so a longer file is told apart from a whole one.
    QByteArray bytes(SettingsRecord::ByteSize + 1, '\0');
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(fd);
    bytes.truncate(filled);
    SettingsRecord read;
    if (!read.fromBytes(bytes)) {
        setError(error, QCoreApplication::translate("kez::SettingsFile", "%1 is not %2 bytes long.")
                            .arg(QDir::toNativeSeparators(m_path))
                            .arg(SettingsRecord::ByteSize));
        return false;
    }
    read.ScanResolution = std::clamp(read.ScanResolution, MinScanResolution, MaxScanResolution);
    record = read;
    return true;
}

bool SettingsFile::write(const SettingsRecord& record, QString* error) const {
    // The save replaces the file (through a link: the link's target) by renaming a new file
    // over it. Only a regular file may be replaced that way.
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        setError(error, notRegularText(m_path));
        return false;
    }
    QDir().mkpath(info.absolutePath());
    WholeFileWriter file;
    if (!file.open(m_path) || !file.write(record.toBytes()) || !file.commit()) {
        setError(error, file.cause());
        return false;
    }
    return true;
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
