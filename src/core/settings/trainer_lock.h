#pragma once
// Tells whether a trainer runs on a root folder. The trainer writes its own settings record
// when it closes, so a tool that edits the settings file while it runs would see its change
// overwritten; the tool asks this lock first.

#include "root_folder.h"

#include <QLockFile>
#include <QString>

namespace kez {

class TrainerLock {
public:
    explicit TrainerLock(const RootFolder& root);

    static QString pathFor(const RootFolder& root);

    // Takes the lock without waiting. False when another running process holds it (a lock
    // left by a process that has died, or one that names no process and is older than
    // YoungLockMs, is taken over) or the folder cannot be written.
    bool tryHold();
    bool held() const { return m_lock.isLocked(); }
    // The last tryHold failed because a running process holds the lock.
    bool heldElsewhere() const { return m_lock.error() == QLockFile::LockFailedError; }
    // Why tryHold failed, for the operator.
    QString failureText() const;

    // A lock file younger than this may still be being written by the trainer that made it.
    static constexpr qint64 YoungLockMs = 2000;

private:
    bool namesAProcess() const;
    qint64 lockAgeMs() const;

    QString m_path;
    QLockFile m_lock;
};

} // namespace kez
