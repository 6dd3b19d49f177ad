#pragma once

#include <QHash>
#include <QSet>

class OSDItem;
class PackedImage;
class QByteArray;
class QGraphicsView;
class QImage;
class QPixmap;
class VideoControlOSD;

// Adds up the bytes of distinct pixel buffers: images and pixmaps by their cache key, byte
// arrays and packed images by their data. Buffers that a known ledger holds already are not
// counted again. Beside the bytes kept, it adds up the bytes that these buffers stand for
// once unpacked: a packed image counts its compressed bytes in total() and its image's in
// unpackedTotal(); every other buffer counts the same in both.
class ImageLedger {
public:
    explicit ImageLedger(const ImageLedger *known = nullptr);

    void add(const QImage &image);
    void add(const QPixmap &pixmap);
    void add(const QByteArray &bytes);
    void add(const PackedImage &image);
    // Compressed bytes that unpack to unpackedSize bytes.
    void addPacked(const QByteArray &packed, qint64 unpackedSize);
    // Bytes kept nowhere that unpacking makes again (from buffers counted already).
    void addUnpacked(qint64 size) { unpackedBytes += size; }
    void addRecord(const VideoControlOSD *record);
    // The item's images, pixmap and record.
    void addItem(const OSDItem *item);
    // Every layer item in the view's scene.
    void addView(const QGraphicsView *view);

    qint64 total() const { return bytes; }
    qint64 unpackedTotal() const { return unpackedBytes; }

private:
    bool knows(qint64 imageKey) const;
    bool knows(const void *data) const;

    const ImageLedger *known;
    QSet<qint64> imageKeys;
    QSet<const void *> arrays;
    qint64 bytes = 0;
    qint64 unpackedBytes = 0;
};
