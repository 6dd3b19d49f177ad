#include "exchange/pixelpacking.h"

#include "exchange/exchangelog.h"

#include <QPixelFormat>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr int kBytesPerPixel = 3;
// The largest array a QByteArray can hold, with room for its header.
constexpr qint64 kMaxPackedBytes = std::numeric_limits<int>::max() - 64;
// Unpacking limits: an image of at most 1 GiB, whatever the caller asks for.
constexpr int kMaxUnpackSide = 32768;
constexpr qint64 kMaxUnpackPixels = qint64(1) << 28;

// Writes four pixel values (0xAARRGGBB) as twelve bytes B, G, R, B, G, R, ... in three
// 32-bit little-endian words.
inline void storeFour(uchar *dst, quint32 p0, quint32 p1, quint32 p2, quint32 p3)
{
    qToLittleEndian<quint32>((p0 & 0xffffff) | (p1 << 24), dst);
    qToLittleEndian<quint32>(((p1 >> 8) & 0xffff) | (p2 << 16), dst + 4);
    qToLittleEndian<quint32>(((p2 >> 16) & 0xff) | (p3 << 8), dst + 8);
}

inline void storeOne(uchar *dst, quint32 p)
{
    dst[0] = uchar(p);
    dst[1] = uchar(p >> 8);
    dst[2] = uchar(p >> 16);
}

// Packs one row; fetch(src, x) returns the value image.pixel(x, y) has for the row's pixel x.
template<typename Fetch> void packRow(const uchar *src, uchar *dst, int width, Fetch fetch)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, dst += 12)
        storeFour(dst, fetch(src, x), fetch(src, x + 1), fetch(src, x + 2), fetch(src, x + 3));
    for (; x < width; ++x, dst += kBytesPerPixel)
        storeOne(dst, fetch(src, x));
}

template<typename Fetch>
void packRows(const QImage &image, uchar *dst, Fetch fetch)
{
    const int width = image.width();
    const qsizetype rowBytes = qsizetype(width) * kBytesPerPixel;
    for (int y = 0; y < image.height(); ++y, dst += rowBytes)
        packRow(image.constScanLine(y), dst, width, fetch);
}

quint32 fetchRgb32(const uchar *src, int x)
{
    return reinterpret_cast<const quint32 *>(src)[x];
}

// RGBA8888 keeps the bytes R, G, B, A in memory; pixel() turns them into 0xAARRGGBB.
quint32 fetchRgba8888(const uchar *src, int x)
{
    const uchar *p = src + 4 * x;
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
}

quint32 fetchRgb888(const uchar *src, int x)
{
    const uchar *p = src + kBytesPerPixel * x;
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
}

quint32 fetchGrayscale8(const uchar *src, int x)
{
    return quint32(src[x]) * 0x010101u;
}

// The 5-6-5 expansion of qConvertRgb16To32: the top bits of each field repeat in its low bits.
quint32 fetchRgb16(const uchar *src, int x)
{
    const quint32 c = reinterpret_cast<const quint16 *>(src)[x];
    return ((c << 3) & 0xf8) | ((c >> 2) & 0x7) | ((c << 5) & 0xfc00) | ((c >> 1) & 0x300)
        | ((c << 8) & 0xf80000) | ((c << 3) & 0x70000);
}

void packIndexed8(const QImage &image, uchar *dst)
{
    // pixel() gives 0 for an index past the end of the colour table.
    std::array<quint32, 256> table {};
    const QVector<QRgb> colours = image.colorTable();
    std::copy_n(colours.constBegin(), std::min<int>(colours.size(), 256), table.begin());
    packRows(image, dst, [&table](const uchar *src, int x) { return table[src[x]]; });
}

void packBgr888(const QImage &image, uchar *dst)
{
    // The memory layout is already the packed one.
    const qsizetype rowBytes = qsizetype(image.width()) * kBytesPerPixel;
    for (int y = 0; y < image.height(); ++y, dst += rowBytes)
        std::memcpy(dst, image.constScanLine(y), size_t(rowBytes));
}

void packAnyFormat(const QImage &image, uchar *dst)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        packRows(image, dst, fetchRgb32);
        return;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        packRows(image, dst, fetchRgba8888);
        return;
    case QImage::Format_RGB888:
        packRows(image, dst, fetchRgb888);
        return;
    case QImage::Format_BGR888:
        packBgr888(image, dst);
        return;
    case QImage::Format_Indexed8:
        packIndexed8(image, dst);
        return;
    case QImage::Format_Grayscale8:
        packRows(image, dst, fetchGrayscale8);
        return;
    case QImage::Format_RGB16:
        packRows(image, dst, fetchRgb16);
        return;
    default:
        break;
    }
    // pixel() of any other format gives the value of its conversion to ARGB32, or to
    // ARGB32_Premultiplied for a premultiplied format.
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    const QImage converted = image.convertToFormat(
        premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    packRows(converted, dst, fetchRgb32);
}

// One row of packed pixels to RGBA8888 (bytes R, G, B, 255).
void unpackRow(const uchar *src, uchar *dst, int count)
{
    for (int i = 0; i < count; ++i, src += kBytesPerPixel, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = 0xff;
    }
}

void fillOpaqueBlack(uchar *dst, int count)
{
    for (int i = 0; i < count; ++i, dst += 4) {
        dst[0] = dst[1] = dst[2] = 0;
        dst[3] = 0xff;
    }
}

// The general case: rows that end early, a short array, or a completion width below the width.
QImage *unpackRowByRow(const QByteArray &bytes, int width, int height, int completionWidth)
{
    auto *image = new QImage(width, height, QImage::Format_RGBA8888);
    if (image->isNull()) {
        delete image;
        return nullptr;
    }
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    const qint64 stride = qint64(completionWidth) * kBytesPerPixel;
    const int stored = std::min(width, completionWidth);
    for (int y = 0; y < height; ++y) {
        uchar *line = image->scanLine(y);
        const qint64 offset = y * stride;
        const qint64 available = std::clamp<qint64>(size - offset, 0, stride);
        const int whole = int(std::min<qint64>(stored, available / kBytesPerPixel));
        unpackRow(data + offset, line, whole);
        int x = whole;
        if (x < stored && available % kBytesPerPixel) {
            // The last pixel of the array, with its missing bytes read as 0.
            uchar pixel[kBytesPerPixel] = {};
            std::memcpy(pixel, data + offset + qint64(x) * kBytesPerPixel,
                        size_t(available % kBytesPerPixel));
            unpackRow(pixel, line + 4 * x, 1);
            ++x;
        }
        fillOpaqueBlack(line + 4 * x, width - x);
    }
    return image;
}

} // namespace

QByteArray packPixels(const QImage &image, int *completionWidth)
{
    if (completionWidth)
        *completionWidth = 0;
    if (image.isNull())
        return {};
    const qint64 total = qint64(image.width()) * image.height() * kBytesPerPixel;
    if (total > kMaxPackedBytes) {
        qCWarning(lcExchange) << "packPixels: image too large to pack" << image.size();
        return {};
    }
    QByteArray packed(int(total), Qt::Uninitialized);
    packAnyFormat(image, reinterpret_cast<uchar *>(packed.data()));
    if (completionWidth)
        *completionWidth = image.width();
    return packed;
}

QImage *unpackPixels(const QByteArray &bytes, int width, int height, int completionWidth)
{
    if (bytes.isEmpty())
        return nullptr;
    if (width < 1 || height < 1 || completionWidth < 0 || width > kMaxUnpackSide
        || height > kMaxUnpackSide || completionWidth > kMaxUnpackSide
        || qint64(width) * height > kMaxUnpackPixels) {
        qCWarning(lcExchange) << "unpackPixels: refused size" << width << height
                              << "completion width" << completionWidth;
        return nullptr;
    }
    const qint64 stride = qint64(completionWidth) * kBytesPerPixel;
    const qint64 needed = (height - 1) * stride + qint64(width) * kBytesPerPixel;
    if (completionWidth < width || bytes.size() < needed)
        return unpackRowByRow(bytes, width, height, completionWidth);

    // Every row is there: the packed bytes are a BGR888 image whose line length is the
    // completion width, and Qt's converter turns it into RGBA8888.
    const QImage packed(reinterpret_cast<const uchar *>(bytes.constData()), width, height,
                        int(stride), QImage::Format_BGR888);
    QImage unpacked = packed.convertToFormat(QImage::Format_RGBA8888);
    if (unpacked.isNull())
        return nullptr;
    return new QImage(std::move(unpacked));
}
