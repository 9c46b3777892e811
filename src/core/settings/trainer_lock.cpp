#include "trainer_lock.h"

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
    return m_lock.tryLock(0);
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
        return QStringLiteral("a trainer is running on this root folder");
    }
    case QLockFile::PermissionError:
        return QStringLiteral("cannot create %1 (no permission)").arg(QDir::toNativeSeparators(m_path));
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(m_path));
}

} // namespace kez
