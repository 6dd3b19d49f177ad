#include "undo/packedlayer.h"

#include "canvas/osditem.h"
#include "undo/imageledger.h"

#include <QPixmap>

int PackedLayer::slotOf(const QImage &image, QVector<qint64> &keys)
{
    if (image.isNull())
        return -1;
    const int known = keys.indexOf(image.cacheKey());
    if (known >= 0)
        return known;
    keys << image.cacheKey();
    images << PackedImage::pack(image);
    return images.size() - 1;
}

PackedLayer PackedLayer::take(OSDItem *item)
{
    PackedLayer packed;
    if (!item)
        return packed;
    packed.holds = true;
    QVector<qint64> keys;
    packed.loaded = packed.slotOf(item->loadedImage(), keys);
    packed.current = packed.slotOf(item->currentImage(), keys);
    packed.cut = packed.slotOf(item->cutImage(), keys);
    packed.pixmap = item->pixmap().isNull() ? -1 : packed.slotOf(item->pixmap().toImage(), keys);
    item->restoreImages(QImage(), QImage(), QImage());
    item->setPixmap(QPixmap());
    item->releaseKeyPreview();
    return packed;
}

void PackedLayer::restore(OSDItem *item) const
{
    if (!item || !holds)
        return;
    QVector<QImage> unpacked;
    unpacked.reserve(images.size());
    for (const PackedImage &image : images)
        unpacked << image.unpack();
    const auto at = [&](int slot) { return slot < 0 ? QImage() : unpacked.at(slot); };
    item->restoreImages(at(loaded), at(current), at(cut));
    item->setPixmap(pixmap < 0 ? QPixmap() : QPixmap::fromImage(at(pixmap)));
}

void PackedLayer::addTo(ImageLedger &ledger) const
{
    for (const PackedImage &image : images)
        ledger.add(image);
}
