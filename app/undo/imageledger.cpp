/*
 * Sums buffer sizes into two totals and counts a shared buffer once. Scenes, items and records are
 * taken apart into single buffers, and each is looked up with knows() before its identity is
 * stored. Array identities are bare addresses, so the buffers must stay alive while the ledger is
 * in use: a freed address taken by another buffer would pass for one already counted.
 */
#include "undo/imageledger.h"

#include "canvas/osditem.h"
#include "undo/packedimage.h"

#include "videocontrolosd.h"

#include <QByteArray>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>

ImageLedger::ImageLedger(const ImageLedger *known)
    : known(known)
{
}

bool ImageLedger::knows(qint64 imageKey) const
{
    // The known ledger is asked anew at each lookup and is not owned, so it must outlive this one.
    return imageKeys.contains(imageKey) || (known && known->knows(imageKey));
}

bool ImageLedger::knows(const void *data) const
{
    return arrays.contains(data) || (known && known->knows(data));
}

void ImageLedger::add(const QImage &image)
{
    if (image.isNull() || knows(image.cacheKey()))
        return;
    imageKeys.insert(image.cacheKey());
    bytes += image.sizeInBytes();
    unpackedBytes += image.sizeInBytes();
}

void ImageLedger::add(const QPixmap &pixmap)
{
    // A raster pixmap made from an image shares its pixels; its image tells which buffer.
    if (!pixmap.isNull())
        add(pixmap.toImage());
}

void ImageLedger::add(const QByteArray &bytesToAdd)
{
    if (bytesToAdd.isEmpty() || knows(bytesToAdd.constData()))
        return;
    arrays.insert(bytesToAdd.constData());
    bytes += bytesToAdd.size();
    unpackedBytes += bytesToAdd.size();
}

void ImageLedger::addPacked(const QByteArray &packed, qint64 unpackedSize)
{
    if (packed.isEmpty() || knows(packed.constData()))
        return;
    arrays.insert(packed.constData());
    // 1000 packed bytes that unpack to 4000 add 1000 here and 4000 to the unpacked sum.
    bytes += packed.size();
    unpackedBytes += unpackedSize;
}

void ImageLedger::add(const PackedImage &image)
{
    if (image.isNull())
        return;
    // Pixels held unpacked are counted under their cache key, so a QImage sharing them adds
    // nothing more.
    if (!image.unpackedImage().isNull()) {
        add(image.unpackedImage());
        return;
    }
    if (knows(image.identity()))
        return;
    arrays.insert(image.identity());
    bytes += image.packedBytes();
    unpackedBytes += image.decodedBytes();
}

void ImageLedger::addRecord(const VideoControlOSD *record)
{
    if (!record)
        return;
    add(record->image());
    if (const QImage *image = record->PImageValue())
        add(*image);
}

void ImageLedger::addItem(const OSDItem *item)
{
    if (!item)
        return;
    add(item->loadedImage());
    add(item->currentImage());
    add(item->cutImage());
    add(item->pixmap());
    addRecord(item->osdRecord());
}

void ImageLedger::addView(const QGraphicsView *view)
{
    if (!view || !view->scene())
        return;
    // Scene items of other types cast to null, which addItem() ignores.
    for (QGraphicsItem *graphicsItem : view->scene()->items())
        addItem(dynamic_cast<const OSDItem *>(graphicsItem));
}
