/*
 * Loads a project file into layer entries, working through the header, the layer table and then
 * the pixel data. Numbers from one stage are checked before they size a buffer or locate the next,
 * and the file is read front to back without seeking, so the stages cannot be reordered. The load
 * limits work in two ways: without leftOut a file past a limit is refused whole; with it, the
 * leading layers that fit are kept and leftOut describes the rest. The caller's vector is replaced
 * on success alone; otherwise fail() records the reason.
 */
#include "projectreader.h"

#include "bytereader.h"
#include "pixelcodec.h"
#include "projectformat.h"
#include "xxhash64.h"

#include "videocontrolosd.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

using namespace ProjectFormat;

namespace {

// A short read counts as failure too, as when the file shrinks after its size was taken.
bool readExactly(QFile &file, char *data, qint64 length)
{
    return file.read(data, length) == length;
}

// What a layer's image takes once decoded at 4 bytes a pixel.
quint64 decodedBytes(const LayerCodec::Entry &entry)
{
    const QSize size = entry.record->size();
    return quint64(size.width()) * quint64(size.height()) * 4;
}

// A negative limit counts as 0. Converted directly to unsigned it would become a huge number and
// allow everything.
quint64 limitOf(qint64 limit)
{
    return quint64(qMax<qint64>(limit, 0));
}

QString tooManyLayers(quint32 layerCount, qint64 maxLayers)
{
    return QCoreApplication::translate(
               "Control", "the file holds %1 layers, more than the %2 this load may add")
        .arg(layerCount)
        .arg(qMax<qint64>(maxLayers, 0));
}

// How many of the first layers keep within the limits; when not all of them, why the next
// one does not.
quint32 layersWithin(const std::vector<LayerCodec::Entry> &entries,
                     const Control::LoadLimits &limits, QString *why)
{
    const quint32 count = quint32(entries.size());
    quint32 within = count;
    // The layer limit sets the first bound and its reason. If a byte limit stops the loop below at
    // an earlier layer, that reason replaces this one.
    if (qint64(count) > limits.maxLayers) {
        within = quint32(qMax<qint64>(limits.maxLayers, 0));
        *why = tooManyLayers(count, limits.maxLayers);
    }
    // Running totals that include the layer being tested. With a pixel limit of 100 and three
    // layers of 48 bytes they go 48, 96, 144: the loop stops at i = 2, returns 2 and names layer 3
    // in the reason. Layers after the first that does not fit are not tried, even if smaller.
    quint64 pixels = 0;
    quint64 images = 0;
    for (quint32 i = 0; i < within; ++i) {
        pixels += entries[i].rawLength;
        images += decodedBytes(entries[i]);
        if (pixels > limitOf(limits.maxPixelBytes)) {
            *why = QCoreApplication::translate(
                       "Control",
                       "with layer %1 the pixels would take %2 bytes, more than the "
                       "%3 this load may decode")
                       .arg(i + 1)
                       .arg(pixels)
                       .arg(limitOf(limits.maxPixelBytes));
            return i;
        }
        if (images > limitOf(limits.maxImageBytes)) {
            *why = QCoreApplication::translate(
                       "Control",
                       "with layer %1 the decoded images would take %2 bytes, more "
                       "than the %3 this load may hold")
                       .arg(i + 1)
                       .arg(images)
                       .arg(limitOf(limits.maxImageBytes));
            return i;
        }
    }
    return within;
}

} // namespace

bool ProjectReader::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool ProjectReader::read(const QString &fileName, std::vector<LayerCodec::Entry> *layers,
                         const Control::LoadLimits &limits, QString *leftOut)
{
    // Results of an earlier call are cleared first, so a failure cannot leave an old error, count
    // or note behind.
    m_error.clear();
    m_layersInFile = 0;
    if (leftOut)
        leftOut->clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("Control", "cannot open the file: %1")
                        .arg(file.errorString()));
    const qint64 fileSize = file.size();
    if (fileSize == 0)
        return fail(QCoreApplication::translate("Control", "the file is empty"));

    char head[kHeaderBytes];
    const qint64 headBytes = file.read(head, std::min<qint64>(fileSize, kHeaderBytes));
    if (headBytes < 0)
        return fail(QCoreApplication::translate("Control", "cannot read the file: %1")
                        .arg(file.errorString()));
    // Compares as many magic bytes as were read. A file cut to 5 bytes that match is thus reported
    // as truncated below, not as a wrong kind of file.
    if (std::memcmp(head, kMagic, size_t(std::min<qint64>(headBytes, kMagicBytes))) != 0)
        return fail(
            QCoreApplication::translate("Control", "not a layer project file (wrong magic)"));
    if (headBytes < kHeaderBytes) {
        return fail(QCoreApplication::translate(
                        "Control", "the file is truncated: %1 bytes, shorter than its header")
                        .arg(headBytes));
    }
    ByteReader header(head, kHeaderBytes);
    header.u64(); // magic
    const quint16 version = header.u16();
    const quint16 kind = header.u16();
    const quint32 flags = header.u32();
    const quint32 layerCount = header.u32();
    const quint32 tableLength = header.u32();
    const quint64 dataLength = header.u64();
    const quint64 headerChecksum = header.u64();
    // Tested before the checksum because magic and version keep their place in every version,
    // while the rest of the header may not. A newer file is then reported as newer, not as
    // damaged.
    if (version < kOldestVersion || version > kVersion) {
        return fail(
            version > kVersion
                ? QCoreApplication::translate("Control",
                                              "the file has format version %1, newer than this "
                                              "program reads (%2)")
                      .arg(version)
                      .arg(kVersion)
                : QCoreApplication::translate("Control", "unknown format version %1").arg(version));
    }
    // Covers bytes 0 to 31, which is everything before the checksum field itself.
    if (xxhash64(head, kHeaderChecksumOffset) != headerChecksum)
        return fail(
            QCoreApplication::translate("Control", "the header is damaged (checksum mismatch)"));
    if (kind != quint16(FileKind::Picture) && kind != quint16(FileKind::Logo))
        return fail(
            QCoreApplication::translate("Control", "unknown kind of project file %1").arg(kind));
    if (flags != 0)
        return fail(
            QCoreApplication::translate("Control", "the header has unknown flags %1").arg(flags));
    // This cap also keeps the table length plus its checksum within the int that QByteArray takes
    // below.
    if (tableLength > kMaxTableBytes)
        return fail(
            QCoreApplication::translate("Control", "the layer table is too large (%1 bytes)")
                .arg(tableLength));

    // The header says how long the file is; any difference means it was cut or extended.
    const qint64 prefix = kHeaderBytes + qint64(tableLength) + kChecksumBytes;
    // dataLength is compared alone first, so that the cast to a signed number and the sum cannot
    // overflow. With a table of 82 bytes the prefix is 40 + 82 + 8 = 130: in a file of 200 bytes,
    // 80 bytes of data would need 210 and count as truncated, while 70 fit exactly.
    if (dataLength > quint64(fileSize) || prefix + qint64(dataLength) > fileSize) {
        return fail(QCoreApplication::translate(
                        "Control", "the file is truncated: %1 bytes, its header promises %2")
                        .arg(fileSize)
                        .arg(dataLength > quint64(fileSize)
                                 ? QString::number(dataLength)
                                 : QString::number(prefix + qint64(dataLength))));
    }
    if (prefix + qint64(dataLength) < fileSize) {
        return fail(QCoreApplication::translate("Control", "the file has %1 bytes after its end")
                        .arg(fileSize - prefix - qint64(dataLength)));
    }
    // An entry takes at least 82 bytes, so a table of 200 bytes has room for 2 layers and a count
    // of 3 is refused. This bounds the vector of entries allocated from layerCount below.
    if (qint64(layerCount) * kEntryFixedBytes > qint64(tableLength)) {
        return fail(
            QCoreApplication::translate("Control",
                                        "the header promises %1 layers, but the layer table has "
                                        "room for %2 at most")
                .arg(layerCount)
                .arg(tableLength / kEntryFixedBytes));
    }
    // When nothing may be left out, too many layers can be refused before the table is read.
    if (!leftOut && qint64(layerCount) > limits.maxLayers)
        return fail(tooManyLayers(layerCount, limits.maxLayers));

    // The table and the checksum behind it are read in one go, which leaves the file positioned at
    // the first byte of pixel data.
    QByteArray table(int(tableLength + kChecksumBytes), Qt::Uninitialized);
    if (!readExactly(file, table.data(), table.size()))
        return fail(QCoreApplication::translate("Control", "cannot read the layer table: %1")
                        .arg(file.errorString()));
    ByteReader tableSum(table.constData() + tableLength, kChecksumBytes);
    if (xxhash64(table.constData(), tableLength) != tableSum.u64())
        return fail(QCoreApplication::translate("Control",
                                                "the layer table is damaged (checksum mismatch)"));

    // Entries vary in length because of their texts, so each can be found only by reading those
    // before it; in moves on from one to the next.
    std::vector<LayerCodec::Entry> entries(layerCount);
    ByteReader in(table.constData(), tableLength);
    quint64 storedTotal = 0;
    quint64 rawTotal = 0;
    for (quint32 i = 0; i < layerCount; ++i) {
        LayerCodec::Entry &entry = entries[i];
        QString reason;
        if (!LayerCodec::read(in, &entry, &reason, version))
            return fail(
                QCoreApplication::translate("Control", "layer %1: %2").arg(i + 1).arg(reason));
        // No stored block may exceed the worst case of compress() for its raw length. This also
        // keeps the length within an int for the resize before the pixels are read.
        if (entry.storedLength > PixelCodec::bound(entry.rawLength))
            return fail(QCoreApplication::translate(
                            "Control", "layer %1: the compressed pixel data is too long")
                            .arg(i + 1));
        storedTotal += entry.storedLength;
        rawTotal += entry.rawLength;
    }
    // Left-over bytes mean that the layer count and the table disagree, even though the checksum
    // matched.
    if (in.remaining() != 0)
        return fail(QCoreApplication::translate("Control",
                                                "the layer table has %1 bytes after its last layer")
                        .arg(in.remaining()));
    // The blocks lie back to back with no offsets stored, so their lengths must add up to the data
    // section exactly.
    if (storedTotal != dataLength)
        return fail(QCoreApplication::translate(
            "Control", "the layers' pixel data lengths disagree with the header"));
    if (rawTotal > quint64(kMaxTotalPixelBytes))
        return fail(QCoreApplication::translate(
            "Control", "the layers hold more pixel data than a project file takes"));
    // Set once the whole table has passed, and before the byte limits are applied, so the count is
    // known even when those limits refuse the load.
    m_layersInFile = layerCount;
    // All or nothing: the totals of the whole file are held against the limits before any pixels
    // are read.
    if (!leftOut) {
        quint64 imageTotal = 0;
        for (const LayerCodec::Entry &entry : entries)
            imageTotal += decodedBytes(entry);
        if (rawTotal > limitOf(limits.maxPixelBytes)) {
            return fail(QCoreApplication::translate(
                            "Control",
                            "the layers' pixels take %1 bytes, more than the %2 this "
                            "load may decode")
                            .arg(rawTotal)
                            .arg(limitOf(limits.maxPixelBytes)));
        }
        if (imageTotal > limitOf(limits.maxImageBytes)) {
            return fail(QCoreApplication::translate(
                            "Control",
                            "the layers' images take %1 bytes decoded, more than the "
                            "%2 this load may hold")
                            .arg(imageTotal)
                            .arg(limitOf(limits.maxImageBytes)));
        }
    } else {
        QString why;
        const quint32 within = layersWithin(entries, limits, &why);
        // When not even the first layer fits, the load fails with that reason instead of
        // succeeding with nothing. A file that holds no layers at all still succeeds.
        if (within == 0 && layerCount > 0)
            return fail(why);
        // The layers left out are the last ones. Of 5 layers, within = 4 gives "layer 5 of 5" and
        // within = 3 gives "layers 4 to 5 of 5".
        if (within < layerCount) {
            *leftOut = within + 1 == layerCount
                ? QCoreApplication::translate("Control", "layer %1 of %2 was left out: %3")
                      .arg(within + 1)
                      .arg(layerCount)
                      .arg(why)
                : QCoreApplication::translate("Control", "layers %1 to %2 of %3 were left out: %4")
                      .arg(within + 1)
                      .arg(layerCount)
                      .arg(layerCount)
                      .arg(why);
            entries.resize(within);
        }
    }

    // One codec and one buffer serve all the layers, so the zstd context is created once.
    PixelCodec codec;
    QByteArray stored;
    // Pixel data follows in layer order, so the layers kept are read and the rest is not.
    for (quint32 i = 0; i < quint32(entries.size()); ++i) {
        LayerCodec::Entry &entry = entries[i];
        stored.resize(int(entry.storedLength));
        if (!readExactly(file, stored.data(), stored.size()))
            return fail(QCoreApplication::translate("Control", "cannot read the pixel data: %1")
                            .arg(file.errorString()));
        // The checksum is over the compressed bytes, so damage is found before zstd sees them.
        // Layers left out are not read, and damage in them goes unreported.
        if (xxhash64(stored.constData(), size_t(stored.size())) != entry.pixelChecksum)
            return fail(QCoreApplication::translate(
                            "Control", "layer %1: the pixel data is damaged (checksum mismatch)")
                            .arg(i + 1));
        // An empty layer has no frame to decompress, as its stored length is 0 too. Its record
        // keeps the image it was constructed with.
        if (entry.rawLength == 0)
            continue;
        QByteArray raw;
        QString reason;
        if (!codec.decompress(stored.constData(), stored.size(), int(entry.rawLength), &raw,
                              &reason))
            return fail(
                QCoreApplication::translate("Control", "layer %1: %2").arg(i + 1).arg(reason));
        // raw holds exactly rawLength bytes here, the completion width x height x 3 that
        // LayerCodec::read() checked against the record's geometry.
        entry.record->setImage(raw);
    }
    *layers = std::move(entries);
    return true;
}
