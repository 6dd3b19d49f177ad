/*
 * Serialises work on a device file with an exclusive flock on the file itself, taken for reading
 * as well as writing. acquire() drops any lock it held, lets passLegacyLocks() wait for or clear
 * older ".lock" files, and only then opens and locks the device; both stages share one deadline.
 * The lock counts only when the open file is still the one the name leads to. Who holds it is read
 * from /proc, for messages only. release(), also run by the destructor, closes the descriptor,
 * which ends the lock.
 */
#include "devicelock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// How often a waiting command tries the lock again.
constexpr unsigned long retryMilliseconds = 20;
// A lock file of earlier builds that names no process is being filled by its maker for at
// most this long; older, it was left by a process killed between creating and filling it.
constexpr qint64 unfilledLockAge = 3000;
// A lock file holds a process id, a program and a host name: a few dozen bytes.
constexpr qint64 legacyLockMaxSize = 4096;

// None lets the caller pass, Stale is settled at once, and Held and Unfilled are waited on. `pid`
// and `application` are meaningful for Held, `why` for Stale.
struct LegacyLock {
    enum State { None, Stale, Held, Unfilled } state = None;
    qint64 pid = 0;
    QString application;
    QString why;
    // A stale file with text that is no lock's may be someone's file: it is left alone.
    bool leave = false;
};

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists but belongs to
// another user, so it counts as alive. The test for a positive id matters because kill() takes 0
// and negative ids as process groups.
bool processAlive(qint64 pid)
{
    return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Classifies one lock file by its first three lines: process id, program, host. "1234", "stashctl"
// and this machine's name give Held while process 1234 runs and Stale once it is gone. An empty
// host line is treated as this machine.
LegacyLock legacyLock(const QString &path)
{
    LegacyLock lock;
    const QFileInfo info(path);
    // Only a plain file can be such a lock; anything else under the name is not ours.
    if (!info.exists() || info.isSymLink() || !info.isFile())
        return lock;
    QByteArray text;
    QFile file(path);
    if (info.size() <= legacyLockMaxSize && file.open(QIODevice::ReadOnly))
        text = file.read(legacyLockMaxSize);
    const QList<QByteArray> lines = text.split('\n');
    bool numbered = false;
    lock.pid = lines.value(0).trimmed().toLongLong(&numbered);
    if (numbered && lock.pid > 0) {
        lock.application = QString::fromUtf8(lines.value(1).trimmed());
        const QString host = QString::fromUtf8(lines.value(2).trimmed());
        // A process of another host cannot be checked from here: it is taken as live.
        if ((!host.isEmpty() && host != QSysInfo::machineHostName()) || processAlive(lock.pid)) {
            lock.state = LegacyLock::Held;
        } else {
            lock.state = LegacyLock::Stale;
            lock.why = QStringLiteral("it names process %1, which is gone").arg(lock.pid);
        }
        return lock;
    }
    // Reached when the first line gives no positive number. An empty file 2900 ms old is still
    // Unfilled; at 3000 ms it becomes Stale.
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age >= unfilledLockAge) {
        lock.state = LegacyLock::Stale;
        lock.leave = !text.trimmed().isEmpty();
        lock.why = lock.leave ? QStringLiteral("it names no process and is %1 ms old").arg(age)
                              : QStringLiteral("it is empty and %1 ms old").arg(age);
    } else {
        lock.state = LegacyLock::Unfilled;
    }
    return lock;
}

// The process holding an flock on the file of `st`, from /proc/locks; 0 when unknown.
qint64 flockHolder(const struct stat &st)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // The inode is compared as decimal text, but the device numbers in front of it are hexadecimal
    // and have to be parsed: "08:10" means major 8, minor 16.
    const QByteArray wanted = QByteArray::number(qulonglong(st.st_ino));
    // The file reports no size, so it is read as a stream, bounded.
    const QList<QByteArray> lines = locks.read(4 * 1024 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters are marked "->".
        if (line.contains("->") || !line.contains("FLOCK"))
            continue;
        // The columns are padded with a varying number of spaces; simplified() merges them so that
        // the positions hold. In the line above, field 4 is the process 1234 and field 5 the place
        // 08:01:5678.
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> place = fields.value(5).split(':');
        if (place.size() != 3 || place.at(2) != wanted)
            continue;
        bool majorOk = false;
        bool minorOk = false;
        const uint majorNumber = place.at(0).toUInt(&majorOk, 16);
        const uint minorNumber = place.at(1).toUInt(&minorOk, 16);
        // Inode numbers repeat across file systems, so a match needs the device numbers as well.
        if (majorOk && minorOk && majorNumber == major(st.st_dev)
            && minorNumber == minor(st.st_dev))
            return fields.value(4).toLongLong();
    }
    return 0;
}

// Empty when the process has ended since its id was read; holder() then gives the number alone.
QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(comm.read(64).trimmed());
}

} // namespace

DeviceLock::DeviceLock() = default;

DeviceLock::~DeviceLock()
{
    release();
}

void DeviceLock::release()
{
    if (m_fd < 0)
        return;
    // A device file this command created and never filled is not left behind.
    struct stat st { };
    // The name is removed while the lock is still held. A command waiting on this file gets the
    // lock after the close, finds that the name no longer leads to its descriptor, and opens anew.
    // Any content at all keeps the file.
    if (m_created && fstat(m_fd, &st) == 0 && st.st_size == 0)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

// A lock may have been made under the name as given or under the resolved one, so both are listed.
// A link /a/dev to /b/dev gives /a/dev.lock and /b/dev.lock; a plain path gives one entry, as does
// a device that does not exist yet.
QStringList DeviceLock::legacyLockPaths(const QString &device)
{
    QStringList paths { QFileInfo(device).absoluteFilePath() + QStringLiteral(".lock") };
    const QString resolved = QFileInfo(device).canonicalFilePath();
    if (!resolved.isEmpty() && !paths.contains(resolved + QStringLiteral(".lock")))
        paths << resolved + QStringLiteral(".lock");
    return paths;
}

// Looks the holder up through the open descriptor, so it works while another process has the lock;
// once this object has it, the process found is this one.
qint64 DeviceLock::holderPid() const
{
    struct stat st { };
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return 0;
    return flockHolder(st);
}

QString DeviceLock::holder() const
{
    const qint64 pid = holderPid();
    if (pid <= 0)
        return QString();
    const QString program = programOf(pid);
    return program.isEmpty() ? QStringLiteral(" by process %1").arg(pid)
                             : QStringLiteral(" by process %1 (%2)").arg(pid).arg(program);
}

bool DeviceLock::passLegacyLocks(const QString &device, qint64 deadline,
                                 const std::function<void(const QString &)> &progress,
                                 Failure &failure)
{
    // The paths are handled in turn against the same deadline. A break moves on to the next path;
    // only a lock that cannot be removed or outlasts the deadline ends the call with false.
    for (const QString &path : legacyLockPaths(device)) {
        bool told = false;
        for (;;) {
            const LegacyLock lock = legacyLock(path);
            if (lock.state == LegacyLock::None)
                break;
            // Has to come before the general Stale case, which deletes the file.
            if (lock.state == LegacyLock::Stale && lock.leave) {
                progress(QStringLiteral("ignored the stale lock file %1: %2; left in place, as "
                                        "it may be another file")
                             .arg(path, lock.why));
                break;
            }
            if (lock.state == LegacyLock::Stale) {
                if (!QFile::remove(path)) {
                    failure
                        = { ExitCode::DeviceBusy,
                            QStringLiteral("device %1 is locked by the stale lock file %2 (%3), "
                                           "which cannot be removed; remove it")
                                .arg(device, path, lock.why) };
                    return false;
                }
                progress(QStringLiteral("removed the stale lock file %1: %2").arg(path, lock.why));
                break;
            }
            const QString who = lock.state == LegacyLock::Held
                ? QStringLiteral("process %1 (%2)").arg(lock.pid).arg(lock.application)
                : QStringLiteral("a process that is still creating it");
            // Tested after the state is read, so a wait of 0 still gets one look at each file and
            // fails only if one is in use.
            if (QDateTime::currentMSecsSinceEpoch() >= deadline) {
                failure = { ExitCode::DeviceBusy,
                            QStringLiteral("device %1 is in use by %2: its lock file %3 was not "
                                           "freed in time (see --wait); if no stashctl is "
                                           "working on the device, remove %3")
                                .arg(device, who, path) };
                return false;
            }
            // One message per lock file, however many rounds the wait takes.
            if (!told)
                progress(QStringLiteral("device %1 is in use by %2 (lock file %3): waiting")
                             .arg(device, who, path));
            told = true;
            QThread::msleep(retryMilliseconds);
        }
    }
    return true;
}

bool DeviceLock::acquire(const QString &device, int waitMilliseconds, bool writing,
                         const std::function<void(const QString &)> &progress, Failure &failure)
{
    // A second flock through a new descriptor would conflict with one this object still holds, so
    // the old one goes first.
    release();
    m_path = device;
    m_created = false;
    // Fixed once for both stages: with 500 ms allowed, 300 ms spent on an older lock file leaves
    // 200 ms for the flock.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + waitMilliseconds;
    if (!passLegacyLocks(device, deadline, progress, failure))
        return false;

    const QByteArray name = QFile::encodeName(device);
    bool told = false;
    for (;;) {
        // The descriptor is kept between rounds, so the file is opened again only after it turned
        // out to be replaced or gone.
        if (m_fd < 0) {
            m_fd = ::open(name.constData(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            if (m_fd < 0 && errno == ENOENT && writing) {
                // O_EXCL makes success proof that this command created the file, which is what
                // lets release() delete it when it stays empty.
                m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                m_created = m_fd >= 0;
                // Another process created the file between the two opens; the next round opens
                // that one.
                if (m_fd < 0 && errno == EEXIST)
                    continue;
            }
            if (m_fd < 0) {
                // A read whose open fails, for whatever reason, goes on without a lock, so true
                // does not mean that a descriptor is held.
                if (!writing)
                    return true;
                failure = { ExitCode::OutputFailed,
                            QStringLiteral("cannot open device %1 for writing: %2")
                                .arg(device, QString::fromLocal8Bit(std::strerror(errno))) };
                return false;
            }
        }
        // Non-blocking, because a blocking call could not keep the deadline or report progress.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            // The file may have been replaced or removed while this command waited: the
            // lock must be the one of the file the name now leads to.
            struct stat locked { };
            struct stat named { };
            // After a rename over the device, for example, the descriptor may show inode 10 while
            // the name shows inode 12; a lock on 10 would not keep out a command that opens 12.
            if (fstat(m_fd, &locked) == 0 && ::stat(name.constData(), &named) == 0
                && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
                return true;
            ::close(m_fd);
            m_fd = -1;
            m_created = false;
            continue;
        }
        // A lock held elsewhere and an interrupted call are both worth another try; other errors
        // would not pass with waiting.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            failure = { ExitCode::OutputFailed,
                        QStringLiteral("cannot lock device %1: %2")
                            .arg(device, QString::fromLocal8Bit(std::strerror(errno))) };
            return false;
        }
        // As the attempt comes first, a wait of 0 means one try. With 100 ms there are about five,
        // 20 ms apart.
        if (QDateTime::currentMSecsSinceEpoch() >= deadline) {
            const QString who = holder();
            // Looked up separately from the text above: the holder may have ended in between, in
            // which case the advice to end it is left out.
            const qint64 pid = holderPid();
            failure
                = { ExitCode::DeviceBusy,
                    QStringLiteral("device %1 is in use%2: it was not freed within %3 ms (see "
                                   "--wait); wait for that command to end%4")
                        .arg(device, who.isEmpty() ? QStringLiteral(" by another process") : who)
                        .arg(waitMilliseconds)
                        .arg(pid > 0 ? QStringLiteral(", or end process %1 if it hangs").arg(pid)
                                     : QString()) };
            return false;
        }
        if (!told)
            progress(QStringLiteral("device %1 is in use%2: waiting up to %3 ms")
                         .arg(device, holder())
                         .arg(waitMilliseconds));
        told = true;
        QThread::msleep(retryMilliseconds);
    }
}
