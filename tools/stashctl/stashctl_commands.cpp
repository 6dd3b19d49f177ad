// The three commands of stashctl; dispatch, parsing and help are in stashctl.cpp.
#include "stashctl.h"

#include "controltext.h"
#include "devicebackup.h"
#include "devicelock.h"
#include "devicesession.h"
#include "inspectprinter.h"
#include "sectionfilename.h"
#include "sectionfilewriter.h"
#include "sectionformat.h"
#include "sectiontablecheck.h"
#include "simulateddevice.h"
#include "softspacesection.h"
#include "softspacetypever.h"
#include "stashhandler.h"
#include "stashimagecheck.h"
#include "stashlayout.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

const char *const writeDescription
    = "Stores the bytes of FILE as the section named TYPE and VERSION on DEVICE, a simulated\n"
      "device kept in a file, which the first write creates. Further TYPE VERSION FILE\n"
      "groups store more sections in the same call, with one build of the image.\n"
      "\n"
      "What the device already holds is read first (with every check of \"read\") and kept:\n"
      "a TYPE and VERSION already stored get the new bytes, any other pair is added. Data\n"
      "are kept per type, so a new VERSION of a stored TYPE adds a record that shares the\n"
      "new bytes with the older record of that type. Then the whole image is written again:\n"
      "header, uncompressed section, section table and every section, each step printed as\n"
      "it completes (on a terminal, a progress bar shows the bytes, the rate and the step).\n"
      "The image is then read back and compared (\"verified\"), unless --no-verify is\n"
      "given. A request that fails or times out is sent again up to --retries times. A\n"
      "device holding a damaged image is left as it is, unless --force is given: the new\n"
      "image then keeps every section of the old one that still checks out whole (each\n"
      "named) and drops the rest, saying so; the way out after an interrupted write. The\n"
      "device file itself is locked while the command runs, and written in place.\n"
      "\n"
      "The image being replaced is kept in DEVICE.prev until the new one has read back as\n"
      "written; after a cut or failed write, \"stashctl restore DEVICE\" writes it back.\n"
      "Before the first request the room for it and for the image is checked and reserved:\n"
      "a full disk is exit code 4, naming the disk, with the device as it was.";

const char *const readDescription
    = "Reads the whole software space of DEVICE, checking every checksum and length, and\n"
      "writes one file per section type into DIR (created when missing), named after the\n"
      "type. Characters other than letters, digits, '-', '_' and '.' become '_', a name\n"
      "given twice gets \"~2\" appended, and a name too long for a file is shortened and\n"
      "given \"~\" and 8 hexadecimal digits (said in the output). Files of those names are\n"
      "replaced; a symbolic link of such a name is replaced by the file, never written\n"
      "through. A name leading to the device file, its lock or DEVICE.prev is written under\n"
      "a changed name, and said. The files are written into a temporary folder inside DIR\n"
      "and moved in place only when all are written. With --salvage, a damaged image still\n"
      "gives the files of the sections that check out whole; the others are named, and the\n"
      "exit code is 5.";

const char *const inspectDescription
    = "Checks the raw bytes of DEVICE, without the device protocol: the header, the\n"
      "uncompressed section, the section table and the data of every section against the\n"
      "checksums and lengths stored for them, and that each decompresses to its stated\n"
      "length. Prints the header fields, one line per check, the table's JSON and each\n"
      "record. A damaged part is named on the error stream and the exit code is 5. What reads\n"
      "accept but is odd (a magic other than \"NSSD\") is a warning; the exit code stays 0.";

// Shared by write and read. The defaults are text because the parser holds text: deviceOptions()
// and transferOptions() convert and check a default just like a typed value, so a malformed
// default would end the command as a usage error.
void addDeviceOptions(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("timeout"),
                       QStringLiteral("Give up when the device has not answered within <ms> "
                                      "milliseconds (default 10000)."),
                       QStringLiteral("ms"), QStringLiteral("10000") });
    parser.addOption({ QStringLiteral("latency"),
                       QStringLiteral("The simulated device answers each request after <ms> "
                                      "milliseconds (default 0)."),
                       QStringLiteral("ms"), QStringLiteral("0") });
    parser.addOption({ QStringLiteral("retries"),
                       QStringLiteral("Send a request that fails or times out again up to <n> "
                                      "times before giving up (default 2)."),
                       QStringLiteral("n"), QStringLiteral("2") });
    // Without a default, values() is an empty list when the option is not given, and no request is
    // marked to fail.
    parser.addOption({ QStringLiteral("fail-request"),
                       QStringLiteral("The simulated device fails request <k> of this run "
                                      "(counted from 1, reads included) once; may be repeated."),
                       QStringLiteral("k") });
}

// No default value is set, so an option left out reads as empty text and limitOption() keeps the
// defaults of StashReadLimits. The sizes named in the help text have no effect of their own.
void addLimitOption(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("max-size"),
                       QStringLiteral("Accept images whose sections decompress to at most <bytes> "
                                      "(K, M or G may follow), each and in all (default 256M a "
                                      "section, 1G in all); fail with code 11 beyond."),
                       QStringLiteral("bytes") });
}

// Kept apart from addDeviceOptions() because inspect takes the lock too but sends the device no
// requests, and so has no use for time-outs and retries.
void addWaitOption(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("wait"),
                       QStringLiteral("Wait at most <ms> milliseconds for another stashctl to "
                                      "free the device (default 10000), then fail with code 10."),
                       QStringLiteral("ms"), QStringLiteral("10000") });
}

// What the image decompresses to once `list` is stored: every record of a listed type then
// describes that type's last data, and each listed type and version not yet recorded adds a
// record (at its own address, as a build places them).
qint64 totalAfterStoring(const QList<SectionFormat *> &records, const QList<SoftSpaceSection> &list)
{
    // Say A/1 and A/2 are recorded with 100 bytes and B/1 with 50, and the call stores A/3 with 30
    // bytes. `lengths` then holds A = 30 and `addedTypes` holds A once, so the total is 30 + 30
    // for the old records of A, 50 for B and 30 for the new record: 140.
    QMap<QString, qint64> lengths;
    QSet<QPair<QString, QString>> names;
    for (const SectionFormat *record : records)
        names.insert({ record->getFileType(), record->getVersion() });
    QList<QString> addedTypes;
    for (const SoftSpaceSection &section : list) {
        // insert() replaces an earlier entry, so when a type comes more than once in the call its
        // last data set the length.
        lengths.insert(section.typeVer.type, section.data.size());
        // `names` also collects the pairs of this call, so a pair given twice adds one record, not
        // two.
        if (!names.contains({ section.typeVer.type, section.typeVer.version })) {
            names.insert({ section.typeVer.type, section.typeVer.version });
            addedTypes << section.typeVer.type;
        }
    }
    qint64 total = 0;
    // A type the call does not store keeps its recorded length; a negative one counts as 0 and
    // cannot lower the total.
    for (const SectionFormat *record : records)
        total += lengths.value(record->getFileType(), qMax(0, record->getSrcLength()));
    for (const QString &type : qAsConst(addedTypes))
        total += lengths.value(type);
    return total;
}

// The file of each type in `dir`, named as writeSectionFiles names them (ascending order of type).
QMap<QString, QString> sectionFilePaths(const QString &dir, const QList<SectionFormat *> &records)
{
    // The first pass leaves one key per type however many versions are recorded, and the map sorts
    // them. The order matters, because a clash is settled by who asks first: "a/b" sorts before
    // "a_b" and takes the name a_b, so the second type gets a_b~2.
    QMap<QString, QString> paths;
    for (const SectionFormat *record : records)
        paths.insert(record->getFileType(), QString());
    SectionFileName names;
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        bool shortened = false;
        it.value() = QDir(dir).filePath(names.forType(it.key(), &shortened));
    }
    return paths;
}

// "1 section", "2 sections".
QString sectionCount(int count)
{
    return count == 1 ? QStringLiteral("1 section") : QStringLiteral("%1 sections").arg(count);
}

QString sectionName(const QString &type, const QString &version)
{
    return QStringLiteral("section \"%1\" version \"%2\"").arg(type, version);
}

// ", the disk is full (12 bytes free on /mnt, 40 needed)".
QString fullDisk(const QStorageInfo &storage, qint64 needed)
{
    return QStringLiteral("the disk is full (%1 bytes free on %2, %3 needed)")
        .arg(storage.bytesAvailable())
        .arg(storage.rootPath())
        .arg(needed);
}

// Before the first request: room for the kept image (`backupBytes` beside the resolved
// device) and for the device file to grow to `imageEnd`, which is then reserved, so that no
// request of the write can fail for a full disk. False with `failure` set and the device file
// as it was.
bool reserveRoom(const QString &device, const QString &backup, qint64 backupBytes, qint64 imageEnd,
                 Failure &failure)
{
    // Works in two stages: first the free space is compared with the need, which changes nothing,
    // then the device file is really extended. The room for the kept image is only checked, not
    // reserved.
    const QFileInfo info(device);
    const qint64 oldSize = info.size();
    // A file of 4096 bytes and an image ending at 10000 give a growth of 5904. An image that ends
    // inside the present file needs no growth, and the file is not shortened.
    const qint64 growth = qMax<qint64>(0, imageEnd - oldSize);
    // canonicalFilePath() follows a link, so the disk asked about is the one that holds the
    // device's bytes and not the one that holds the link.
    const QStorageInfo deviceDisk(QFileInfo(info.canonicalFilePath()).absolutePath());
    const QStorageInfo backupDisk(QFileInfo(backup).absolutePath());
    // Two paths with the same mount root draw on the same free space, so their needs must be added
    // up; with the 5904 above and 4096 bytes to keep, one disk must have 10000 free. Checked
    // separately, each could fit while both together do not.
    const bool oneDisk = deviceDisk.rootPath() == backupDisk.rootPath();
    const qint64 onDevice = growth + (oneDisk ? backupBytes : 0);
    // A disk that cannot be queried is not refused here; for the device file the reservation below
    // is then the real test.
    if (deviceDisk.isValid() && onDevice > 0 && deviceDisk.bytesAvailable() < onDevice) {
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot write device %1: %2; nothing written")
                        .arg(device, fullDisk(deviceDisk, onDevice)) };
        return false;
    }
    if (!oneDisk && backupDisk.isValid() && backupBytes > 0
        && backupDisk.bytesAvailable() < backupBytes) {
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot keep the image of %1 in %2: %3; nothing written")
                        .arg(device, backup, fullDisk(backupDisk, backupBytes)) };
        return false;
    }
    // The image only overwrites bytes the file already has, so there is nothing to reserve.
    if (growth == 0)
        return true;
    // ReadWrite opens the file without emptying it, which matters because the old image is still
    // its content. posix_fallocate() leaves existing bytes alone and returns the error number
    // instead of setting errno, hence the local `error`.
    QFile file(device);
    int error = 0;
    if (!file.open(QIODevice::ReadWrite))
        error = EACCES;
    else
        error = posix_fallocate(file.handle(), 0, imageEnd);
    if (error == 0)
        return true;
    // A reservation that failed half way may have lengthened the file; cutting it back to the old
    // size keeps the promise that nothing was written.
    if (file.isOpen() && file.size() > oldSize)
        file.resize(oldSize);
    failure = { ExitCode::OutputFailed,
                error == ENOSPC ? QStringLiteral("cannot write device %1: %2; nothing written")
                                      .arg(device, fullDisk(deviceDisk, growth))
                                : QStringLiteral("cannot write device %1: %2; nothing written")
                                      .arg(device, QString::fromLocal8Bit(std::strerror(error))) };
    return false;
}

} // namespace

// Goes through four stages: check the options and load all input files, lock the device and read
// what it holds, build the new image in the handler and check that it fits, then keep the old
// image and write the new one. Everything that can be refused from the arguments, the stored image
// or the sizes is refused before session.writeImage(), so that those failures leave the old image
// in place. The order of the last steps matters most: room is reserved, then the old image is
// saved, and only then are image bytes replaced.
int StashCtl::runWrite(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(writeDescription));
    parser.addPositionalArgument(QStringLiteral("DEVICE"), QStringLiteral("The device file."));
    parser.addPositionalArgument(QStringLiteral("TYPE"),
                                 QStringLiteral("The section's type, its name."));
    parser.addPositionalArgument(QStringLiteral("VERSION"),
                                 QStringLiteral("The section's version text, e.g. 1001."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The file whose bytes are stored."));
    // The third argument replaces the name in the usage line, so the repeated group is shown in
    // brackets as optional.
    parser.addPositionalArgument(QStringLiteral("TYPE VERSION FILE ..."),
                                 QStringLiteral("Further sections, stored in the same call."),
                                 QStringLiteral("[TYPE VERSION FILE ...]"));
    addDeviceOptions(parser);
    parser.addOption({ QStringLiteral("no-verify"),
                       QStringLiteral("Do not read the written image back to compare it.") });
    addWaitOption(parser);
    addLimitOption(parser);
    const QCommandLineOption force(
        QStringLiteral("force"),
        QStringLiteral("Also write over a damaged image, keeping the sections that still check "
                       "out."));
    parser.addOption(force);
    int code = 0;
    int timeout = 0;
    int latency = 0;
    int wait = 0;
    TransferSettings settings;
    // Each reader runs only if those before it succeeded, and the one that fails has set `code`.
    // The counts mean DEVICE and one group of three, 4 in all, then any number of further groups
    // of 3.
    if (!parse(parser, QStringLiteral("write"), arguments, 4, code, 3)
        || !deviceOptions(parser, timeout, latency, code) || !waitOption(parser, wait, code)
        || !transferOptions(parser, settings, code) || !limitOption(parser, code))
        return code;
    // Only valid after limitOption() has run, as that is what fills m_limits.
    settings.limits = m_limits;
    const QStringList args = parser.positionalArguments();
    const QString device = args.at(0);

    QList<SoftSpaceSection> list;
    // args holds DEVICE and then the groups: with 7 arguments the groups start at 1 and 4.
    for (int i = 1; i + 2 < args.size(); i += 3) {
        const SoftSpaceTypeVer typeVer { args.at(i), args.at(i + 1) };
        const QString path = args.at(i + 2);
        if (typeVer.type.isEmpty() || typeVer.version.isEmpty())
            return fail(ExitCode::Usage,
                        QStringLiteral("write: TYPE and VERSION must not be empty"));
        const QFileInfo input(path);
        if (!input.exists())
            return fail(ExitCode::MissingInput, QStringLiteral("%1 does not exist").arg(path));
        if (!input.isFile())
            return fail(ExitCode::MissingInput, QStringLiteral("%1 is not a file").arg(path));
        // Compared before reading, so that a file far too large is refused without being loaded
        // into memory.
        if (input.size() > m_limits.sectionLength)
            return fail(ExitCode::NoRoom,
                        QStringLiteral("%1 holds %2 bytes; a section holds at most %3")
                            .arg(path)
                            .arg(input.size())
                            .arg(m_limits.sectionLength));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(ExitCode::MissingInput,
                        QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        const QByteArray data = file.readAll();
        // Tested on the bytes read, not on the size reported earlier, since the two can differ.
        if (data.isEmpty())
            return fail(ExitCode::MissingInput,
                        QStringLiteral("%1 is empty; a section needs at least one byte").arg(path));
        say(QStringLiteral("read %1: %2 bytes").arg(path).arg(data.size()));
        list.append({ typeVer, data });
    }

    const QFileInfo deviceInfo(device);
    // Checked ahead of the lock, so that a wrong path fails at once instead of after a wait.
    if (deviceInfo.exists() && !deviceInfo.isFile())
        return fail(ExitCode::OutputFailed, QStringLiteral("device %1 is not a file").arg(device));
    // A missing device file is fine, as the first write creates it, but its folder is not created.
    if (!deviceInfo.absoluteDir().exists())
        return fail(ExitCode::OutputFailed,
                    QStringLiteral("cannot create device %1: folder %2 does not exist")
                        .arg(device, deviceInfo.absolutePath()));

    // Held from the first read to the last write, so that no other command comes between.
    DeviceLock lock;
    Failure failure;
    if (!lock.acquire(device, wait, true, sayer(), failure))
        return fail(failure);
    // Looked up anew under the lock: another command may have created or filled the device while
    // this one waited, and deviceInfo may still hold the earlier answers. A file of zero bytes
    // counts as holding no image.
    const QFileInfo lockedInfo(device);
    const bool fresh = !lockedInfo.exists() || lockedInfo.size() == 0;

    // Declared after the lock and therefore destroyed before it, so the session is gone when the
    // lock is released.
    DeviceSession session([this](const QString &line) { say(line); });
    session.setTimeout(timeout);
    if (!session.open(device, latency, failure))
        return fail(failure);
    attach(session, settings);
    // Asked before anything is read, since the stored sections could not be unpacked nor the new
    // ones packed without the library.
    if (!session.handler()->isLzmaLoaded())
        return fail(ExitCode::LzmaMissing, QStringLiteral("the LZMA library cannot be loaded"));

    bool damagedBefore = false;
    if (fresh) {
        say(QStringLiteral("device %1 holds no image yet: starting an empty one").arg(device));
    } else {
        QList<ReadSection> sections;
        const bool read = session.readSpace(sections, failure);
        // Ends the progress bar on both outcomes, before the next line is printed.
        m_display.finish();
        if (read) {
            say(QStringLiteral("device %1 holds %2")
                    .arg(device, sectionCount(session.handler()->sectionList().size())));
            QStringList replacedTypes;
            for (const SoftSpaceSection &section : qAsConst(list))
                replacedTypes << section.typeVer.type;
            warnUnvouched(session.handler()->sectionList(), replacedTypes);
        } else if (parser.isSet(force) && failure.code == ExitCode::DamagedImage) {
            // A copy, because recoverImage() reports its own failure through `failure` while it
            // still needs the original damage.
            const Failure damage = failure;
            if (!recoverImage(session, device, damage, failure))
                return fail(failure);
            // Remembered for two later decisions: an existing kept image is not overwritten with
            // the damaged one, and it is not removed after a verified write.
            damagedBefore = true;
        } else {
            // The hints are given only where they can help: --force is offered for a damaged image
            // alone, and restore only when there is a kept image. A time-out or a device failure
            // gets the plain ending, as neither way out applies to it.
            failure.reason += parser.isSet(force) || failure.code != ExitCode::DamagedImage
                ? QStringLiteral("; nothing written")
                : DeviceBackup::exists(device)
                ? QStringLiteral("; nothing written (\"stashctl restore %1\" writes back the "
                                 "image kept from before the last write; --force keeps what "
                                 "still checks out)")
                      .arg(device)
                : QStringLiteral("; nothing written (--force keeps what still checks out)");
            return fail(failure);
        }
    }
    StashHandler *handler = session.handler();

    // Whether each section replaces a stored one: stored before, or earlier in this call.
    QList<bool> replacing;
    // Has to be settled before writesoftspaceList(), after which the handler knows the new pairs
    // too and each would look like a replacement. When one call gives the same pair twice, `named`
    // makes the second a replacement even if the device held none. Only the answer counts; the
    // bytes put into `existing` are not used.
    QSet<QPair<QString, QString>> named;
    for (const SoftSpaceSection &section : qAsConst(list)) {
        QByteArray existing;
        const QPair<QString, QString> name { section.typeVer.type, section.typeVer.version };
        replacing << (named.contains(name)
                      || handler->GetSpecFileInfo(name.first, name.second, existing));
        named.insert(name);
    }
    // Refused before the compression, which is the slow part and would be wasted.
    const qint64 total = totalAfterStoring(handler->sectionList(), list);
    if (total > m_limits.totalLength)
        return fail(ExitCode::NoRoom,
                    QStringLiteral("with the %1 the sections would decompress to %2 bytes in all; "
                                   "an image holds at most %3; nothing written")
                        .arg(list.size() == 1 ? sectionName(list.first().typeVer.type,
                                                            list.first().typeVer.version)
                                              : sectionCount(list.size()))
                        .arg(total)
                        .arg(m_limits.totalLength));
    qint64 bytes = 0;
    for (const SoftSpaceSection &section : qAsConst(list))
        bytes += section.data.size();
    say(QStringLiteral("compressing %1: %2 bytes").arg(sectionCount(list.size())).arg(bytes));
    // Builds the new image inside the handler; the device is not written until
    // session.writeImage() below, which is why the failures in between can say that nothing was
    // written.
    const bool stored = handler->writesoftspaceList(list);
    // A table beyond its room is named by the handler; anything else is the compression.
    if (!stored && handler->lastBuildResult() == StashResult::TableDoesNotFit)
        return fail(ExitCode::NoRoom,
                    QStringLiteral("%1; nothing written").arg(handler->lastError()));
    if (!stored)
        return fail(ExitCode::LzmaMissing,
                    list.size() == 1 ? QStringLiteral("cannot store the %1: compression failed")
                                           .arg(sectionName(list.first().typeVer.type,
                                                            list.first().typeVer.version))
                                     : QStringLiteral("cannot store the %1: compression failed")
                                           .arg(sectionCount(list.size())));
    for (int i = 0; i < list.size(); ++i) {
        const SoftSpaceSection &section = list.at(i);
        // Looked up by type, as compressed data are kept per type and not per version.
        const QByteArray *compressed = handler->compressedSection(section.typeVer.type);
        say(QStringLiteral("%1 %2: %3 bytes, %4 compressed")
                .arg(replacing.at(i) ? QStringLiteral("replaced") : QStringLiteral("added"),
                     sectionName(section.typeVer.type, section.typeVer.version))
                .arg(section.data.size())
                .arg(compressed ? compressed->size() : 0));
    }

    // A full table leaves out the data checks of its last records (as 1.0's table had none).
    int unchecked = 0;
    // Counts over the records of the whole image, those carried over included, not just the
    // sections of this call.
    for (const SectionFormat *record : handler->sectionList())
        unchecked += record->getDataCrc32().isEmpty() ? 1 : 0;
    if (unchecked > 0)
        say(QStringLiteral("%1 of %2 records go without a data check (CRC-32) to fit the section "
                           "table; their 16-bit sums and lengths are checked")
                .arg(unchecked)
                .arg(handler->sectionList().size()));
    // The table has a fixed room in the layout, so it is measured on its own: a small image with
    // very many records could fit the device and still not fit here.
    const QByteArray *table = handler->builtFileInfo();
    if (table && table->size() > StashLayout::fileInfoRoom)
        return fail(ExitCode::NoRoom,
                    QStringLiteral("the section table needs %1 bytes, room for %2; "
                                   "nothing written")
                        .arg(table->size())
                        .arg(StashLayout::fileInfoRoom));
    // The end of the image is the furthest end of any record, measured from the start of the
    // space: a record 8192 bytes after spaceBase with 500 stored bytes ends at 8692. Taking the
    // maximum makes the order of the records irrelevant, and widening to 64 bits before the
    // arithmetic keeps large addresses from wrapping. reserveRoom() later uses the same number as
    // the length the device file needs.
    qint64 end = 0;
    for (const SectionFormat *record : handler->sectionList())
        end = qMax(end,
                   qint64(record->getAddr()) - qint64(StashLayout::spaceBase)
                       + record->getDestLength());
    if (end > session.capacity())
        return fail(ExitCode::NoRoom,
                    QStringLiteral("the image needs %1 bytes, the device holds %2; "
                                   "nothing written")
                        .arg(end)
                        .arg(session.capacity()));

    // The image being replaced is kept until the new one has read back as written. A damaged
    // one replaces no kept image: that is the one from before the interrupted write.
    QByteArray oldImage;
    // Taken while the file still has its old length, before reserveRoom() may extend it, so
    // oldImage.size() is also the length to go back to. For a fresh device it stays empty and
    // nothing is kept.
    if (!fresh && !readImage(device, oldImage, failure))
        return fail(failure);
    // With --force over a damaged image, an existing DEVICE.prev stays untouched; if there is
    // none, the damaged image itself is kept, as it is then the only copy.
    const bool keepOld = !oldImage.isEmpty() && !(damagedBefore && DeviceBackup::exists(device));
    const QString backup = DeviceBackup::path(device);
    // When nothing is to be saved, the kept image must not count towards the space needed.
    if (!reserveRoom(device, backup, keepOld ? oldImage.size() : 0, end, failure))
        return fail(failure);
    if (keepOld) {
        if (!DeviceBackup::save(device, oldImage, failure)) {
            // reserveRoom() may already have lengthened the device file; no image bytes have been
            // replaced yet, so restoring the length restores the file.
            QFile::resize(device, oldImage.size());
            return fail(failure);
        }
        say(QStringLiteral("kept the image on %1 in %2 until the new one has read back as written")
                .arg(device, backup));
    }

    // From here on the old image is being overwritten in place, and after a failure the way back
    // is the kept copy.
    const bool written = session.writeImage(failure);
    m_display.finish();
    if (!written) {
        // The simulated device fails a request whose bytes its file cannot take: a disk
        // filled by someone else during the write is named as such.
        const QStorageInfo disk(QFileInfo(QFileInfo(device).canonicalFilePath()).absolutePath());
        // The device only reports a failed request, so the cause is inferred: less space free than
        // one request may carry is taken as a full disk. The code changes from a device failure to
        // an output failure, and the device's own reason is kept in brackets.
        if (failure.code == ExitCode::DeviceFailed && disk.isValid()
            && disk.bytesAvailable() < settings.requestLimit)
            failure = { ExitCode::OutputFailed,
                        QStringLiteral("cannot save device file %1: %2 (%3)")
                            .arg(device, fullDisk(disk, settings.requestLimit), failure.reason) };
        // A first write to a new device keeps no image, so the hint depends on the file being
        // there.
        if (DeviceBackup::exists(device))
            failure.reason += QStringLiteral("; \"stashctl restore %1\" writes back the image "
                                             "from before this write")
                                  .arg(device);
        return fail(failure);
    }
    // The kept image is given up only on this branch, where the new one has been compared. After a
    // recovery it stays even then, since it may hold sections that the recovery had to drop.
    if (session.lastWriteVerified()) {
        say(QStringLiteral("verified: the image read back equals what was written"));
        if (damagedBefore && DeviceBackup::exists(device))
            say(QStringLiteral("the image from before the interrupted write stays in %1 "
                               "(\"stashctl restore %2\" writes it back)")
                    .arg(backup, device));
        else if (!DeviceBackup::remove(device))
            say(QStringLiteral("cannot remove %1, no longer needed").arg(backup));
    } else if (DeviceBackup::exists(device)) {
        say(QStringLiteral("the image before this write stays in %1, as the new one was not read "
                           "back (\"stashctl restore %2\" writes it back)")
                .arg(backup, device));
    }
    say(QStringLiteral("done: %1 holds %2")
            .arg(device, sectionCount(handler->sectionList().size())));
    return int(ExitCode::Ok);
}

// Reads the image through the device session while each section is written to a numbered file in a
// staging folder, and gives the files their real names only after the whole read has succeeded.
// Two failures are tracked apart: `failure` for the read and `stagingFailure` for the disk, the
// read's being looked at first. A damaged image can still go on to salvageRead().
int StashCtl::runRead(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(readDescription));
    parser.addPositionalArgument(QStringLiteral("DEVICE"), QStringLiteral("The device file."));
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("The folder for the section files."));
    addDeviceOptions(parser);
    addWaitOption(parser);
    addLimitOption(parser);
    const QCommandLineOption salvage(
        QStringLiteral("salvage"),
        QStringLiteral("From a damaged image, still write the sections that check out whole."));
    parser.addOption(salvage);
    int code = 0;
    int timeout = 0;
    int latency = 0;
    int wait = 0;
    TransferSettings settings;
    if (!parse(parser, QStringLiteral("read"), arguments, 2, code)
        || !deviceOptions(parser, timeout, latency, code) || !waitOption(parser, wait, code)
        || !transferOptions(parser, settings, code) || !limitOption(parser, code))
        return code;
    settings.limits = m_limits;
    const QString device = parser.positionalArguments().at(0);
    const QString dir = parser.positionalArguments().at(1);
    // Checked before the folder is made, so that a mistyped DEVICE does not leave an empty DIR
    // behind.
    if (!QFileInfo(device).isFile())
        return fail(ExitCode::MissingInput, QStringLiteral("device %1 does not exist").arg(device));
    if (!QDir().mkpath(dir))
        return fail(ExitCode::OutputFailed, QStringLiteral("cannot create folder %1").arg(dir));

    DeviceLock lock;
    Failure failure;
    if (!lock.acquire(device, wait, false, sayer(), failure))
        return fail(failure);
    DeviceSession session([this](const QString &line) { say(line); });
    session.setTimeout(timeout);
    if (!session.open(device, latency, failure)) {
        // Whatever kept the device from opening, for a read the device is the input, so the code
        // is that of a missing or unreadable one.
        failure.code = ExitCode::MissingInput;
        return fail(failure);
    }
    attach(session, settings);
    if (!session.handler()->isLzmaLoaded())
        return fail(ExitCode::LzmaMissing, QStringLiteral("the LZMA library cannot be loaded"));
    // Each section is put aside in DIR as soon as it checks out and freed, so that the read
    // holds one section at a time, not the whole image; the files take their names only
    // when the whole image has checked out.
    // Named with this process, as the folder writer's own staging is, so that a later read
    // knows it for a leftover only once this process is gone.
    QTemporaryDir staging(QDir(dir).filePath(
        QStringLiteral(".stashctl-read-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
    if (!staging.isValid())
        return fail(
            ExitCode::OutputFailed,
            QStringLiteral("cannot write into folder %1: %2").arg(dir, staging.errorString()));
    // Maps a section's type to its numbered file; `sections` is matched with it again after the
    // read.
    QMap<QString, QString> staged;
    Failure stagingFailure;
    // Must be set, and the signal connected, before readSpace(): a section's bytes are to be had
    // only while it is being read, as the handler does not keep them.
    session.handler()->setKeepReadSections(false);
    // The lambda holds references to locals of this method, which is sound because readSpace() is
    // called while they are all alive.
    QObject::connect(session.handler(), &StashHandler::signal_sectionRead,
                     [&](const QString &type, const QByteArray &data) {
                         // Numbered by the files staged so far, 0 for the first and 1 for the
                         // second, because a type may contain characters that cannot stand in a
                         // file name.
                         const QString file = staging.filePath(QString::number(staged.size()));
                         bool replacedLink = false;
                         // After the first failure the later sections are skipped, so the first
                         // cause is the one reported. The read itself runs on, as the slot has no
                         // way to stop it.
                         if (stagingFailure.code != ExitCode::Ok)
                             return;
                         if (SectionFileWriter::write(file, data, replacedLink, stagingFailure)) {
                             staged.insert(type, file);
                             return;
                         }
                         // Named by the file it was to become.
                         const QString target
                             = sectionFilePaths(dir, session.handler()->sectionList()).value(type);
                         // The user never sees the staging folder, so its path in the message is
                         // exchanged for the place in DIR.
                         stagingFailure.reason.replace(file, target);
                     });
    QList<ReadSection> sections;
    const bool read = session.readSpace(sections, failure);
    m_display.finish();
    if (!read) {
        // Added before the salvage is considered, so the hint travels with the damage into
        // salvageRead() as well.
        if (failure.code == ExitCode::DamagedImage && DeviceBackup::exists(device))
            failure.reason += QStringLiteral("; \"stashctl restore %1\" writes back the image "
                                             "kept from before the last write")
                                  .arg(device);
        // Only damage can be salvaged: after a time-out or a failed request the stored bytes may
        // be sound, and trying again is the better answer. The sections staged up to here are not
        // used; they go when `staging` is destroyed.
        if (parser.isSet(salvage) && failure.code == ExitCode::DamagedImage)
            return salvageRead(device, dir, failure);
        return fail(failure);
    }
    // Looked at only now, because the read reports nothing about the disk: it can succeed although
    // a section could not be put aside.
    if (stagingFailure.code != ExitCode::Ok)
        return fail(stagingFailure);
    // These sections come back without their bytes, so each is pointed at its staged file, which
    // the folder writer then moves instead of writing. `staging` must stay alive until that is
    // done.
    for (ReadSection &section : sections)
        section.stagedFile = staged.value(section.type);
    if (!writeSectionFiles(device, dir, sections, failure))
        return fail(failure);
    say(QStringLiteral("done: %1 read").arg(sectionCount(sections.size())));
    return int(ExitCode::Ok);
}

// Works on the bytes of the device file directly, with no session, time-outs or requests. The
// whole report is printed first, whatever it found; the exit code is chosen afterwards.
int StashCtl::runInspect(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(inspectDescription));
    parser.addPositionalArgument(QStringLiteral("DEVICE"), QStringLiteral("The device file."));
    const QCommandLineOption json(
        QStringLiteral("json"), QStringLiteral("Print the same as one JSON object, for scripts."));
    parser.addOption(json);
    addWaitOption(parser);
    addLimitOption(parser);
    int code = 0;
    int wait = 0;
    if (!parse(parser, QStringLiteral("inspect"), arguments, 1, code)
        || !waitOption(parser, wait, code) || !limitOption(parser, code))
        return code;
    const QString device = parser.positionalArguments().at(0);
    Failure failure;
    if (!QFileInfo(device).isFile())
        return fail(ExitCode::MissingInput, QStringLiteral("device %1 does not exist").arg(device));
    DeviceLock lock;
    QByteArray image;
    // The order of the two calls matters: the image is read only once the lock is held, so that it
    // is not caught in the middle of a write.
    if (!lock.acquire(device, wait, false, sayer(), failure) || !readImage(device, image, failure))
        return fail(failure);

    // Used here without a session, so the limits that attach() would pass on for the other
    // commands have to be set by hand.
    StashHandler handler;
    handler.setReadLimits(m_limits);
    const StashImageReport report
        = StashImageCheck(&handler, SimulatedDevice::DefaultCapacity).inspect(image);
    if (parser.isSet(json)) {
        // The report does not know which file it describes, so the path and size are added here.
        QJsonObject object = report.toJson();
        object.insert(QStringLiteral("device"), device);
        object.insert(QStringLiteral("size"), image.size());
        m_out << ControlText::escapedJson(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        m_out << InspectPrinter::text(report, device, image.size());
    }
    // Flushed before the error stream is used, so that the warnings follow the report when both go
    // to one place.
    m_out.flush();
    // Warnings do not touch the exit code; an image that has nothing else against it still ends
    // with 0.
    for (const QString &warning : report.warnings) {
        m_err << "stashctl: warning: " << ControlText::escaped(warning) << '\n';
        m_err.flush();
    }
    // The first finding that applies decides the exit code: beyond the limits comes before damage,
    // and damage before a missing library. An image with a part too large and another part damaged
    // therefore ends with the code for too large.
    if (const StashCheckedPart *large = report.beyondLimits())
        return fail(ExitCode::TooLarge, QStringLiteral("%1: %2").arg(large->part, large->detail));
    if (const StashCheckedPart *damaged = report.firstFailure())
        return fail(ExitCode::DamagedImage,
                    QStringLiteral("damaged image: %1: %2").arg(damaged->part, damaged->detail));
    // Reached only when no check failed, so the message can say that the checksums agree; what is
    // left open is whether the sections decompress to their stated lengths.
    if (report.lzmaMissing)
        return fail(ExitCode::LzmaMissing,
                    QStringLiteral("the LZMA library cannot be loaded; "
                                   "the checksums agree"));
    return int(ExitCode::Ok);
}
