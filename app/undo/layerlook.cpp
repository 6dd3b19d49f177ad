/*
 * Copies a layer item's pictures, position, counts and record fields into a value, writes them
 * back and compares two such values. QImage and QPixmap share their pixels implicitly, so taking a
 * look copies no pixel buffers.
 */
#include "undo/layerlook.h"

#include "canvas/osditem.h"
#include "undo/imageledger.h"

// The item must not be null; its record may be, and hasRecord remembers which.
LayerLook LayerLook::of(const OSDItem *item)
{
    LayerLook look;
    look.loaded = item->loadedImage();
    look.current = item->currentImage();
    look.cut = item->cutImage();
    look.pixmap = item->pixmap();
    look.cutEnabled = item->isCutEnabled();
    look.position = item->pos();
    look.keyedPixels = item->keyedPixels();
    look.keyedTotal = item->keyedTotal();
    look.cropKeyedPixels = item->cropKeyedPixels();
    look.cropKeyedTotal = item->cropKeyedTotal();
    look.hasRecord = item->osdRecord() != nullptr;
    if (look.hasRecord)
        look.record = RecordSnapshot::of(item->osdRecord());
    return look;
}

void LayerLook::applyTo(OSDItem *item) const
{
    item->restoreImages(loaded, current, cut);
    item->setPixmap(pixmap);
    item->setCutEnabled(cutEnabled);
    item->setPos(position);
    item->setKeyCount(keyedPixels, keyedTotal);
    item->setCropKeyCount(cropKeyedPixels, cropKeyedTotal);
    // The fields are written only if the item has a record now as well; no record is created or
    // removed here.
    if (hasRecord && item->osdRecord())
        record.applyTo(item->osdRecord());
}

bool LayerLook::sameAs(const LayerLook &other) const
{
    // Cache keys make this cheap however large the images are, but equal pixels in separately made
    // images count as different.
    return loaded.cacheKey() == other.loaded.cacheKey()
        && current.cacheKey() == other.current.cacheKey() && cut.cacheKey() == other.cut.cacheKey()
        && pixmap.cacheKey() == other.pixmap.cacheKey() && cutEnabled == other.cutEnabled
        && position == other.position && keyedPixels == other.keyedPixels
        && keyedTotal == other.keyedTotal && cropKeyedPixels == other.cropKeyedPixels
        && cropKeyedTotal == other.cropKeyedTotal && hasRecord == other.hasRecord
        && (!hasRecord || record.sameAs(other.record));
}

void LayerLook::addTo(ImageLedger &ledger) const
{
    ledger.add(loaded);
    ledger.add(current);
    ledger.add(cut);
    ledger.add(pixmap);
    if (hasRecord)
        record.addTo(ledger);
}
