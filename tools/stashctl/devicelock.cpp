#include "devicelock.h"

#include <QLockFile>

DeviceLock::DeviceLock() = default;

DeviceLock::~DeviceLock() = default;

QString DeviceLock::lockPath(const QString &device)
{
    return device + QStringLiteral(".lock");
}

QString DeviceLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock->getLockInfo(&pid, &host, &application))
        return QString();
    return QStringLiteral(" by process %1 (%2)").arg(pid).arg(application);
}

bool DeviceLock::acquire(const QString &device, int waitMilliseconds, bool writing,
                         const std::function<void(const QString &)> &progress, Failure &failure)
{
    const QString path = lockPath(device);
    m_lock = std::make_unique<QLockFile>(path);
    // A long write must not be taken for a stale lock: only a lock whose process is gone is.
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError && waitMilliseconds > 0) {
        progress(QStringLiteral("device %1 is in use%2: waiting up to %3 ms")
                     .arg(device, holder())
                     .arg(waitMilliseconds));
        locked = m_lock->tryLock(waitMilliseconds);
    }
    if (locked)
        return true;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        failure = { ExitCode::DeviceBusy,
                    QStringLiteral("device %1 is in use%2: its lock %3 was not freed within "
                                   "%4 ms (see --wait)")
                        .arg(device, holder(), path)
                        .arg(waitMilliseconds) };
        return false;
    case QLockFile::PermissionError:
        if (!writing) {
            m_lock.reset();
            return true;
        }
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot lock device %1: cannot create %2").arg(device, path) };
        return false;
    default:
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot lock device %1 with %2").arg(device, path) };
        return false;
    }
}
