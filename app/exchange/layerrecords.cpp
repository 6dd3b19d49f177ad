#include "exchange/layerrecords.h"

#include "exchange/pixelpacking.h"
#include "exchange/pixelrows.h"

#include "videocontrolosd.h"

#include <limits>
#include <utility>

namespace LayerRecords {

void setImageFields(VideoControlOSD *record, const QImage &image)
{
    record->setPImageValue(new QImage(image));
    // The packed bytes are made when they are read (packedBytes, export): a layer keeps only
    // its image between changes, not a second copy of its pixels.
    record->setImage(QByteArray());
    record->setCompletionImageWidth(packedCompletionWidth(image));
    // The length in 64 bits; one beyond what the record's int holds (no layer is that large,
    // and packing gives no bytes) is stored as 0, the length of the bytes it holds.
    const qint64 fileLength
        = qint64(image.width()) * image.height() * PixelRows::kPackedBytesPerPixel;
    record->setOSDFileLength(fileLength <= std::numeric_limits<int>::max() ? int(fileLength) : 0);
    record->setSize(image.size());
}

bool isPackPending(const VideoControlOSD *record)
{
    return record && record->image().isEmpty() && record->PImageValue()
        && record->completionImageWidth() > 0;
}

QByteArray packedBytes(const VideoControlOSD *record)
{
    if (!record)
        return QByteArray();
    if (!isPackPending(record))
        return record->image();
    return packPixels(*record->PImageValue(), nullptr);
}

qint64 packedLength(const VideoControlOSD *record)
{
    if (!isPackPending(record))
        return record ? record->image().size() : 0;
    const QImage *image = record->PImageValue();
    return qint64(image->width()) * image->height() * PixelRows::kPackedBytesPerPixel;
}

QList<VideoControlOSD *> packPending(const QList<VideoControlOSD *> &records)
{
    QList<VideoControlOSD *> packed;
    for (VideoControlOSD *record : records) {
        if (!isPackPending(record) || packed.contains(record))
            continue;
        record->setImage(packPixels(*record->PImageValue(), nullptr));
        packed << record;
    }
    return packed;
}

void dropPacked(const QList<VideoControlOSD *> &records)
{
    for (VideoControlOSD *record : records)
        record->setImage(QByteArray());
}

VideoControlOSD *newPictureRecord(const QImage &image, bool cutEnabled)
{
    auto *record = new VideoControlOSD;
    setImageFields(record, image);
    record->setIsEnableCutImage(cutEnabled);
    record->setIsCanEnableCut(cutEnabled);
    record->setIsAvailable(true);
    return record;
}

VideoControlOSD *newTextRecord(const QImage &image, const QSize &sentSize, const QColor &textColor,
                               bool cutEnabled)
{
    auto *record = new VideoControlOSD;
    setImageFields(record, image);
    record->setSize(sentSize);
    record->setIsEnableCutImage(false);
    record->setIsCanEnableCut(cutEnabled);
    record->setIsAvailable(true);
    record->setRed(255 - textColor.red());
    record->setGreen(255 - textColor.green());
    record->setBlue(255 - textColor.blue());
    return record;
}

VideoControlOSD *newCropRecord(const QImage &loadedImage, const QRect &cropRect, bool cutEnabled)
{
    auto *record = new VideoControlOSD;
    setImageFields(record, loadedImage);
    record->setIsEnableCutImage(cutEnabled);
    record->setIsCanEnableCut(cutEnabled);
    record->setIsAvailable(true);
    record->setCutImageSize(cropRect);
    return record;
}

void applyKeyedImage(VideoControlOSD *record, const QImage &image, const QColor &fillColor,
                     bool keyEnabled)
{
    setImageFields(record, image);
    record->setSelectColor(fillColor);
    record->setIsSelectColor(keyEnabled);
}

QImage cutImageOf(const QImage &image, const QRect &cropRect)
{
    // The corners in 64 bits: a rectangle read from a file may hold any int, where QRect's
    // own arithmetic (isNull, intersected) would overflow.
    qint64 left = cropRect.left();
    qint64 top = cropRect.top();
    qint64 right = cropRect.right();
    qint64 bottom = cropRect.bottom();
    // The whole picture is shared rather than copied: the pixels are the same.
    if (right == left - 1 && bottom == top - 1)
        return image;
    // A rectangle given right to left or bottom to top has its corners swapped, as QRect's
    // intersection takes it.
    if (right < left - 1)
        std::swap(left, right);
    if (bottom < top - 1)
        std::swap(top, bottom);
    left = qMax<qint64>(left, 0);
    top = qMax<qint64>(top, 0);
    right = qMin<qint64>(right, qint64(image.width()) - 1);
    bottom = qMin<qint64>(bottom, qint64(image.height()) - 1);
    if (left > right || top > bottom)
        return QImage();
    const QRect bounded { QPoint(int(left), int(top)), QPoint(int(right), int(bottom)) };
    return bounded == image.rect() ? image : image.copy(bounded);
}

QImage savedImage(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    int completionWidth = 0;
    const QByteArray packed = packPixels(image, &completionWidth);
    return unpackPixelsRgb32(packed, image.width(), image.height(), completionWidth);
}

} // namespace LayerRecords
