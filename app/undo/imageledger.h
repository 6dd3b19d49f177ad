#pragma once

#include <QHash>
#include <QSet>

class OSDItem;
class QByteArray;
class QGraphicsView;
class QImage;
class QPixmap;
class VideoControlOSD;

// Adds up the bytes of distinct pixel buffers: images and pixmaps by their cache key, byte
// arrays by their data. Buffers that a known ledger holds already are not counted again.
class ImageLedger {
public:
    explicit ImageLedger(const ImageLedger *known = nullptr);

    void add(const QImage &image);
    void add(const QPixmap &pixmap);
    void add(const QByteArray &bytes);
    void addRecord(const VideoControlOSD *record);
    // The item's images, pixmap and record.
    void addItem(const OSDItem *item);
    // Every layer item in the view's scene.
    void addView(const QGraphicsView *view);

    qint64 total() const { return bytes; }

private:
    bool knows(qint64 imageKey) const;
    bool knows(const void *data) const;

    const ImageLedger *known;
    QSet<qint64> imageKeys;
    QSet<const void *> arrays;
    qint64 bytes = 0;
};
