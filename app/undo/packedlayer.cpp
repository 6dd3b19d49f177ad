/*
 * Moves an item's pictures into compressed slots and later fills the item again. Each picture
 * field becomes an index into images, or -1 for none, so fields that shared an image share one
 * slot. The record's bytes are rebuilt from a slot if they repeat its colours, and are otherwise
 * compressed on their own. take() leaves the item without pictures, so restore() has to run before
 * it is shown again.
 */
#include "undo/packedlayer.h"

#include "canvas/osditem.h"
#include "undo/imageledger.h"

#include "videocontrolosd.h"

#include <QPixmap>

namespace {

// The record's packed pixels: blue, green and red bytes.
const int kRecordStride = 3;

// In these two formats each pixel is a plain QRgb, which the loops below rely on when they read
// scan lines directly.
bool packsAsBgr(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// True when the bytes are the image's blue, green and red bytes, pixel by pixel.
bool isBgrOf(const QByteArray &bytes, const QImage &image)
{
    // The size test comes first: it spares the pixel loop and keeps it from reading past the end
    // of bytes. Alpha is not compared, as the bytes have none.
    if (!packsAsBgr(image) || bytes.size() != qint64(image.width()) * image.height() * 3)
        return false;
    const auto *out = reinterpret_cast<const uchar *>(bytes.constData());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 3) {
            if (out[0] != qBlue(line[x]) || out[1] != qGreen(line[x]) || out[2] != qRed(line[x]))
                return false;
        }
    }
    return true;
}

// The image must be in a format that packsAsBgr() accepts; a 2 by 1 image gives 6 bytes, without
// line padding.
QByteArray bgrOf(const QImage &image)
{
    QByteArray bytes(int(qint64(image.width()) * image.height() * 3), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 3) {
            out[0] = uchar(qBlue(line[x]));
            out[1] = uchar(qGreen(line[x]));
            out[2] = uchar(qRed(line[x]));
        }
    }
    return bytes;
}

} // namespace

// originals and images grow together, so an index found in one is valid in the other. The cache
// key finds shared images without comparing pixels; equal pixels under different keys get separate
// slots.
int PackedLayer::slotOf(const QImage &image, QVector<QImage> &originals)
{
    if (image.isNull())
        return -1;
    for (int i = 0; i < originals.size(); ++i) {
        if (originals.at(i).cacheKey() == image.cacheKey())
            return i;
    }
    originals << image;
    images << PackedImage::pack(image);
    return images.size() - 1;
}

PackedLayer PackedLayer::take(OSDItem *item)
{
    PackedLayer packed;
    if (!item)
        return packed;
    packed.holds = true;
    QVector<QImage> originals;
    packed.current = packed.slotOf(item->currentImage(), originals);
    packed.loaded = packed.slotOf(item->loadedImage(), originals);
    packed.cut = packed.slotOf(item->cutImage(), originals);
    packed.pixmap
        = item->pixmap().isNull() ? -1 : packed.slotOf(item->pixmap().toImage(), originals);
    if (VideoControlOSD *record = item->osdRecord()) {
        // The image gets its slot before the record's pointer is cleared below, and before the
        // search, so the record's bytes can match it too.
        if (const QImage *image = record->PImageValue())
            packed.recordImage = packed.slotOf(*image, originals);
        const QByteArray bytes = record->image();
        packed.recordSize = bytes.size();
        // Packed pixels that repeat an image kept already are made again from it.
        for (int i = 0; i < originals.size() && packed.recordFrom < 0; ++i) {
            // Needs the uncompressed originals, which is why they are kept until take() returns.
            if (isBgrOf(bytes, originals.at(i)))
                packed.recordFrom = i;
        }
        if (packed.recordFrom >= 0) {
            record->setImage(QByteArray());
            record->setPImageValue(nullptr);
        }
    }
    // Skipped when a slot already supplies the bytes, since the record has been emptied in that
    // case.
    if (VideoControlOSD *record = packed.recordFrom >= 0 ? nullptr : item->osdRecord()) {
        const QByteArray bytes = record->image();
        packed.recordBytes
            = PackedImage::compressBytes(bytes.constData(), bytes.size(), kRecordStride);
        packed.recordCompressed = !packed.recordBytes.isNull();
        // Empty or incompressible bytes are held as they are; recordCompressed tells restore()
        // which form it has.
        if (!packed.recordCompressed)
            packed.recordBytes = bytes;
        record->setImage(QByteArray());
        record->setPImageValue(nullptr);
    }
    // Comes last, after every picture has its slot, because it drops the item's own references to
    // them.
    item->restoreImages(QImage(), QImage(), QImage());
    item->setPixmap(QPixmap());
    item->releaseKeyPreview();
    return packed;
}

void PackedLayer::restore(OSDItem *item) const
{
    // A default PackedLayer holds nothing and must not wipe an item that was never packed.
    if (!item || !holds)
        return;
    QVector<QImage> unpacked;
    unpacked.reserve(images.size());
    // Each slot is unpacked once, so fields with the same index share one pixel buffer again.
    for (const PackedImage &image : images)
        unpacked << image.unpack();
    const auto at = [&](int slot) { return slot < 0 ? QImage() : unpacked.at(slot); };
    item->restoreImages(at(loaded), at(current), at(cut));
    item->setPixmap(pixmap < 0 ? QPixmap() : QPixmap::fromImage(at(pixmap)));
    if (VideoControlOSD *record = item->osdRecord()) {
        record->setPImageValue(recordImage < 0 ? nullptr : new QImage(at(recordImage)));
        if (recordFrom >= 0) {
            // Unpacking gives back the same format and pixels, so the bytes equal those that
            // isBgrOf() matched.
            record->setImage(recordSize > 0 ? bgrOf(at(recordFrom)) : QByteArray());
            return;
        }
        if (!recordCompressed) {
            record->setImage(recordBytes);
            return;
        }
        QByteArray bytes(int(recordSize), Qt::Uninitialized);
        // Size and stride must be those given to compressBytes(). If the data do not yield
        // recordSize bytes, the record gets an empty array rather than uninitialised ones.
        const bool read
            = PackedImage::uncompressBytes(recordBytes, bytes.data(), recordSize, kRecordStride);
        record->setImage(read ? bytes : QByteArray());
    }
}

void PackedLayer::addTo(ImageLedger &ledger) const
{
    for (const PackedImage &image : images)
        ledger.add(image);
    // Bytes rebuilt from a slot have no buffer here, so only their unpacked size is reported.
    if (recordFrom >= 0)
        ledger.addUnpacked(recordSize);
    else if (recordCompressed)
        ledger.addPacked(recordBytes, recordSize);
    else
        ledger.add(recordBytes);
}
