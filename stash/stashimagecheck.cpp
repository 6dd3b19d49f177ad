#include "stashimagecheck.h"

#include "datacheck.h"
#include "sectionformat.h"
#include "sectiontablecheck.h"
#include "stashhandler.h"
#include "stashlayout.h"
#include "stashpartcheck.h"
#include "stashreadlimits.h"

#include <QHash>
#include <QJsonDocument>
#include <QPair>

#include <climits>

namespace {

// The header fields as numbers; valid only when `present` is set.
struct HeaderFields {
    bool present = false;
    quint32 headCheck = 0;
    quint32 spaceVersion = 0;
    quint32 uncompressLength = 0;
    quint32 uncompressCheck = 0;
    quint32 fileInfoLength = 0;
    quint32 fileInfoTextLength = 0;
    quint32 fileInfoCheck = 0;
};

// Little-endian number of `width` bytes at `offset`; the caller has checked the bounds.
quint32 readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(offset + i));
    return value;
}

quint32 sum16(const QByteArray &bytes)
{
    return StashHandler::CalculateCheck(bytes) & 0xFFFFu;
}

QString hex16(quint32 value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Whether [offset, offset + length) lies inside the image.
bool holds(const QByteArray &image, qint64 offset, qint64 length)
{
    return offset >= 0 && length >= 0 && offset + length <= image.size();
}

QString checksumDetail(quint32 stored, quint32 computed)
{
    if (stored == computed)
        return QStringLiteral("checksum %1").arg(hex16(stored));
    return QStringLiteral("checksum %1 stored, %2 computed").arg(hex16(stored), hex16(computed));
}

HeaderFields readHeader(const QByteArray &image, StashImageReport &report)
{
    HeaderFields fields;
    StashCheckedPart check { QStringLiteral("header"), false, QString() };
    if (image.size() < StashLayout::headFieldLength) {
        check.detail = QStringLiteral("the device holds %1 bytes; a header needs %2")
                           .arg(image.size())
                           .arg(StashLayout::headLength);
        report.checks << check;
        return fields;
    }
    using namespace StashLayout;
    fields.present = true;
    fields.headCheck = readLittleEndian(image, headCheckOffset, headCheckWidth);
    fields.spaceVersion = readLittleEndian(image, spaceVersionOffset, spaceVersionWidth);
    fields.uncompressLength
        = readLittleEndian(image, uncompressLengthOffset, uncompressLengthWidth);
    fields.uncompressCheck = readLittleEndian(image, uncompressCheckOffset, uncompressCheckWidth);
    fields.fileInfoLength = readLittleEndian(image, fileInfoLengthOffset, fileInfoLengthWidth);
    fields.fileInfoTextLength
        = readLittleEndian(image, fileInfoTextLengthOffset, fileInfoTextLengthWidth);
    fields.fileInfoCheck = readLittleEndian(image, fileInfoCheckOffset, fileInfoCheckWidth);

    const QByteArray magic = image.mid(magicOffset, magicWidth);
    report.header = QJsonObject {
        { "magic", QString::fromLatin1(magic.toPercentEncoding()) },
        { "headCheck", qint64(fields.headCheck) },
        { "spaceVersion", qint64(fields.spaceVersion) },
        { "uncompressLength", qint64(fields.uncompressLength) },
        { "uncompressCheck", qint64(fields.uncompressCheck) },
        { "fileInfoLength", qint64(fields.fileInfoLength) },
        { "fileInfoTextLength", qint64(fields.fileInfoTextLength) },
        { "fileInfoCheck", qint64(fields.fileInfoCheck) },
    };

    if (image.size() < headLength) {
        check.detail = QStringLiteral("the device holds %1 bytes; a header needs %2")
                           .arg(image.size())
                           .arg(headLength);
    } else {
        const quint32 computed
            = sum16(image.mid(spaceVersionOffset, headLength - spaceVersionOffset));
        check.ok = computed == fields.headCheck;
        check.detail = checksumDetail(fields.headCheck, computed);
        // Reads do not compare the magic, so a wrong one is odd but not damage.
        if (magic != QByteArrayLiteral("NSSD"))
            report.warnings << QStringLiteral("header: magic \"%1\", not \"NSSD\" (reads do "
                                              "not compare it)")
                                   .arg(QString::fromLatin1(magic.toPercentEncoding()));
    }
    report.checks << check;
    return fields;
}

// Checks the uncompressed section; on success `props` holds its 5 LZMA property bytes.
bool readUncompressed(const QByteArray &image, const HeaderFields &fields, StashImageReport &report,
                      QByteArray &props)
{
    using namespace StashLayout;
    StashCheckedPart check { QStringLiteral("uncompressed section"), false, QString() };
    const qint64 length = fields.uncompressLength;
    const QString outside = StashPartCheck::uncompressLengthProblem(length);
    if (!outside.isEmpty()) {
        check.detail = outside;
    } else if (!holds(image, uncompressAddress, length)) {
        check.detail = QStringLiteral("%1 bytes at offset %2 lie beyond the device's %3 bytes")
                           .arg(length)
                           .arg(uncompressAddress)
                           .arg(image.size());
    } else {
        const QByteArray section = image.mid(uncompressAddress, int(length));
        const quint32 computed = sum16(section);
        const quint32 count = readLittleEndian(section, 0, propsSizeWidth);
        props = section.mid(propsSizeWidth, lzmaPropsSize);
        report.uncompressed = QJsonObject { { "propsSizeBytes", qint64(count) },
                                            { "propsBytes", hexBytes(props) } };
        check.detail = QStringLiteral("%1 bytes, %2")
                           .arg(length)
                           .arg(checksumDetail(fields.uncompressCheck, computed));
        if (computed != fields.uncompressCheck) {
            // reported as it is
        } else if (count != lzmaPropsSize) {
            check.detail = QStringLiteral("%1 property bytes declared, %2 expected")
                               .arg(count)
                               .arg(lzmaPropsSize);
        } else {
            check.ok = true;
        }
    }
    report.checks << check;
    return check.ok;
}

// Records beyond what this reader accepts: `check` says so, as no damage.
bool withinLimits(const QList<SectionFormat *> &records, const StashReadLimits &limits,
                  StashCheckedPart &check)
{
    qint64 limit = 0;
    const QString beyond = SectionTableCheck::beyondLimits(records, limits, &limit);
    if (beyond.isEmpty())
        return true;
    check.ok = false;
    check.beyondLimits = true;
    check.detail = QStringLiteral("%1, larger than this reader accepts (%2 bytes; --max-size "
                                  "raises it)")
                       .arg(beyond)
                       .arg(limit);
    return false;
}

// One warning naming the records without the strong check: their data are checked by the
// 16-bit sum and the lengths only, which cannot tell two swapped bytes apart.
void warnUnchecked(const QList<SectionFormat *> &records, StashImageReport &report)
{
    constexpr int named = 5;
    QStringList names;
    int count = 0;
    for (int i = 0; i < records.size(); ++i) {
        if (!records.at(i)->getDataCrc32().isEmpty())
            continue;
        if (count++ < named)
            names << SectionTableCheck::recordName(records, i);
    }
    if (count == 0)
        return;
    if (count > named)
        names << QStringLiteral("%1 more").arg(count - named);
    report.warnings << QStringLiteral("section table: %1 without DataCrc32 (%2): %3 data are "
                                      "checked by the 16-bit sum only, which misses swapped "
                                      "bytes")
                           .arg(count == 1 ? QStringLiteral("1 record")
                                           : QStringLiteral("%1 records").arg(count),
                                names.join(QStringLiteral(", ")),
                                count == 1 ? QStringLiteral("its") : QStringLiteral("their"));
}

// The records whose fields are whole (those `unwhole` names no problem for).
QList<SectionFormat *> wholeRecords(const QList<SectionFormat *> &records,
                                    const QStringList &unwhole)
{
    QList<SectionFormat *> whole;
    for (int i = 0; i < records.size(); ++i) {
        if (unwhole.value(i).isEmpty())
            whole << records.at(i);
    }
    return whole;
}

// Reads the table the header describes into `records`. For recovery (`salvage`), records
// with a field missing or mistyped do not stop it: `unwhole` names their problems (by
// record), and only the others must agree and fit the limits.
bool readTable(const QByteArray &image, const HeaderFields &fields, const QByteArray &props,
               StashHandler *handler, StashImageReport &report, QList<SectionFormat *> &records,
               bool salvage, QStringList &unwhole)
{
    using namespace StashLayout;
    StashCheckedPart check { QStringLiteral("section table"), false, QString() };
    const qint64 length = fields.fileInfoLength;
    const QString outside = StashPartCheck::fileInfoLengthProblem(length);
    if (!outside.isEmpty()) {
        check.detail = outside;
        report.checks << check;
        return false;
    }
    if (!holds(image, fileInfoAddress, length)) {
        check.detail = QStringLiteral("%1 bytes at offset %2 lie beyond the device's %3 bytes")
                           .arg(length)
                           .arg(fileInfoAddress)
                           .arg(image.size());
        report.checks << check;
        return false;
    }
    QByteArray table = image.mid(fileInfoAddress, int(length));
    const quint32 computed = sum16(table);
    check.detail = QStringLiteral("%1 bytes, %2")
                       .arg(length)
                       .arg(checksumDetail(fields.fileInfoCheck, computed));
    if (computed != fields.fileInfoCheck) {
        report.checks << check;
        return false;
    }
    if (props.size() != lzmaPropsSize) {
        check.detail += QStringLiteral("; not decompressed: no property bytes");
        report.checks << check;
        return false;
    }
    if (!handler->isLzmaLoaded()) {
        report.lzmaMissing = true;
        check.ok = true;
        check.detail += QStringLiteral("; not decompressed: the LZMA library is missing");
        report.checks << check;
        return false;
    }
    QByteArray text;
    const auto *properties = reinterpret_cast<const unsigned char *>(props.constData());
    if (fields.fileInfoTextLength == 0 || fields.fileInfoTextLength > maxTableTextLength
        || !handler->DecompressData(&table, &text, fields.fileInfoTextLength, properties,
                                    lzmaPropsSize)
        || quint32(text.size()) != fields.fileInfoTextLength) {
        check.detail = QStringLiteral("does not decompress to the %1 bytes of text stated")
                           .arg(fields.fileInfoTextLength);
        report.checks << check;
        return false;
    }
    report.tableText = text;
    const QString firstUnwhole = SectionTableCheck::textProblem(text);
    const QStringList problems = SectionTableCheck::recordProblems(text);
    StashHandler::DeserializeFileInfoData(&text, records);
    if (records.isEmpty()) {
        check.detail = QStringLiteral("holds no section records");
        report.checks << check;
        return false;
    }
    const QList<SectionFormat *> whole = wholeRecords(records, salvage ? problems : QStringList());
    const QString problem
        = !firstUnwhole.isEmpty() && !salvage ? firstUnwhole : SectionTableCheck::problem(whole);
    if (!problem.isEmpty()) {
        check.detail = problem;
        report.checks << check;
        return false;
    }
    if (!withinLimits(whole, handler->readLimits(), check)) {
        report.checks << check;
        return false;
    }
    if (salvage)
        unwhole = problems;
    check.ok = true;
    check.detail += records.size() == 1 ? QStringLiteral(", 1 record")
                                        : QStringLiteral(", %1 records").arg(records.size());
    report.checks << check;
    return true;
}

// The property bytes of a record: one byte per character, 0 above U+00FF or when missing.
QByteArray recordProps(const SectionFormat &record)
{
    const QString text = record.getDecompressProps();
    QByteArray props(StashLayout::lzmaPropsSize, '\0');
    for (int i = 0; i < props.size() && i < text.size(); ++i) {
        const ushort code = text.at(i).unicode();
        props[i] = code < 256 ? char(code) : '\0';
    }
    return props;
}

// What the section checks of one table share: each distinct stream (address, length and
// bytes) is decompressed once, and the data kept for each type.
struct SectionContext {
    // One decompressed stream: its bytes, its data and the data's CRC-32 once computed.
    struct Decoded {
        QByteArray stream;
        QByteArray data;
        QString crc;
    };
    StashHandler *handler = nullptr;
    qint64 sectionLength = 0; // the read limit of one section
    QHash<QPair<qint64, qint64>, Decoded> decoded;
    QHash<QString, QPair<int, QByteArray>> byType; // first sound record, its data
};

void checkSection(const QByteArray &image, const SectionFormat &record, int index,
                  SectionContext &context, StashImageReport &report)
{
    using namespace StashLayout;
    StashHandler *handler = context.handler;
    const qint64 offset = qint64(record.getAddr()) - qint64(spaceBase);
    const qint64 length = record.getDestLength();
    const QByteArray props = recordProps(record);
    QJsonObject json { { "index", index },
                       { "FileType", record.getFileType() },
                       { "Version", record.getVersion() },
                       { "Addr", record.getAddr() },
                       { "offset", offset },
                       { "SrcLength", record.getSrcLength() },
                       { "DestLength", record.getDestLength() },
                       { "CheckSum", record.getCheckSum() },
                       { "DecompressProps", hexBytes(props) },
                       { "DataCrc32", record.getDataCrc32() } };

    StashCheckedPart check { QStringLiteral("section \"%1\" version \"%2\"")
                                 .arg(record.getFileType(), record.getVersion()),
                             false, QString() };
    const quint32 stored = quint32(record.getCheckSum()) & 0xFFFFu;
    if (offset < fileDataBase - spaceBase || length <= 0) {
        check.detail = QStringLiteral("offset %1 or length %2 outside the data area")
                           .arg(offset)
                           .arg(length);
    } else if (!holds(image, offset, length)) {
        check.detail = QStringLiteral("%1 bytes at offset %2 lie beyond the device's %3 bytes")
                           .arg(length)
                           .arg(offset)
                           .arg(image.size());
    } else {
        QByteArray data = image.mid(int(offset), int(length));
        const quint32 computed = sum16(data);
        check.detail = QStringLiteral("%1 bytes at offset %2, %3")
                           .arg(length)
                           .arg(offset)
                           .arg(checksumDetail(stored, computed));
        if (computed != stored) {
            // reported as it is
        } else if (!handler->isLzmaLoaded()) {
            report.lzmaMissing = true;
            check.ok = true;
            check.detail += QStringLiteral("; not decompressed: the LZMA library is missing");
        } else {
            QByteArray plain;
            const qint64 expected = record.getSrcLength();
            const auto *properties = reinterpret_cast<const unsigned char *>(props.constData());
            const QPair<qint64, qint64> place(offset, length);
            auto earlier = context.decoded.find(place);
            bool whole = false;
            if (earlier != context.decoded.end() && earlier->stream == data) {
                plain = earlier->data;
                whole = true;
            } else {
                whole = expected > 0 && expected <= context.sectionLength
                    && handler->DecompressSection(&data, &plain, unsigned(expected), properties,
                                                  lzmaPropsSize);
                if (whole)
                    earlier = context.decoded.insert(place, { data, plain, QString() });
            }
            // The CRC-32 of each distinct stream's data is computed once.
            QString crc;
            if (whole && !record.getDataCrc32().isEmpty()) {
                if (earlier->crc.isEmpty())
                    earlier->crc = DataCheck::text(plain);
                crc = earlier->crc;
            }
            const auto sameType = context.byType.constFind(record.getFileType());
            if (!whole) {
                check.detail = QStringLiteral("does not decompress to the %1 bytes stated, in "
                                              "a stream of exactly %2 bytes")
                                   .arg(expected)
                                   .arg(length);
            } else if (!record.getDataCrc32().isEmpty() && record.getDataCrc32() != crc) {
                check.detail = QStringLiteral("decompressed data with CRC-32 %1, %2 stated")
                                   .arg(crc, record.getDataCrc32());
            } else if (sameType != context.byType.constEnd()
                       && !sameType->second.isSharedWith(plain) && sameType->second != plain) {
                check.detail = QStringLiteral("holds other data than record #%1 of its type")
                                   .arg(sameType->first);
            } else {
                check.ok = true;
                check.detail += QStringLiteral(", %1 bytes decompressed").arg(expected);
                if (!record.getDataCrc32().isEmpty())
                    check.detail += QStringLiteral(", CRC-32 %1").arg(record.getDataCrc32());
                if (sameType == context.byType.constEnd())
                    context.byType.insert(record.getFileType(), qMakePair(index, plain));
                report.sound << StashSoundSection { index, record.getFileType(),
                                                    record.getVersion(), plain };
            }
        }
    }
    json.insert("ok", check.ok);
    report.records << json;
    report.checks << check;
}

// The end of the JSON value that `text` begins with (one past its closing brace), or -1
// when it does not close.
int jsonEnd(const QByteArray &text)
{
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return i + 1;
            if (depth < 0)
                return -1;
        } else if (depth == 0 && c != ' ') {
            return -1;
        }
    }
    return -1;
}

} // namespace

StashImageCheck::StashImageCheck(StashHandler *handler, qint64 deviceSize)
    : m_handler(handler)
    , m_deviceSize(deviceSize)
{
}

StashImageReport StashImageCheck::inspect(const QByteArray &image, const StashReadLimits &limits,
                                          qint64 deviceSize)
{
    StashHandler handler;
    handler.setReadLimits(limits);
    return StashImageCheck(&handler, deviceSize).inspect(image);
}

StashImageReport StashImageCheck::salvage(const QByteArray &image, const StashReadLimits &limits,
                                          qint64 deviceSize)
{
    StashHandler handler;
    handler.setReadLimits(limits);
    return StashImageCheck(&handler, deviceSize).salvage(image);
}

StashImageReport StashImageCheck::inspect(const QByteArray &image) const
{
    return run(image, false);
}

StashImageReport StashImageCheck::salvage(const QByteArray &image) const
{
    return run(image, true);
}

StashImageReport StashImageCheck::run(const QByteArray &file, bool salvage) const
{
    // The device file holds what was written up to its last byte; the rest reads as zero.
    const QByteArray image = m_deviceSize > file.size()
        ? file + QByteArray(int(qMin<qint64>(m_deviceSize, INT_MAX) - file.size()), '\0')
        : file;
    StashImageReport report;
    const HeaderFields fields = readHeader(image, report);
    if (!fields.present)
        return report;
    QByteArray props;
    readUncompressed(image, fields, report, props);
    QList<SectionFormat *> records;
    // The table is still checked after a bad header or uncompressed section, so that
    // one report names every damaged part it can reach.
    QStringList unwhole;
    bool table = readTable(image, fields, props, m_handler, report, records, salvage, unwhole);
    if (!table && salvage && !report.lzmaMissing && !report.beyondLimits()) {
        // The property bytes as they stand, when their section did not check out.
        if (props.size() != StashLayout::lzmaPropsSize)
            props = image.mid(StashLayout::uncompressAddress + StashLayout::propsSizeWidth,
                              StashLayout::lzmaPropsSize);
        table = findTable(image, props, report, records, unwhole);
    }
    if (table) {
        report.recordCount = records.size();
        warnUnchecked(records, report);
        SectionContext context;
        context.handler = m_handler;
        context.sectionLength = m_handler->readLimits().sectionLength;
        for (int i = 0; i < records.size(); ++i) {
            if (unwhole.value(i).isEmpty()) {
                checkSection(image, *records.at(i), i, context, report);
                continue;
            }
            // Not whole: dropped by recovery, which keeps the others.
            const QString detail = QStringLiteral("record #%1 %2").arg(i).arg(unwhole.at(i));
            report.records << QJsonObject { { "index", i },
                                            { "ok", false },
                                            { "problem", detail } };
            report.checks << StashCheckedPart { QStringLiteral("section record #%1").arg(i), false,
                                                detail };
        }
    }
    StashHandler::DeleteSectionFormatList(records);
    return report;
}

bool StashImageCheck::findTable(const QByteArray &image, const QByteArray &props,
                                StashImageReport &report, QList<SectionFormat *> &records,
                                QStringList &unwhole) const
{
    using namespace StashLayout;
    if (props.size() != lzmaPropsSize || image.size() <= fileInfoAddress)
        return false;
    QByteArray stream = image.mid(fileInfoAddress, fileInfoRoom);
    const auto *properties = reinterpret_cast<const unsigned char *>(props.constData());
    // A stream without an end mark decodes on into the bytes after it, until those fail
    // to decode or run out; failing once, it fails for every longer output. So the
    // longest output that decodes is found by halving, and the table's text is the JSON
    // at its start.
    QByteArray text;
    unsigned int good = 0;
    unsigned int bad = maxTableTextLength + 1;
    if (m_handler->DecompressData(&stream, &text, maxTableTextLength, properties, lzmaPropsSize))
        good = maxTableTextLength;
    while (bad - good > 1) {
        const unsigned int middle = good + (bad - good) / 2;
        QByteArray attempt;
        if (m_handler->DecompressData(&stream, &attempt, middle, properties, lzmaPropsSize)) {
            good = middle;
            text = attempt;
        } else {
            bad = middle;
        }
    }
    const int end = jsonEnd(text.left(int(good)));
    if (end <= 0)
        return false;
    text.truncate(end);
    StashHandler::DeserializeFileInfoData(&text, records);
    const QStringList problems = SectionTableCheck::recordProblems(text);
    const QList<SectionFormat *> whole = wholeRecords(records, problems);
    if (records.isEmpty() || !SectionTableCheck::problem(whole).isEmpty())
        return false;
    unwhole = problems;
    StashCheckedPart check { QStringLiteral("section table"), false, QString() };
    if (!withinLimits(whole, m_handler->readLimits(), check)) {
        // Kept from recovery whole: no section is dropped for its size.
        report.checks << check;
        return false;
    }
    report.tableText = text;
    report.tableFound
        = QStringLiteral("a section table of %1 found by its stream at offset %2, "
                         "%3 bytes of text")
              .arg(records.size() == 1 ? QStringLiteral("1 record")
                                       : QStringLiteral("%1 records").arg(records.size()))
              .arg(fileInfoAddress)
              .arg(text.size());
    return true;
}
