/*
 * Examines the bytes of a device image part by part and collects one verdict per part in an
 * InspectReport. The header supplies lengths and checksums for the uncompressed section and the
 * table, the uncompressed section supplies the LZMA properties that unpack the table, and the
 * table's records say where each section lies. Damage is recorded and not treated as an error of
 * the run, so later parts are still examined as long as the values they depend on can be read. The
 * StashHandler serves only for checksums, decompression and parsing the table.
 */
#include "imageinspector.h"

#include "sectionformat.h"
#include "stashhandler.h"
#include "stashlayout.h"

#include <QJsonDocument>

#include <climits>

namespace {

// The header fields as numbers; valid only when `present` is set.
struct HeaderFields {
    // Set once the image is long enough for every field to be read, even if the header's checksum
    // then turns out wrong.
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
    // Goes from the last byte, the most significant, down to the first: bytes 34 12 give 0x1234.
    // The cast to quint8 matters because char may be signed, and a byte of 0x80 or more would then
    // fill the upper bits with ones.
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(offset + i));
    return value;
}

// Cuts the handler's sum to its low 16 bits, so 0x12345 becomes 0x2345; all computed checksums
// here pass through this before being compared.
quint32 sum16(const QByteArray &bytes)
{
    return StashHandler::CalculateCheck(bytes) & 0xFFFFu;
}

// Pads to four digits, so 0x2a prints as 0x002a.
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
    // The sum is formed in 64 bits, so a large 32-bit length read from a damaged image cannot wrap
    // round and appear to fit. A part ending exactly at the image's last byte fits.
    return offset >= 0 && length >= 0 && offset + length <= image.size();
}

QString checksumDetail(quint32 stored, quint32 computed)
{
    if (stored == computed)
        return QStringLiteral("checksum %1").arg(hex16(stored));
    return QStringLiteral("checksum %1 stored, %2 computed").arg(hex16(stored), hex16(computed));
}

// Works with two sizes: headFieldLength is enough to read the fields, but the checksum needs all
// headLength bytes. An image between the two has its fields reported and its header check failed.
HeaderFields readHeader(const QByteArray &image, InspectReport &report)
{
    HeaderFields fields;
    InspectCheck check { QStringLiteral("header"), false, QString() };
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

    // Percent-encoding keeps the text readable when the magic holds arbitrary bytes; a zero byte
    // shows as %00.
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
        // The sum runs from the version field to the end of the header.
        const quint32 computed
            = sum16(image.mid(spaceVersionOffset, headLength - spaceVersionOffset));
        check.ok = computed == fields.headCheck;
        check.detail = checksumDetail(fields.headCheck, computed);
        // The magic is compared only when the checksum agrees, so that a checksum mismatch keeps
        // its own message.
        if (check.ok && magic != QByteArrayLiteral("NSSD")) {
            check.ok = false;
            check.detail = QStringLiteral("magic \"%1\", not \"NSSD\"")
                               .arg(QString::fromLatin1(magic.toPercentEncoding()));
        }
    }
    report.checks << check;
    return fields;
}

// Checks the uncompressed section; on success `props` holds its 5 LZMA property bytes.
bool readUncompressed(const QByteArray &image, const HeaderFields &fields, InspectReport &report,
                      QByteArray &props)
{
    using namespace StashLayout;
    InspectCheck check { QStringLiteral("uncompressed section"), false, QString() };
    const qint64 length = fields.uncompressLength;
    // The lower bound is the count field plus the property bytes, the same figure the message
    // prints. The upper bound also keeps the later cast of `length` to int in range.
    if (length <= propsSizeWidth + lzmaPropsSize - 1 || length > uncompressRoom) {
        check.detail = QStringLiteral("length %1 outside %2..%3")
                           .arg(length)
                           .arg(propsSizeWidth + lzmaPropsSize)
                           .arg(uncompressRoom);
    } else if (!holds(image, uncompressAddress, length)) {
        check.detail = QStringLiteral("%1 bytes at offset %2 lie beyond the device's %3 bytes")
                           .arg(length)
                           .arg(uncompressAddress)
                           .arg(image.size());
    } else {
        const QByteArray section = image.mid(uncompressAddress, int(length));
        const quint32 computed = sum16(section);
        const quint32 count = readLittleEndian(section, 0, propsSizeWidth);
        // Filled before the checksum is compared, so a section with a wrong sum still hands its
        // property bytes on and the table can be tried with them. It stays empty when the
        // section's length or position is unusable.
        props = section.mid(propsSizeWidth, lzmaPropsSize);
        report.uncompressed = QJsonObject { { "propsSizeBytes", qint64(count) },
                                            { "propsBytes", hexBytes(props) } };
        check.detail = QStringLiteral("%1 bytes, %2")
                           .arg(length)
                           .arg(checksumDetail(fields.uncompressCheck, computed));
        if (computed != fields.uncompressCheck) {
            // reported as it is
        } else if (count != lzmaPropsSize) {
            // The checksum can agree while the declared count is wrong, so the count is a test of
            // its own; its message replaces the checksum text.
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

// True only when `records` has been filled. False does not always mean damage: without the LZMA
// library the check passes but there are no records to follow. The caller owns the records and
// frees them with DeleteSectionFormatList().
bool readTable(const QByteArray &image, const HeaderFields &fields, const QByteArray &props,
               StashHandler *handler, InspectReport &report, QList<SectionFormat *> &records)
{
    using namespace StashLayout;
    InspectCheck check { QStringLiteral("section table"), false, QString() };
    const qint64 length = fields.fileInfoLength;
    // Tested before `length` is cast to int or used to cut out bytes.
    if (length == 0 || length > fileInfoRoom) {
        check.detail = QStringLiteral("length %1 outside 1..%2").arg(length).arg(fileInfoRoom);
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
    // A table with a wrong sum is not decompressed; its detail already shows both the stored and
    // the computed value.
    if (computed != fields.fileInfoCheck) {
        report.checks << check;
        return false;
    }
    // Happens when readUncompressed() found no usable section and left `props` empty. The table's
    // checksum is good, yet the check still fails.
    if (props.size() != lzmaPropsSize) {
        check.detail += QStringLiteral("; not decompressed: no property bytes");
        report.checks << check;
        return false;
    }
    // A library that cannot be loaded says nothing about the image, so the part passes on its
    // checksum and lzmaMissing records that the examination is incomplete.
    if (!handler->isLzmaLoaded()) {
        report.lzmaMissing = true;
        check.ok = true;
        check.detail += QStringLiteral("; not decompressed: the LZMA library is missing");
        report.checks << check;
        return false;
    }
    QByteArray text;
    const auto *properties = reinterpret_cast<const unsigned char *>(props.constData());
    // The stated text length goes to DecompressData() as the expected size, so zero and anything
    // above maxDataLength are turned down before the call. The size produced is compared
    // afterwards as well.
    if (fields.fileInfoTextLength == 0 || fields.fileInfoTextLength > maxDataLength
        || !handler->DecompressData(&table, &text, fields.fileInfoTextLength, properties,
                                    lzmaPropsSize)
        || quint32(text.size()) != fields.fileInfoTextLength) {
        check.detail = QStringLiteral("does not decompress to the %1 bytes of text stated")
                           .arg(fields.fileInfoTextLength);
        report.checks << check;
        return false;
    }
    // Kept before parsing, so that the report still shows the text when no record can be made from
    // it.
    report.tableText = text;
    StashHandler::DeserializeFileInfoData(&text, records);
    if (records.isEmpty()) {
        check.detail = QStringLiteral("holds no section records");
        report.checks << check;
        return false;
    }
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
    // Starts as zeros at full length, so a shorter text still yields lzmaPropsSize bytes, the
    // count checkSection() passes on. The character U+005D becomes byte 0x5D, while U+0100 becomes
    // 0.
    QByteArray props(StashLayout::lzmaPropsSize, '\0');
    for (int i = 0; i < props.size() && i < text.size(); ++i) {
        const ushort code = text.at(i).unicode();
        props[i] = code < 256 ? char(code) : '\0';
    }
    return props;
}

// Adds one entry to `records` and one to `checks` whatever the outcome, so both lists stay
// complete for damaged sections too.
void checkSection(const QByteArray &image, const SectionFormat &record, int index,
                  StashHandler *handler, InspectReport &report)
{
    using namespace StashLayout;
    // Record addresses include the base of the space: an address of spaceBase + 4096 is byte 4096
    // of the image. An address below the base gives a negative offset, which the first test below
    // catches.
    const qint64 offset = qint64(record.getAddr()) - qint64(spaceBase);
    const qint64 length = record.getDestLength();
    const QByteArray props = recordProps(record);
    // Filled before any test, so a record that fails still appears with the values it stated.
    QJsonObject json { { "index", index },
                       { "FileType", record.getFileType() },
                       { "Version", record.getVersion() },
                       { "Addr", record.getAddr() },
                       { "offset", offset },
                       { "SrcLength", record.getSrcLength() },
                       { "DestLength", record.getDestLength() },
                       { "CheckSum", record.getCheckSum() },
                       { "DecompressProps", hexBytes(props) } };

    InspectCheck check { QStringLiteral("section \"%1\" version \"%2\"")
                             .arg(record.getFileType(), record.getVersion()),
                         false, QString() };
    // The record's number may have bits above the 16 that are compared; a stored -1, for instance,
    // is taken as 0xFFFF.
    const quint32 stored = quint32(record.getCheckSum()) & 0xFFFFu;
    // A section may not start before the data area, where it would overlap the header or the
    // tables, and an empty one counts as damage.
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
        // The casts to int lose nothing, since holds() has shown that the range lies inside the
        // image.
        QByteArray data = image.mid(int(offset), int(length));
        const quint32 computed = sum16(data);
        check.detail = QStringLiteral("%1 bytes at offset %2, %3")
                           .arg(length)
                           .arg(offset)
                           .arg(checksumDetail(stored, computed));
        if (computed != stored) {
            // reported as it is
        } else if (!handler->isLzmaLoaded()) {
            // As for the table, the section passes on its checksum alone and the report is marked
            // incomplete.
            report.lzmaMissing = true;
            check.ok = true;
            check.detail += QStringLiteral("; not decompressed: the LZMA library is missing");
        } else {
            QByteArray plain;
            const qint64 expected = record.getSrcLength();
            const auto *properties = reinterpret_cast<const unsigned char *>(props.constData());
            // Zero and negative lengths are refused before the conversion to unsigned, which would
            // turn -1 into a huge size.
            if (expected <= 0 || expected > qint64(maxDataLength)
                || !handler->DecompressData(&data, &plain, unsigned(expected), properties,
                                            lzmaPropsSize)
                || plain.size() != expected) {
                check.detail
                    = QStringLiteral("does not decompress to the %1 bytes stated").arg(expected);
            } else {
                check.ok = true;
                check.detail += QStringLiteral(", %1 bytes decompressed").arg(expected);
            }
        }
    }
    json.insert("ok", check.ok);
    report.records << json;
    report.checks << check;
}

} // namespace

// The pointer refers into `checks`, so it is valid only while the report lives and the list is
// unchanged. Checks are in the order they were made, header first.
const InspectCheck *InspectReport::firstFailure() const
{
    for (const InspectCheck &check : checks)
        if (!check.ok)
            return &check;
    return nullptr;
}

QJsonObject InspectReport::toJson() const
{
    QJsonArray checkList;
    for (const InspectCheck &check : checks)
        checkList << QJsonObject { { "part", check.part },
                                   { "ok", check.ok },
                                   { "detail", check.detail } };
    // Stricter than firstFailure() alone: without the LZMA library no check may have failed, yet
    // `ok` is false because nothing was decompressed.
    QJsonObject json { { "ok", firstFailure() == nullptr && !lzmaMissing },
                       { "header", header },
                       { "uncompressed", uncompressed },
                       { "checks", checkList },
                       { "records", records } };
    QJsonParseError error;
    const QJsonDocument table = QJsonDocument::fromJson(tableText, &error);
    // Table text that parses is embedded as JSON, array or object; otherwise it goes in as a plain
    // string, so that it can still be read.
    if (error.error == QJsonParseError::NoError)
        json.insert("table", table.isArray() ? QJsonValue(table.array()) : table.object());
    else
        json.insert("table", QString::fromUtf8(tableText));
    return json;
}

// The handler is borrowed and has to outlive the inspector. A size of 0, or one not above the
// file's, means the file is examined without padding.
ImageInspector::ImageInspector(StashHandler *handler, qint64 deviceSize)
    : m_handler(handler)
    , m_deviceSize(deviceSize)
{
}

// A file of 100 bytes on a device of 4096 is padded with 3996 zeros, so parts in the unwritten
// tail are judged by their content instead of being reported as beyond the device. The padded size
// is capped at INT_MAX, as the byte count is cast to int.
InspectReport ImageInspector::inspect(const QByteArray &file) const
{
    // The device file holds what was written up to its last byte; the rest reads as zero.
    const QByteArray image = m_deviceSize > file.size()
        ? file + QByteArray(int(qMin<qint64>(m_deviceSize, INT_MAX) - file.size()), '\0')
        : file;
    InspectReport report;
    const HeaderFields fields = readHeader(image, report);
    // Without header fields there are no lengths or checksums to test the other parts by, so the
    // report ends with the header's failure.
    if (!fields.present)
        return report;
    QByteArray props;
    readUncompressed(image, fields, report, props);
    QList<SectionFormat *> records;
    // The table is still checked after a bad header or uncompressed section, so that
    // one report names every damaged part it can reach.
    if (readTable(image, fields, props, m_handler, report, records)) {
        // Sections are examined independently, so a damaged one does not keep the following ones
        // from being checked.
        for (int i = 0; i < records.size(); ++i)
            checkSection(image, *records.at(i), i, m_handler, report);
    }
    // Frees the records on either outcome of readTable(). The report keeps only values taken from
    // them, no pointers, so it can outlive them.
    StashHandler::DeleteSectionFormatList(records);
    return report;
}
