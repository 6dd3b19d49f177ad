// The three commands of stashctl; dispatch, parsing and help are in stashctl.cpp.
#include "stashctl.h"

#include "devicesession.h"
#include "imageinspector.h"
#include "inspectprinter.h"
#include "sectionfilename.h"
#include "sectionformat.h"
#include "simulateddevice.h"
#include "softspacesection.h"
#include "softspacetypever.h"
#include "stashhandler.h"
#include "stashlayout.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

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
      "device holding a damaged image is left as it is.";

const char *const readDescription
    = "Reads the whole software space of DEVICE, checking every checksum and length, and\n"
      "writes one file per section type into DIR (created when missing), named after the\n"
      "type. Characters other than letters, digits, '-', '_' and '.' become '_', and a name\n"
      "given twice gets \"~2\" appended. Files of those names are replaced.";

const char *const inspectDescription
    = "Checks the raw bytes of DEVICE, without the device protocol: the header, the\n"
      "uncompressed section, the section table and the data of every section against the\n"
      "checksums and lengths stored for them, and that each decompresses to its stated\n"
      "length. Prints the header fields, one line per check, the table's JSON and each\n"
      "record. A damaged part is named on the error stream and the exit code is 5.";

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
    parser.addOption({ QStringLiteral("fail-request"),
                       QStringLiteral("The simulated device fails request <k> of this run "
                                      "(counted from 1, reads included) once; may be repeated."),
                       QStringLiteral("k") });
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

} // namespace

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
    parser.addPositionalArgument(QStringLiteral("TYPE VERSION FILE ..."),
                                 QStringLiteral("Further sections, stored in the same call."),
                                 QStringLiteral("[TYPE VERSION FILE ...]"));
    addDeviceOptions(parser);
    parser.addOption({ QStringLiteral("no-verify"),
                       QStringLiteral("Do not read the written image back to compare it.") });
    int code = 0;
    int timeout = 0;
    int latency = 0;
    TransferSettings settings;
    if (!parse(parser, QStringLiteral("write"), arguments, 4, code, 3)
        || !deviceOptions(parser, timeout, latency, code)
        || !transferOptions(parser, settings, code))
        return code;
    const QStringList args = parser.positionalArguments();
    const QString device = args.at(0);

    QList<SoftSpaceSection> list;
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
        if (input.size() > qint64(StashLayout::maxDataLength))
            return fail(ExitCode::NoRoom,
                        QStringLiteral("%1 holds %2 bytes; a section holds at most %3")
                            .arg(path)
                            .arg(input.size())
                            .arg(StashLayout::maxDataLength));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(ExitCode::MissingInput,
                        QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        const QByteArray data = file.readAll();
        if (data.isEmpty())
            return fail(ExitCode::MissingInput,
                        QStringLiteral("%1 is empty; a section needs at least one byte").arg(path));
        say(QStringLiteral("read %1: %2 bytes").arg(path).arg(data.size()));
        list.append({ typeVer, data });
    }

    const QFileInfo deviceInfo(device);
    if (deviceInfo.exists() && !deviceInfo.isFile())
        return fail(ExitCode::OutputFailed, QStringLiteral("device %1 is not a file").arg(device));
    if (!deviceInfo.absoluteDir().exists())
        return fail(ExitCode::OutputFailed,
                    QStringLiteral("cannot create device %1: folder %2 does not exist")
                        .arg(device, deviceInfo.absolutePath()));
    const bool fresh = !deviceInfo.exists() || deviceInfo.size() == 0;

    DeviceSession session([this](const QString &line) { say(line); });
    session.setTimeout(timeout);
    Failure failure;
    if (!session.open(device, latency, failure))
        return fail(failure);
    attach(session, settings);
    StashHandler *handler = session.handler();
    if (!handler->isLzmaLoaded())
        return fail(ExitCode::LzmaMissing, QStringLiteral("the LZMA library cannot be loaded"));

    if (fresh) {
        say(QStringLiteral("device %1 holds no image yet: starting an empty one").arg(device));
    } else {
        QList<ReadSection> sections;
        const bool read = session.readSpace(sections, failure);
        m_display.finish();
        if (!read) {
            failure.reason += QStringLiteral("; nothing written");
            return fail(failure);
        }
        say(QStringLiteral("device %1 holds %2")
                .arg(device, sectionCount(handler->sectionList().size())));
    }

    // Whether each section replaces a stored one: stored before, or earlier in this call.
    QList<bool> replacing;
    QSet<QPair<QString, QString>> named;
    for (const SoftSpaceSection &section : qAsConst(list)) {
        QByteArray existing;
        const QPair<QString, QString> name { section.typeVer.type, section.typeVer.version };
        replacing << (named.contains(name)
                      || handler->GetSpecFileInfo(name.first, name.second, existing));
        named.insert(name);
    }
    qint64 bytes = 0;
    for (const SoftSpaceSection &section : qAsConst(list))
        bytes += section.data.size();
    say(QStringLiteral("compressing %1: %2 bytes").arg(sectionCount(list.size())).arg(bytes));
    if (!handler->writesoftspace(list))
        return fail(ExitCode::LzmaMissing,
                    list.size() == 1 ? QStringLiteral("cannot store the %1: compression failed")
                                           .arg(sectionName(list.first().typeVer.type,
                                                            list.first().typeVer.version))
                                     : QStringLiteral("cannot store the %1: compression failed")
                                           .arg(sectionCount(list.size())));
    for (int i = 0; i < list.size(); ++i) {
        const SoftSpaceSection &section = list.at(i);
        const QByteArray *compressed = handler->compressedSection(section.typeVer.type);
        say(QStringLiteral("%1 %2: %3 bytes, %4 compressed")
                .arg(replacing.at(i) ? QStringLiteral("replaced") : QStringLiteral("added"),
                     sectionName(section.typeVer.type, section.typeVer.version))
                .arg(section.data.size())
                .arg(compressed ? compressed->size() : 0));
    }

    const QByteArray *table = handler->builtFileInfo();
    if (table && table->size() > StashLayout::fileInfoRoom)
        return fail(ExitCode::NoRoom,
                    QStringLiteral("the section table needs %1 bytes, room for %2; "
                                   "nothing written")
                        .arg(table->size())
                        .arg(StashLayout::fileInfoRoom));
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

    const bool written = session.writeImage(failure);
    m_display.finish();
    if (!written)
        return fail(failure);
    if (session.lastWriteVerified())
        say(QStringLiteral("verified: the image read back equals what was written"));
    say(QStringLiteral("done: %1 holds %2")
            .arg(device, sectionCount(handler->sectionList().size())));
    return int(ExitCode::Ok);
}

int StashCtl::runRead(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(readDescription));
    parser.addPositionalArgument(QStringLiteral("DEVICE"), QStringLiteral("The device file."));
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("The folder for the section files."));
    addDeviceOptions(parser);
    int code = 0;
    int timeout = 0;
    int latency = 0;
    TransferSettings settings;
    if (!parse(parser, QStringLiteral("read"), arguments, 2, code)
        || !deviceOptions(parser, timeout, latency, code)
        || !transferOptions(parser, settings, code))
        return code;
    const QString device = parser.positionalArguments().at(0);
    const QString dir = parser.positionalArguments().at(1);
    if (!QFileInfo(device).isFile())
        return fail(ExitCode::MissingInput, QStringLiteral("device %1 does not exist").arg(device));
    if (!QDir().mkpath(dir))
        return fail(ExitCode::OutputFailed, QStringLiteral("cannot create folder %1").arg(dir));

    DeviceSession session([this](const QString &line) { say(line); });
    session.setTimeout(timeout);
    Failure failure;
    if (!session.open(device, latency, failure)) {
        failure.code = ExitCode::MissingInput;
        return fail(failure);
    }
    attach(session, settings);
    if (!session.handler()->isLzmaLoaded())
        return fail(ExitCode::LzmaMissing, QStringLiteral("the LZMA library cannot be loaded"));
    QList<ReadSection> sections;
    const bool read = session.readSpace(sections, failure);
    m_display.finish();
    if (!read)
        return fail(failure);

    SectionFileName names;
    for (const ReadSection &section : sections) {
        const QString target = QDir(dir).filePath(names.forType(section.type));
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(*section.data) != section.data->size()
            || !out.commit())
            return fail(ExitCode::OutputFailed,
                        QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
        say(QStringLiteral("wrote %1: %2 bytes (section \"%3\" version \"%4\")")
                .arg(target)
                .arg(section.data->size())
                .arg(section.type, section.versions.join(QStringLiteral("\", \""))));
    }
    say(QStringLiteral("done: %1 read").arg(sectionCount(sections.size())));
    return int(ExitCode::Ok);
}

int StashCtl::runInspect(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(inspectDescription));
    parser.addPositionalArgument(QStringLiteral("DEVICE"), QStringLiteral("The device file."));
    const QCommandLineOption json(
        QStringLiteral("json"), QStringLiteral("Print the same as one JSON object, for scripts."));
    parser.addOption(json);
    int code = 0;
    if (!parse(parser, QStringLiteral("inspect"), arguments, 1, code))
        return code;
    const QString device = parser.positionalArguments().at(0);
    const QFileInfo info(device);
    if (!info.isFile())
        return fail(ExitCode::MissingInput, QStringLiteral("device %1 does not exist").arg(device));
    if (info.size() > SimulatedDevice::MaxCapacity)
        return fail(ExitCode::MissingInput,
                    QStringLiteral("%1 holds %2 bytes, more than a device can")
                        .arg(device)
                        .arg(info.size()));
    QFile file(device);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ExitCode::MissingInput,
                    QStringLiteral("cannot read %1: %2").arg(device, file.errorString()));
    const QByteArray image = file.readAll();

    StashHandler handler;
    const InspectReport report
        = ImageInspector(&handler, SimulatedDevice::DefaultCapacity).inspect(image);
    if (parser.isSet(json)) {
        QJsonObject object = report.toJson();
        object.insert(QStringLiteral("device"), device);
        object.insert(QStringLiteral("size"), image.size());
        m_out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    } else {
        m_out << InspectPrinter::text(report, device, image.size());
    }
    m_out.flush();
    if (const InspectCheck *damaged = report.firstFailure())
        return fail(ExitCode::DamagedImage,
                    QStringLiteral("damaged image: %1: %2").arg(damaged->part, damaged->detail));
    if (report.lzmaMissing)
        return fail(ExitCode::LzmaMissing,
                    QStringLiteral("the LZMA library cannot be loaded; "
                                   "the checksums agree"));
    return int(ExitCode::Ok);
}
