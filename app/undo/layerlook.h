#pragma once

#include "undo/recordsnapshot.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>

class ImageLedger;
class OSDItem;

// What a change in place can alter on a layer item: its three images, the canvas pixmap,
// the crop switch, its position, its keyed-pixel count and its record's fields. Pixel data are
// shared with the item, so a look costs memory only once the item has moved on to other pixels.
struct LayerLook {
    QImage loaded;
    QImage current;
    QImage cut;
    QPixmap pixmap;
    bool cutEnabled = false;
    QPointF position;
    // The last keying's count, which the panel shows for the layer.
    qint64 keyedPixels = -1;
    qint64 keyedTotal = 0;
    qint64 cropKeyedPixels = -1;
    qint64 cropKeyedTotal = 0;
    bool hasRecord = false;
    RecordSnapshot record;

    static LayerLook of(const OSDItem *item);
    void applyTo(OSDItem *item) const;
    bool sameAs(const LayerLook &other) const;
    void addTo(ImageLedger &ledger) const;
};
