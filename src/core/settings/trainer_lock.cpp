#include "trainer_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kez {

TrainerLock::TrainerLock(const RootFolder& root) : m_path(pathFor(root)), m_lock(m_path) {
    // Only a dead holder makes a lock stale: a trainer may run for days.
    m_lock.setStaleLockTime(0);
}

QString TrainerLock::pathFor(const RootFolder& root) {
    return QDir(root.path()).filePath(QStringLiteral("kez-trainer.lock"));
}

bool TrainerLock::tryHold() {
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_lock.tryLock(0))
        return true;
    // A lock that names no process (one killed between making the file and writing its
    // number into it, or a damaged file) would refuse for ever: nobody can hold it, so it is
    // taken over. A very young one may be a trainer writing it right now and is left alone.
    if (m_lock.error() != QLockFile::LockFailedError || namesAProcess() || lockAgeMs() < YoungLockMs)
        return false;
    return m_lock.removeStaleLockFile() && m_lock.tryLock(0);
}

bool TrainerLock::namesAProcess() const {
    qint64 pid = 0;
    QString host;
    QString application;
    return m_lock.getLockInfo(&pid, &host, &application) && pid > 0;
}

qint64 TrainerLock::lockAgeMs() const {
    const QDateTime written = QFileInfo(m_path).lastModified().toUTC();
    return written.isValid() ? qAbs(written.msecsTo(QDateTime::currentDateTimeUtc())) : 0;
}

QString TrainerLock::failureText() const {
    switch (m_lock.error()) {
    case QLockFile::NoError:
        return {};
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        if (m_lock.getLockInfo(&pid, &host, &application))
            return QStringLiteral("a trainer (process %1 on %2) is running on this root folder")
                .arg(pid)
                .arg(host);
        return QStringLiteral("a trainer is starting on this root folder (its lock %1 names no process "
                              "yet); try again in a moment")
            .arg(QDir::toNativeSeparators(m_path));
    }
    case QLockFile::PermissionError:
        return QStringLiteral("cannot create %1 (no permission)").arg(QDir::toNativeSeparators(m_path));
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(m_path));
}

} // namespace kez
