/*
 * Keeps one earlier image per device in a sibling file whose name path() derives, so that saving,
 * loading, testing and removing agree on it. save() replaces the sibling by a rename once the
 * whole image is written; a failure before that leaves the previous backup as it was. load()
 * checks kind and size before it reads.
 */
#include "devicebackup.h"

#include "simulateddevice.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <sys/stat.h>
#include <unistd.h>

QString DeviceBackup::path(const QString &device)
{
    const QFileInfo info(device);
    // Empty when the device does not exist; the absolute path then stands in. With a link a
    // pointing to /d/b, the backup is /d/b.prev, whichever name was given.
    const QString resolved = info.canonicalFilePath();
    return (resolved.isEmpty() ? info.absoluteFilePath() : resolved) + QStringLiteral(".prev");
}

bool DeviceBackup::exists(const QString &device)
{
    return QFileInfo(path(device)).isFile();
}

bool DeviceBackup::save(const QString &device, const QByteArray &image, Failure &failure)
{
    const QString target = path(device);
    QSaveFile file(target);
    // The order matters: the mode is set while the temporary file is still empty, so the content
    // is not exposed under a wider one, and commit() runs only after a full-length write.
    const bool written = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileInfo(device).permissions()) && file.write(image) == image.size()
        && file.commit();
    if (written) {
        // Run by root over another user's device, the kept image stays that user's too;
        // should that fail, root keeps it, and its mode still allows no one else more.
        struct stat owner { };
        if (geteuid() == 0 && ::stat(QFile::encodeName(device).constData(), &owner) == 0) {
            const int changed
                = ::chown(QFile::encodeName(target).constData(), owner.st_uid, owner.st_gid);
            Q_UNUSED(changed)
        }
        return true;
    }
    const QStorageInfo storage(QFileInfo(target).absolutePath());
    // Only picks the wording of the failure. The 4096 bytes are a margin: an 8192-byte image with
    // 12000 bytes free is reported as a full disk, since 12000 is below 12288.
    if (storage.isValid() && storage.bytesAvailable() < image.size() + 4096)
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot keep the image of %1 in %2: the disk is full (%3 bytes "
                                   "free on %4, %5 needed); nothing written")
                        .arg(device, target)
                        .arg(storage.bytesAvailable())
                        .arg(storage.rootPath())
                        .arg(image.size()) };
    else
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot keep the image of %1 in %2: %3; nothing written")
                        .arg(device, target, file.errorString()) };
    return false;
}

bool DeviceBackup::load(const QString &device, QByteArray &image, Failure &failure)
{
    const QString source = path(device);
    const QFileInfo info(source);
    if (!info.isFile()) {
        failure = {
            ExitCode::MissingInput,
            QStringLiteral("no earlier image of %1 is kept (%2 does not exist)").arg(device, source)
        };
        return false;
    }
    // Tested before readAll(), which would otherwise load a file of any size into memory.
    if (info.size() > SimulatedDevice::MaxCapacity) {
        failure = {
            ExitCode::MissingInput,
            QStringLiteral("%1 holds %2 bytes, more than a device can").arg(source).arg(info.size())
        };
        return false;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = { ExitCode::MissingInput,
                    QStringLiteral("cannot read %1: %2").arg(source, file.errorString()) };
        return false;
    }
    image = file.readAll();
    return true;
}

// Having no backup counts as success, so the call can be repeated.
bool DeviceBackup::remove(const QString &device)
{
    return !exists(device) || QFile::remove(path(device));
}
