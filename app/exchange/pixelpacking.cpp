#include "exchange/pixelpacking.h"

#include "exchange/exchangelog.h"
#include "exchange/pixelbuffer.h"
#include "exchange/pixelrows.h"

#include <QPixelFormat>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

using PixelRows::kPackedBytesPerPixel;

namespace {

// The largest array a QByteArray can hold, with room for its header.
constexpr qint64 kMaxPackedBytes = std::numeric_limits<int>::max() - 64;
// Unpacking limits: an image of at most 1 GiB, whatever the caller asks for.
constexpr int kMaxUnpackSide = 32768;
constexpr qint64 kMaxUnpackPixels = qint64(1) << 28;

template<typename PackRow> void packRows(const QImage &image, uchar *dst, PackRow packRow)
{
    const int width = image.width();
    const qsizetype rowBytes = qsizetype(width) * kPackedBytesPerPixel;
    for (int y = 0; y < image.height(); ++y, dst += rowBytes)
        packRow(image.constScanLine(y), dst, width);
}

void packIndexed8(const QImage &image, uchar *dst)
{
    // pixel() gives 0 for an index past the end of the colour table.
    std::array<quint32, 256> table {};
    const QVector<QRgb> colours = image.colorTable();
    std::copy_n(colours.constBegin(), std::min<int>(colours.size(), 256), table.begin());
    packRows(image, dst, [&table](const uchar *src, uchar *row, int width) {
        PixelRows::packIndexed8(src, row, width, table.data());
    });
}

void packBgr888(const QImage &image, uchar *dst)
{
    // The memory layout is already the packed one.
    packRows(image, dst, [](const uchar *src, uchar *row, int width) {
        std::memcpy(row, src, size_t(width) * kPackedBytesPerPixel);
    });
}

void packAnyFormat(const QImage &image, uchar *dst)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        packRows(image, dst, PixelRows::packRgb32);
        return;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        packRows(image, dst, PixelRows::packRgba8888);
        return;
    case QImage::Format_RGB888:
        packRows(image, dst, PixelRows::packRgb888);
        return;
    case QImage::Format_BGR888:
        packBgr888(image, dst);
        return;
    case QImage::Format_Indexed8:
        packIndexed8(image, dst);
        return;
    case QImage::Format_Grayscale8:
        packRows(image, dst, PixelRows::packGrayscale8);
        return;
    case QImage::Format_RGB16:
        packRows(image, dst, PixelRows::packRgb16);
        return;
    default:
        break;
    }
    // pixel() of any other format gives the value of its conversion to ARGB32, or to
    // ARGB32_Premultiplied for a premultiplied format.
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    const QImage converted = image.convertToFormat(
        premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    packRows(converted, dst, PixelRows::packRgb32);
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
    const qint64 stride = qint64(completionWidth) * kPackedBytesPerPixel;
    const int stored = std::min(width, completionWidth);
    for (int y = 0; y < height; ++y) {
        uchar *line = image->scanLine(y);
        const qint64 offset = y * stride;
        const qint64 available = std::clamp<qint64>(size - offset, 0, stride);
        const int whole = int(std::min<qint64>(stored, available / kPackedBytesPerPixel));
        PixelRows::unpack(data + offset, line, whole);
        int x = whole;
        const int partial = int(available - qint64(whole) * kPackedBytesPerPixel);
        if (x < stored && partial > 0) {
            // The last pixel of the array, with its missing bytes read as 0.
            uchar pixel[kPackedBytesPerPixel] = {};
            std::memcpy(pixel, data + offset + qint64(x) * kPackedBytesPerPixel,
                        size_t(std::min(partial, kPackedBytesPerPixel)));
            PixelRows::unpack(pixel, line + 4 * x, 1);
            ++x;
        }
        PixelRows::fillOpaqueBlack(line + 4 * x, width - x);
    }
    return image;
}

} // namespace

int packedCompletionWidth(const QImage &image)
{
    if (image.isNull())
        return 0;
    const qint64 total = qint64(image.width()) * image.height() * kPackedBytesPerPixel;
    return total > kMaxPackedBytes ? 0 : image.width();
}

QByteArray packPixels(const QImage &image, int *completionWidth)
{
    QByteArray packed;
    packPixelsInto(image, packed, completionWidth);
    return packed;
}

void packPixelsInto(const QImage &image, QByteArray &packed, int *completionWidth)
{
    if (completionWidth)
        *completionWidth = 0;
    if (image.isNull()) {
        packed = QByteArray();
        return;
    }
    const qint64 total = qint64(image.width()) * image.height() * kPackedBytesPerPixel;
    if (total > kMaxPackedBytes) {
        qCWarning(lcExchange) << "packPixels: image too large to pack" << image.size();
        packed = QByteArray();
        return;
    }
    // Every byte is written below, so a reused buffer needs no clearing.
    if (packed.size() != total || !packed.isDetached())
        packed = newPixelBuffer(int(total));
    packAnyFormat(image, reinterpret_cast<uchar *>(packed.data()));
    if (completionWidth)
        *completionWidth = image.width();
}

namespace {

// Unpacks into format, RGBA8888 or RGB32; see unpackPixels.
QImage unpackInto(const QByteArray &bytes, int width, int height, int completionWidth,
                  QImage::Format format)
{
    if (bytes.isEmpty())
        return QImage();
    if (width < 1 || height < 1 || completionWidth < 0 || width > kMaxUnpackSide
        || height > kMaxUnpackSide || completionWidth > kMaxUnpackSide
        || qint64(width) * height > kMaxUnpackPixels) {
        qCWarning(lcExchange) << "unpackPixels: refused size" << width << height
                              << "completion width" << completionWidth;
        return QImage();
    }
    const qint64 stride = qint64(completionWidth) * kPackedBytesPerPixel;
    const qint64 needed = (height - 1) * stride + qint64(width) * kPackedBytesPerPixel;
    if (completionWidth < width || bytes.size() < needed) {
        std::unique_ptr<QImage> rows(unpackRowByRow(bytes, width, height, completionWidth));
        if (!rows)
            return QImage();
        return format == rows->format() ? *rows : rows->convertToFormat(format);
    }

    // Every row is there: the packed bytes are a BGR888 image whose line length is the
    // completion width, and Qt's converter turns it into the wanted format.
    const QImage packed(reinterpret_cast<const uchar *>(bytes.constData()), width, height,
                        int(stride), QImage::Format_BGR888);
    return packed.convertToFormat(format);
}

} // namespace

QImage *unpackPixels(const QByteArray &bytes, int width, int height, int completionWidth)
{
    QImage unpacked = unpackInto(bytes, width, height, completionWidth, QImage::Format_RGBA8888);
    if (unpacked.isNull())
        return nullptr;
    return new QImage(std::move(unpacked));
}

QImage unpackPixelsRgb32(const QByteArray &bytes, int width, int height, int completionWidth)
{
    return unpackInto(bytes, width, height, completionWidth, QImage::Format_RGB32);
}
