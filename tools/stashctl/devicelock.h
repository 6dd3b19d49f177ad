#pragma once

#include "exitcode.h"

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// The exclusive lock of one device file, held by a command from its first read to its last
// write, so that two stashctl never interleave on one device. It is the lock file
// DEVICE.lock beside the device (QLockFile: the process id inside, a lock whose process
// is gone is taken over). A second command waits a bounded time, then fails.
class DeviceLock {
public:
    DeviceLock();
    ~DeviceLock();

    // Takes the lock of `device`, waiting at most `waitMilliseconds`. A folder that cannot
    // hold the lock file cannot hold a new device file either, so a command that only reads
    // (`writing` false) goes on unlocked there. False with `failure` set otherwise. Before
    // waiting, `progress` is told who holds the lock.
    bool acquire(const QString &device, int waitMilliseconds, bool writing,
                 const std::function<void(const QString &)> &progress, Failure &failure);

    static QString lockPath(const QString &device);

private:
    // " by process 123 (stashctl)", or empty when the lock file names no holder.
    QString holder() const;

    std::unique_ptr<QLockFile> m_lock;
};
