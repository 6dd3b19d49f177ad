#include "undo/packedlayer.h"

#include "canvas/osditem.h"
#include "undo/imageledger.h"

#include "videocontrolosd.h"

#include <QPixmap>

namespace {

// The record's packed pixels: blue, green and red bytes.
const int kRecordStride = 3;

} // namespace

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
    if (VideoControlOSD *record = item->osdRecord()) {
        if (const QImage *image = record->PImageValue())
            packed.recordImage = packed.slotOf(*image, keys);
        const QByteArray bytes = record->image();
        packed.recordSize = bytes.size();
        packed.recordBytes
            = PackedImage::compressBytes(bytes.constData(), bytes.size(), kRecordStride);
        packed.recordCompressed = !packed.recordBytes.isNull();
        if (!packed.recordCompressed)
            packed.recordBytes = bytes;
        record->setImage(QByteArray());
        record->setPImageValue(nullptr);
    }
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
    if (VideoControlOSD *record = item->osdRecord()) {
        record->setPImageValue(recordImage < 0 ? nullptr : new QImage(at(recordImage)));
        if (!recordCompressed) {
            record->setImage(recordBytes);
            return;
        }
        QByteArray bytes(int(recordSize), Qt::Uninitialized);
        const bool read
            = PackedImage::uncompressBytes(recordBytes, bytes.data(), recordSize, kRecordStride);
        record->setImage(read ? bytes : QByteArray());
    }
}

void PackedLayer::addTo(ImageLedger &ledger) const
{
    for (const PackedImage &image : images)
        ledger.add(image);
    if (recordCompressed)
        ledger.addPacked(recordBytes, recordSize);
    else
        ledger.add(recordBytes);
}
