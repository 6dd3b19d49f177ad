#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// An image kept compressed (zstd of its scan lines) while only the undo history needs it:
// unpack() gives back the same size, format, colour table, resolution and every pixel.
class PackedImage {
public:
    PackedImage() = default;

    // A null image packs to a null PackedImage. An image that cannot be compressed is kept
    // as it is, so that nothing is lost.
    static PackedImage pack(const QImage &image);
    QImage unpack() const;

    bool isNull() const { return size.isEmpty(); }
    // The bytes this object keeps: the compressed lines (or the image kept as it is).
    qint64 packedBytes() const;
    // The bytes of the image that unpack() makes.
    qint64 decodedBytes() const { return decodedSize; }
    // Tells buffers apart when the history adds up what it keeps.
    const void *identity() const;
    const QImage &unpackedImage() const { return kept; }

    // zstd of size bytes made of stride-byte units, each byte of a unit in a plane of its
    // own; a null array when that is no smaller than the bytes.
    static QByteArray compressBytes(const char *bytes, qint64 size, int stride);
    // Undoes compressBytes() into size bytes; false for data that does not give them.
    static bool uncompressBytes(const QByteArray &compressed, char *bytes, qint64 size, int stride);

private:
    static int strideOf(const QImage &image);

    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    QVector<QRgb> colourTable;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    qreal devicePixelRatio = 1.0;
    qint64 decodedSize = 0;
    QByteArray compressed;
    QImage kept;
};
