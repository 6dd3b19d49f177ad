#pragma once

// Picture files for the picture-loading tests: complete files written by Qt, the same cut
// short, and headers that announce sizes beyond a layer.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace PictureFixtures {

// Pixels that all differ, so that a shift or a mix-up shows.
inline QImage pattern(const QSize &size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 5 + seed) & 0xff, (y * 7 + seed) & 0xff, (x * y + seed) & 0xff);
    }
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// CRC-32 of PNG chunks (ISO 3309), bit by bit.
inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return bigEndian32(quint32(data.size())) + body + bigEndian32(crc32(body));
}

// A PNG of width x height grey pixels, of which only the header and a few bytes of data are
// there: about 70 bytes that announce any size.
inline QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // Bit depth 8; colour type 0 (grey), compression, filter and interlace 0.
    const QByteArray header
        = bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\0\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray(8, '\0')) + pngChunk("IEND", QByteArray());
}

// A real BMP whose header then claims width x height (the pixel data stays that of a 2 x 2).
inline QByteArray bmpClaiming(qint32 width, qint32 height)
{
    QByteArray bytes = encoded(pattern(QSize(2, 2), 1), "BMP");
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = char(quint32(width) >> (8 * i));
        bytes[22 + i] = char(quint32(height) >> (8 * i));
    }
    return bytes;
}

} // namespace PictureFixtures
