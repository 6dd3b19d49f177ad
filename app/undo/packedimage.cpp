#include "undo/packedimage.h"

#include <zstd.h>

#include <cstring>
#include <limits>

namespace {

// Fast enough for a step of the history on full-HD and larger pictures.
const int kCompressionLevel = 1;

qint64 lineBytes(const QImage &image)
{
    return (qint64(image.width()) * image.depth() + 7) / 8;
}

} // namespace

PackedImage PackedImage::pack(const QImage &image)
{
    PackedImage packed;
    if (image.isNull())
        return packed;
    packed.size = image.size();
    packed.format = image.format();
    packed.colourTable = image.colorTable();
    packed.dotsPerMeterX = image.dotsPerMeterX();
    packed.dotsPerMeterY = image.dotsPerMeterY();
    packed.devicePixelRatio = image.devicePixelRatio();
    packed.decodedSize = image.sizeInBytes();

    // The lines without their padding, one after the other.
    const qint64 line = lineBytes(image);
    const qint64 raw = line * image.height();
    QByteArray lines;
    if (line == image.bytesPerLine()) {
        lines
            = QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()), int(raw));
    } else {
        lines.resize(int(raw));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(lines.data() + y * line, image.constScanLine(y), size_t(line));
    }
    const size_t bound = ZSTD_compressBound(size_t(raw));
    if (bound > size_t(std::numeric_limits<int>::max())) {
        packed.kept = image;
        return packed;
    }
    QByteArray out(int(bound), Qt::Uninitialized);
    const size_t written
        = ZSTD_compress(out.data(), bound, lines.constData(), size_t(raw), kCompressionLevel);
    if (ZSTD_isError(written) || qint64(written) >= raw) {
        packed.kept = image;
        return packed;
    }
    out.resize(int(written));
    out.squeeze();
    packed.compressed = out;
    return packed;
}

QImage PackedImage::unpack() const
{
    if (isNull())
        return QImage();
    if (!kept.isNull())
        return kept;
    QImage image(size, format);
    if (image.isNull())
        return QImage();
    image.setColorTable(colourTable);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    image.setDevicePixelRatio(devicePixelRatio);
    const qint64 line = lineBytes(image);
    const qint64 raw = line * image.height();
    if (line == image.bytesPerLine()) {
        const size_t read = ZSTD_decompress(image.bits(), size_t(raw), compressed.constData(),
                                            size_t(compressed.size()));
        if (ZSTD_isError(read) || qint64(read) != raw)
            return QImage();
        return image;
    }
    QByteArray lines(int(raw), Qt::Uninitialized);
    const size_t read = ZSTD_decompress(lines.data(), size_t(raw), compressed.constData(),
                                        size_t(compressed.size()));
    if (ZSTD_isError(read) || qint64(read) != raw)
        return QImage();
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), lines.constData() + y * line, size_t(line));
    return image;
}

qint64 PackedImage::packedBytes() const
{
    return kept.isNull() ? compressed.size() : kept.sizeInBytes();
}

const void *PackedImage::identity() const
{
    return kept.isNull() ? static_cast<const void *>(compressed.constData())
                         : static_cast<const void *>(kept.constBits());
}
