// Recovery of a damaged device: write --force and read --salvage keep the sections of the
// device file that still check out whole, and name the ones they drop.
#include "stashctl.h"

#include "devicebackup.h"
#include "devicelock.h"
#include "devicesession.h"
#include "sectionfolderwriter.h"
#include "simulateddevice.h"
#include "softspacetypever.h"
#include "stashhandler.h"
#include "stashimagecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString sectionName(const QString &type, const QString &version)
{
    return QStringLiteral("section \"%1\" version \"%2\"").arg(type, version);
}

// The checks of the report's section records, one per record in table order.
QList<StashCheckedPart> sectionChecks(const StashImageReport &report)
{
    // Relies on the record checks being the last entries of the list: with 8 checks and 5 records,
    // mid(3) returns the final 5, so index i here is record i of the table. With no records it
    // returns an empty list.
    return report.checks.mid(report.checks.size() - report.recordCount);
}

} // namespace

// Loads the whole device file into image. On false, failure holds MissingInput with the reason and
// image is left as it was. Restore uses it too, to read back what it has just written.
bool StashCtl::readImage(const QString &device, QByteArray &image, Failure &failure)
{
    const QFileInfo info(device);
    if (!info.isFile()) {
        failure
            = { ExitCode::MissingInput, QStringLiteral("device %1 does not exist").arg(device) };
        return false;
    }
    // Tested before readAll, so an oversized file is refused without being loaded into memory. A
    // file of exactly MaxCapacity bytes passes.
    if (info.size() > SimulatedDevice::MaxCapacity) {
        failure = {
            ExitCode::MissingInput,
            QStringLiteral("%1 holds %2 bytes, more than a device can").arg(device).arg(info.size())
        };
        return false;
    }
    QFile file(device);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = { ExitCode::MissingInput,
                    QStringLiteral("cannot read %1: %2").arg(device, file.errorString()) };
        return false;
    }
    image = file.readAll();
    return true;
}

// Refills the session's handler with the sections that pass the salvage check, telling the user
// the fate of each record. True means the handler is ready, even if nothing could be kept; on
// false the caller must not write, since the handler may be untouched or only partly filled.
bool StashCtl::recoverImage(DeviceSession &session, const QString &device, const Failure &damage,
                            Failure &failure)
{
    say(QStringLiteral("device %1 holds a %2; --force keeps the sections that still check out")
            .arg(device, damage.reason));
    QByteArray image;
    if (!readImage(device, image, failure))
        return false;
    // The check gets a handler of its own, apart from the session's, which takes in sections only
    // through the loop below. The read limits are set before salvage runs, so that it works under
    // the same bounds as this command.
    StashHandler scratch;
    scratch.setReadLimits(m_limits);
    const StashImageReport report = StashImageCheck(&scratch).salvage(image);
    // A size bound never drops a section: beyond it, nothing is written.
    if (const StashCheckedPart *large = report.beyondLimits()) {
        failure = { ExitCode::TooLarge,
                    QStringLiteral("%1: %2; nothing written").arg(large->part, large->detail) };
        return false;
    }
    // Restarted only after the image was read and found within the limits, so those two failures
    // return before the session's handler is replaced.
    StashHandler *handler = session.restartHandler();
    if (!report.tableFound.isEmpty())
        say(QStringLiteral("the header describes no sound section table; using %1")
                .arg(report.tableFound));
    // Still a success: the caller carries on with a restarted handler to which no old section was
    // added.
    if (report.recordCount == 0) {
        say(QStringLiteral("dropped every section: no section table can be read"));
        return true;
    }
    const QList<StashCheckedPart> checks = sectionChecks(report);
    int next = 0;
    // Walks the records and the sound sections side by side, which needs report.sound in ascending
    // order of index. With 4 records and sound indexes 0 and 2, record 0 is kept and next becomes
    // 1, record 1 is dropped, record 2 is kept and next becomes 2, and record 3 is dropped because
    // next has reached the size. That size test must come first, as at() may not be called past
    // the end.
    for (int i = 0; i < report.recordCount; ++i) {
        if (next < report.sound.size() && report.sound.at(next).index == i) {
            const StashSoundSection &section = report.sound.at(next++);
            // A section that cannot be stored ends the whole recovery instead of counting as
            // dropped: its data are sound, and going on would lose them.
            if (!handler->writesoftspace(section.data,
                                         SoftSpaceTypeVer { section.type, section.version })) {
                failure = { ExitCode::LzmaMissing,
                            QStringLiteral("cannot keep the %1: compression failed; nothing "
                                           "written")
                                .arg(sectionName(section.type, section.version)) };
                return false;
            }
            say(QStringLiteral("kept %1: %2 bytes")
                    .arg(sectionName(section.type, section.version))
                    .arg(section.data.size()));
            // toString gives an empty string when the field is absent or is not a string, so both
            // cases warn. The section is kept all the same.
            if (report.records.at(i)
                    .toObject()
                    .value(QStringLiteral("DataCrc32"))
                    .toString()
                    .isEmpty())
                warn(QStringLiteral("%1 is kept without DataCrc32: its data were checked by the "
                                    "16-bit sum only, so this write cannot vouch for them")
                         .arg(sectionName(section.type, section.version)));
        } else {
            say(QStringLiteral("dropped %1: %2").arg(checks.value(i).part, checks.value(i).detail));
        }
    }
    return true;
}

// Each path ends in fail(), even when the files were written and no record was dropped, so a
// caller can tell a salvaged read from a read of a whole image.
int StashCtl::salvageRead(const QString &device, const QString &dir, const Failure &damage)
{
    QByteArray image;
    Failure failure;
    if (!readImage(device, image, failure))
        return fail(failure);
    StashHandler scratch;
    scratch.setReadLimits(m_limits);
    const StashImageReport report = StashImageCheck(&scratch).salvage(image);
    // A size bound never drops a section: beyond it, nothing is salvaged.
    if (const StashCheckedPart *large = report.beyondLimits())
        return fail(ExitCode::TooLarge,
                    QStringLiteral("%1: %2; nothing salvaged").arg(large->part, large->detail));
    if (!report.tableFound.isEmpty())
        say(QStringLiteral("the header describes no sound section table; using %1")
                .arg(report.tableFound));
    // One file per type, in ascending order of type, from the first record that checks out.
    QMap<QString, ReadSection> byType;
    for (const StashSoundSection &section : report.sound) {
        // operator[] inserts an entry with null data the first time a type is seen, and that null
        // marks the first record. For sound records A/1, B/1, A/2, the entry for A takes its data
        // from A/1 and lists versions 1 and 2.
        ReadSection &entry = byType[section.type];
        if (!entry.data) {
            entry.type = section.type;
            // Points into report.sound instead of copying, so report must stay alive and unchanged
            // until writeSectionFiles has returned.
            entry.data = &section.data;
        }
        entry.versions << section.version;
    }
    const QList<StashCheckedPart> checks = sectionChecks(report);
    // The same side by side walk as in recoverImage, but only the dropped records are named. It
    // runs before the files are written, so the user sees the losses even if writing then fails.
    for (int i = 0, next = 0; i < report.recordCount; ++i) {
        if (next < report.sound.size() && report.sound.at(next).index == i)
            ++next;
        else
            say(QStringLiteral("dropped %1: %2").arg(checks.value(i).part, checks.value(i).detail));
    }
    if (!writeSectionFiles(device, dir, byType.values(), failure))
        return fail(failure);
    // Counts records, not files: 3 sound records of 2 types out of 4 read as "salvaged 3 of 4
    // records" although two entries went to the writer.
    return fail(ExitCode::DamagedImage,
                QStringLiteral("%1; salvaged %2 of %3 records")
                    .arg(damage.reason)
                    .arg(report.sound.size())
                    .arg(report.recordCount));
}

bool StashCtl::writeSectionFiles(const QString &device, const QString &dir,
                                 const QList<ReadSection> &sections, Failure &failure)
{
    // The device, its kept image and the legacy lock paths are passed as protected because dir is
    // the user's choice and may be the folder that holds them.
    QStringList protectedFiles { device, DeviceBackup::path(device) };
    protectedFiles += DeviceLock::legacyLockPaths(device);
    return SectionFolderWriter(dir, protectedFiles, sayer()).write(sections, failure);
}
