#pragma once

#include "exitcode.h"

#include <QString>
#include <QStringList>

#include <functional>

// The exclusive lock of one device file, held by a command from its first read to its last
// write, so that two stashctl never interleave on one device. The lock is taken on the device
// file itself (flock), so every name of it, a symbolic or a hard link among them, is the same
// lock, and the system frees it when its holder ends, however it ends. A second command waits
// a bounded time, then fails, naming the process that holds the device.
//
// Earlier builds locked with a lock file DEVICE.lock beside the device; such a file is still
// honoured while it names a live process. One that names no live process, or none at all and
// is older than a few seconds, is stale: removed, or only passed by when it holds text that
// is no lock's (it may be a file of that name).
class DeviceLock {
public:
    DeviceLock();
    ~DeviceLock();
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

    // Takes the lock of `device`, waiting at most `waitMilliseconds`. A write (`writing`)
    // creates the device file when it is missing; a command that only reads goes on unlocked
    // when the file cannot be opened (it then reports the file itself). False with `failure`
    // set otherwise. Before waiting, `progress` is told who holds the lock.
    bool acquire(const QString &device, int waitMilliseconds, bool writing,
                 const std::function<void(const QString &)> &progress, Failure &failure);

    // The lock file of earlier builds for `device`, by the name given and by its resolved
    // name: files that a command must never write over.
    static QStringList legacyLockPaths(const QString &device);

private:
    // " by process 123 (stashctl)" for the holder of the device's lock, or empty when the
    // system does not tell.
    QString holder() const;
    // The process id of that holder, or 0.
    qint64 holderPid() const;
    // Waits while a lock file of earlier builds names a live holder; removes a stale one.
    bool passLegacyLocks(const QString &device, qint64 deadline,
                         const std::function<void(const QString &)> &progress, Failure &failure);
    void release();

    int m_fd = -1;
    bool m_created = false;
    QString m_path;
};
