// stashctl restore: writes back the image that a write kept before its first request.
#include "stashctl.h"

#include "devicebackup.h"
#include "devicelock.h"
#include "simulateddevice.h"
#include "stashhandler.h"
#include "stashimagecheck.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

const char *const restoreDescription
    = "Writes back onto DEVICE the image that the last write kept in DEVICE.prev (DEVICE\n"
      "resolved through symbolic links) before its first request: after a write that was\n"
      "cut (kill, power cut, full disk) or did not read back as written, every section the\n"
      "device held before that write is there again. The device file is written in place and\n"
      "read back; DEVICE.prev is removed once the device holds it and it checks out whole.";

// ", 3 sections", for the sound image of `report`.
QString sectionCount(int count)
{
    return count == 1 ? QStringLiteral("1 section") : QStringLiteral("%1 sections").arg(count);
}

} // namespace

// Loads the kept image, locks the device, writes, reads back, checks, and only then removes the
// kept image. That order matters: each failure return comes before the removal, so the command can
// be run again.
int StashCtl::runRestore(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(restoreDescription));
    parser.addPositionalArgument(QStringLiteral("DEVICE"), QStringLiteral("The device file."));
    parser.addOption({ QStringLiteral("wait"),
                       QStringLiteral("Wait at most <ms> milliseconds for another stashctl to "
                                      "free the device (default 10000), then fail with code 10."),
                       QStringLiteral("ms"), QStringLiteral("10000") });
    int code = 0;
    int wait = 0;
    // Either call returning false ends the run with the value it left in code; waitOption is not
    // reached when parse fails.
    if (!parse(parser, QStringLiteral("restore"), arguments, 1, code)
        || !waitOption(parser, wait, code))
        return code;
    const QString device = parser.positionalArguments().at(0);
    const QFileInfo deviceInfo(device);
    // A missing device is let through, because opening it for writing below creates it. Something
    // that exists but is no regular file, such as a directory, is refused.
    if (deviceInfo.exists() && !deviceInfo.isFile())
        return fail(ExitCode::OutputFailed, QStringLiteral("device %1 is not a file").arg(device));

    Failure failure;
    QByteArray image;
    // Loaded once before locking, so that a missing or unusable kept image is reported without
    // waiting for the lock.
    if (!DeviceBackup::load(device, image, failure))
        return fail(failure);
    DeviceLock lock;
    // Loaded again under the lock: another stashctl may have replaced the kept image while this
    // one waited, and the earlier copy would then be out of date.
    if (!lock.acquire(device, wait, true, sayer(), failure)
        || !DeviceBackup::load(device, image, failure))
        return fail(failure);
    const QString backup = DeviceBackup::path(device);
    say(QStringLiteral("read %1: %2 bytes").arg(backup).arg(image.size()));

    // In place, so that the device file keeps its inode, owner and mode; a cut here leaves
    // the kept image, and restore can run again.
    QFile file(device);
    // Taken before the write changes it; a missing file counts as 0. The failure branch needs it
    // to work out how much the file had to grow.
    const qint64 oldSize = QFileInfo(device).size();
    // ReadWrite opens without truncating, so the old bytes stay until they are overwritten. The
    // flush brings out errors of buffered data while they can still be reported, and the resize
    // cuts off a longer old tail: a 4000 byte image over a 5000 byte file drops the last 1000. The
    // chain stops at the first step that fails.
    const bool written = file.open(QIODevice::ReadWrite) && file.write(image) == image.size()
        && file.flush() && file.resize(image.size());
    if (!written) {
        // Saved first, since the resize below works on the same file and could change its error
        // text.
        const QString reason = file.errorString();
        const QStorageInfo storage(QFileInfo(device).absolutePath());
        if (file.isOpen() && file.size() > qMax(oldSize, qint64(image.size())))
            file.resize(qMax(oldSize, qint64(image.size())));
        // Blames the disk only if the file had to grow and free space is below that growth plus a
        // margin of 4096 bytes. From 1000 to 5000 bytes the growth is 4000, so fewer than 8096
        // free bytes count as full, while the message gives 4000 as needed. Other cases report the
        // file's own error.
        if (storage.isValid() && image.size() > oldSize
            && storage.bytesAvailable() < image.size() - oldSize + 4096)
            return fail(ExitCode::OutputFailed,
                        QStringLiteral("cannot write device %1: the disk is full (%2 bytes free "
                                       "on %3, %4 needed); %5 is kept")
                            .arg(device)
                            .arg(storage.bytesAvailable())
                            .arg(storage.rootPath())
                            .arg(image.size() - oldSize)
                            .arg(backup));
        return fail(
            ExitCode::OutputFailed,
            QStringLiteral("cannot write device %1: %2; %3 is kept").arg(device, reason, backup));
    }
    // Closed before the read back, which opens the device afresh by its path.
    file.close();
    QByteArray back;
    if (!readImage(device, back, failure))
        return fail(failure);
    if (back != image)
        return fail(ExitCode::DeviceFailed,
                    QStringLiteral("device %1 did not read back as restored; %2 is kept")
                        .arg(device, backup));
    say(QStringLiteral("wrote %1 bytes onto %2").arg(image.size()).arg(device));

    StashHandler handler;
    const StashImageReport report
        = StashImageCheck(&handler, SimulatedDevice::DefaultCapacity).inspect(image);
    // Damage is looked for only after the write, so a damaged kept image is still put back byte
    // for byte. The early return keeps the backup and gives DamagedImage instead of Ok.
    if (const StashCheckedPart *damaged = report.firstFailure())
        return fail(ExitCode::DamagedImage,
                    QStringLiteral("damaged image: %1: %2; restored as it was kept, and %3 is "
                                   "kept (read --salvage takes out what checks out)")
                        .arg(damaged->part, damaged->detail, backup));
    // A failed removal is only mentioned and the exit code stays Ok, because the device already
    // holds the image and has passed both checks.
    if (!DeviceBackup::remove(device))
        say(QStringLiteral("cannot remove %1, no longer needed").arg(backup));
    say(QStringLiteral("done: %1 holds %2 again, as before the last write")
            .arg(device, sectionCount(report.recordCount)));
    return int(ExitCode::Ok);
}
