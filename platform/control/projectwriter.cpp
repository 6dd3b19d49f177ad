/*
 * Turns layer records and their sources into one project file laid out as header, entry table,
 * table checksum and then each layer's compressed pixels in list order. Checks and the first form
 * of the table are done in memory, before any file is opened. Pixel data is then written behind a
 * reserved gap, while each layer's stored length and checksum are patched into the table in
 * memory. The header and the finished table fill the gap last, and the commit puts the result in
 * place. A failure ends the work at once and leaves its reason in m_error.
 */
#include "projectwriter.h"

#include "bytewriter.h"
#include "layercodec.h"
#include "pixelcodec.h"
#include "projectformat.h"
#include "xxhash64.h"

#include "videocontrolosd.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <vector>

using namespace ProjectFormat;

namespace {

FileKind kindOf(const QString &fileName)
{
    // The case of the suffix doesn't matter: "a.LOGO" gives Logo, while "a.logo.bak" or a name
    // without a suffix gives Picture.
    return fileName.endsWith(QLatin1String(".logo"), Qt::CaseInsensitive) ? FileKind::Logo
                                                                          : FileKind::Picture;
}

QByteArray header(quint16 version, FileKind kind, int layerCount, qint64 tableLength,
                  qint64 dataLength)
{
    QByteArray bytes;
    ByteWriter out(bytes);
    // The magic goes straight into the array the writer appends to, so it has to be added before
    // the first field.
    bytes.append(kMagic, kMagicBytes);
    out.u16(version);
    out.u16(quint16(kind));
    out.u32(0); // flags
    out.u32(quint32(layerCount));
    out.u32(quint32(tableLength));
    out.u64(quint64(dataLength));
    // The checksum covers the bytes gathered so far, which is every header field before it; a
    // field added after this line would not be covered.
    out.u64(xxhash64(bytes.constData(), size_t(bytes.size())));
    // write() reserves exactly kHeaderBytes at the front, so a header of another length would
    // shift the table against the pixel data already written.
    Q_ASSERT(bytes.size() == kHeaderBytes);
    return bytes;
}

QByteArray checksumBytes(const QByteArray &bytes)
{
    QByteArray sum;
    ByteWriter(sum).u64(xxhash64(bytes.constData(), size_t(bytes.size())));
    return sum;
}

QString writeFailure(const QSaveFile &file)
{
    // A write cut short by a full disk or a size limit may leave no error of its own.
    return file.error() == QFileDevice::NoError
        ? QCoreApplication::translate("Control", "writing stopped short (the disk may be full)")
        : QCoreApplication::translate("Control", "writing failed (error %1): %2")
              .arg(file.error())
              .arg(file.errorString());
}

} // namespace

// The constant false lets callers store the reason and leave in one statement.
bool ProjectWriter::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool ProjectWriter::write(const QString &fileName, const QList<VideoControlOSD *> &records,
                          const QList<SourceData *> &sources)
{
    m_error.clear();
    if (fileName.isEmpty())
        return fail(QCoreApplication::translate("Control", "no file name was given"));
    // The lists are paired by index below, so a shorter source list would be read past its end.
    if (records.size() != sources.size()) {
        return fail(
            QCoreApplication::translate("Control", "the data model holds %1 records but %2 sources")
                .arg(records.size())
                .arg(sources.size()));
    }

    // The file takes the oldest version that holds every layer, so that older programs read
    // what needs nothing newer.
    quint16 version = kOldestVersion;
    for (const SourceData *source : sources)
        version = qMax(version, LayerCodec::versionNeeded(source));

    // Everything that could be refused is checked before the file is touched.
    QByteArray table;
    ByteWriter tableOut(table);
    std::vector<int> entryOffsets;
    qint64 totalPixelBytes = 0;
    for (int i = 0; i < records.size(); ++i) {
        const VideoControlOSD *record = records.at(i);
        if (!record)
            return fail(
                QCoreApplication::translate("Control", "layer %1 has no record").arg(i + 1));
        const QString geometry = LayerCodec::checkGeometry(
            record->size().width(), record->size().height(), record->completionImageWidth(),
            record->OSDFileLength(), record->image().size());
        if (!geometry.isEmpty())
            return fail(
                QCoreApplication::translate("Control", "layer %1: %2").arg(i + 1).arg(geometry));
        // QRect's right and bottom are inclusive: a cut 10 wide starting at 5 is checked as 5 to
        // 14, not 15.
        const QRect cut = record->CutImageSize();
        const QString values = LayerCodec::checkValues(
            record->location(), { cut.left(), cut.top(), cut.right(), cut.bottom() },
            { record->red(), record->green(), record->blue() });
        if (!values.isEmpty())
            return fail(
                QCoreApplication::translate("Control", "layer %1: %2").arg(i + 1).arg(values));
        // This sums the uncompressed sizes, in 64 bits because many layers together can exceed
        // what an int holds.
        totalPixelBytes += record->image().size();
        // The offset of each entry is kept because its stored length and pixel checksum are known
        // only after compression.
        entryOffsets.push_back(LayerCodec::write(tableOut, *record, sources.at(i), version));
    }
    if (totalPixelBytes > kMaxTotalPixelBytes)
        return fail(QCoreApplication::translate(
            "Control", "the layers hold more pixel data than a project file takes"));
    if (table.size() > kMaxTableBytes)
        return fail(QCoreApplication::translate("Control",
                                                "the layer texts are too long for a project file"));

    // Any return before commit() discards the temporary file, so an existing target keeps its old
    // content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QCoreApplication::translate("Control", "cannot write the file: %1")
                        .arg(file.errorString()));
    // Header and table are written again with the real lengths and checksums at the end.
    const QByteArray placeholder(kHeaderBytes + table.size() + kChecksumBytes, '\0');
    if (file.write(placeholder) != placeholder.size())
        return fail(writeFailure(file));

    // One compression buffer serves every layer.
    PixelCodec codec;
    // Each compression replaces the buffer's content, so a layer's bytes must be written and
    // hashed before the next turn of the loop.
    QByteArray buffer;
    qint64 dataLength = 0;
    for (int i = 0; i < records.size(); ++i) {
        const QByteArray raw = records.at(i)->image();
        QString reason;
        // A layer without pixels bypasses the codec and stores nothing; its entry gets length 0
        // and the checksum of zero bytes.
        if (!raw.isEmpty() && !codec.compress(raw, &buffer, &reason))
            return fail(
                QCoreApplication::translate("Control", "layer %1: %2").arg(i + 1).arg(reason));
        const char *stored = raw.isEmpty() ? nullptr : buffer.constData();
        const qint64 storedLength = raw.isEmpty() ? 0 : buffer.size();
        if (storedLength > 0 && file.write(stored, storedLength) != storedLength)
            return fail(writeFailure(file));
        const int entry = entryOffsets[size_t(i)];
        tableOut.patchU32(entry + kEntryStoredLengthOffset, quint32(storedLength));
        // The checksum is taken over the compressed bytes as stored, not over the raw image.
        tableOut.patchU64(entry + kEntryPixelChecksumOffset,
                          xxhash64(stored, size_t(storedLength)));
        dataLength += storedLength;
    }

    // The header can be built only now, since dataLength is the sum of all stored lengths.
    const QByteArray head
        = header(version, kindOf(fileName), records.size(), table.size(), dataLength);
    // The three writes follow one another from offset 0 and fill the gap exactly. The table's
    // checksum must be computed here, after the last patch, or it would not match the table
    // written.
    if (!file.seek(0) || file.write(head) != head.size() || file.write(table) != table.size()
        || file.write(checksumBytes(table)) != kChecksumBytes)
        return fail(writeFailure(file));
    // Writes are buffered, so an error may surface only at the commit; success can't be reported
    // before it.
    if (!file.commit())
        return fail(
            QCoreApplication::translate("Control", "saving failed: %1").arg(file.errorString()));
    return true;
}
