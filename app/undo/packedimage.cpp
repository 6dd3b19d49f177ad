/*
 * Packs an image's pixels with zstd and rebuilds the image from them. pack() strips the line
 * padding, compressBytes() sorts the bytes into planes and compresses them, and unpack() runs the
 * same steps backwards. Both directions derive line length and stride from the image's size and
 * format, so these must agree. When compression gives nothing, the image itself is held in kept.
 */
#include "undo/packedimage.h"

#include <zstd.h>

#include <cstring>
#include <limits>

namespace {

// Fast enough for a step of the history on full-HD and larger pictures.
const int kCompressionLevel = 1;

// Bytes of a line that carry pixels, rounded up: 10 pixels of 1 bit give (10 + 7) / 8 = 2, while
// QImage pads its lines to 4 bytes.
qint64 lineBytes(const QImage &image)
{
    return (qint64(image.width()) * image.depth() + 7) / 8;
}

// The bytes of each pixel go to planes of their own (all first bytes, then all second ones),
// so that a channel of noise does not hide how well the others compress.
void toPlanes(const char *bytes, qint64 size, int stride, char *planes)
{
    // With stride 3 and 6 bytes, count is 2 and a0 b0 c0 a1 b1 c1 becomes a0 a1 b0 b1 c0 c1.
    const qint64 count = size / stride;
    for (int k = 0; k < stride; ++k) {
        char *plane = planes + k * count;
        for (qint64 i = 0; i < count; ++i)
            plane[i] = bytes[i * stride + k];
    }
}

void fromPlanes(const char *planes, qint64 size, int stride, char *bytes)
{
    const qint64 count = size / stride;
    for (int k = 0; k < stride; ++k) {
        const char *plane = planes + k * count;
        for (qint64 i = 0; i < count; ++i)
            bytes[i * stride + k] = plane[i];
    }
}

} // namespace

QByteArray PackedImage::compressBytes(const char *bytes, qint64 size, int stride)
{
    const size_t bound = ZSTD_compressBound(size_t(size));
    // The worst-case output has to fit the int size of a QByteArray. Empty input is refused too,
    // so a null result means "not compressed" to callers.
    if (size <= 0 || bound > size_t(std::numeric_limits<int>::max()))
        return QByteArray();
    QByteArray planes;
    // Bytes that do not divide into whole units are compressed in their given order.
    if (stride > 1 && size % stride == 0) {
        planes.resize(int(size));
        toPlanes(bytes, size, stride, planes.data());
        bytes = planes.constData();
    }
    QByteArray out(int(bound), Qt::Uninitialized);
    const size_t written = ZSTD_compress(out.data(), bound, bytes, size_t(size), kCompressionLevel);
    // Output as large as the input saves nothing, so it is treated like a failure.
    if (ZSTD_isError(written) || qint64(written) >= size)
        return QByteArray();
    out.resize(int(written));
    // Releases the rest of the worst-case buffer, which would otherwise stay allocated with the
    // result.
    out.squeeze();
    return out;
}

bool PackedImage::uncompressBytes(const QByteArray &compressed, char *bytes, qint64 size,
                                  int stride)
{
    // Must be the same test as in compressBytes(), since the data do not record whether they are
    // planar.
    const bool planar = stride > 1 && size % stride == 0;
    QByteArray planes;
    if (planar)
        planes.resize(int(size));
    char *target = planar ? planes.data() : bytes;
    const size_t read
        = ZSTD_decompress(target, size_t(size), compressed.constData(), size_t(compressed.size()));
    // A shorter result counts as failure as well; without planes, bytes may already be partly
    // written by then.
    if (ZSTD_isError(read) || qint64(read) != size)
        return false;
    if (planar)
        fromPlanes(planes.constData(), size, stride, bytes);
    return true;
}

int PackedImage::strideOf(const QImage &image)
{
    // 32-bit pixels give 4 planes; depths that are not whole bytes, such as 1 bit, give stride 1
    // and no planes.
    return image.depth() % 8 == 0 ? image.depth() / 8 : 1;
}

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
    const char *bytes = reinterpret_cast<const char *>(image.constBits());
    // Unpadded images are compressed straight from their own buffer. A 24-bit image 5 pixels wide
    // has 15 bytes in a line of 16, so its lines are copied together first.
    if (line != image.bytesPerLine()) {
        lines.resize(int(raw));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(lines.data() + y * line, image.constScanLine(y), size_t(line));
        bytes = lines.constData();
    }
    packed.compressed = compressBytes(bytes, raw, strideOf(image));
    if (packed.compressed.isNull())
        packed.kept = image;
    return packed;
}

QImage PackedImage::unpack() const
{
    if (isNull())
        return QImage();
    if (!kept.isNull())
        return kept;
    // The constructor gives a null image when the pixels cannot be allocated; callers get that
    // null image back.
    QImage image(size, format);
    if (image.isNull())
        return QImage();
    image.setColorTable(colourTable);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    image.setDevicePixelRatio(devicePixelRatio);
    const qint64 line = lineBytes(image);
    const qint64 raw = line * image.height();
    const int stride = strideOf(image);
    if (line == image.bytesPerLine()) {
        if (!uncompressBytes(compressed, reinterpret_cast<char *>(image.bits()), raw, stride))
            return QImage();
        return image;
    }
    QByteArray lines(int(raw), Qt::Uninitialized);
    if (!uncompressBytes(compressed, lines.data(), raw, stride))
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
    // Copies share their buffer and so give the same address, which lets shared data be
    // recognised.
    return kept.isNull() ? static_cast<const void *>(compressed.constData())
                         : static_cast<const void *>(kept.constBits());
}
