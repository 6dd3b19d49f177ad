#pragma once

#include "undo/packedimage.h"

#include <QVector>

class ImageLedger;
class OSDItem;

// The pixels of a layer item that is out of its scene, kept compressed by the history: its
// loaded, working and cropped images, its pixmap and its record's packed pixels and image
// (buffers shared between them are packed once and shared again when put back).
class PackedLayer {
public:
    // Packs the item's images and frees them from the item.
    static PackedLayer take(OSDItem *item);
    // Gives the item its images and pixmap back exactly as they were taken; does nothing
    // when nothing was taken.
    void restore(OSDItem *item) const;
    void addTo(ImageLedger &ledger) const;

private:
    int slotOf(const QImage &image, QVector<QImage> &originals);

    QVector<PackedImage> images;
    int loaded = -1;
    int current = -1;
    int cut = -1;
    int pixmap = -1;
    int recordImage = -1;
    // The image whose blue, green and red bytes the record's packed pixels are, if any.
    int recordFrom = -1;
    // The record's packed pixels: zstd of them, or them as they are when that is no smaller.
    QByteArray recordBytes;
    qint64 recordSize = 0;
    bool recordCompressed = false;
    bool holds = false;
};
