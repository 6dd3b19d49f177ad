#include "exchange/layerrecords.h"

#include "exchange/pixelpacking.h"
#include "exchange/pixelrows.h"

#include "videocontrolosd.h"

#include <limits>
#include <utility>

namespace LayerRecords {

namespace {

// The image fields of image, whose packed bytes are packed.
void setPackedImageFields(VideoControlOSD *record, const QImage &image, const QByteArray &packed,
                          int completionWidth)
{
    record->setPImageValue(new QImage(image));
    record->setImage(packed);
    record->setCompletionImageWidth(completionWidth);
    // The length in 64 bits; one beyond what the record's int holds (no layer is that large,
    // and packing gave no bytes) is stored as 0, the length of the bytes it holds.
    const qint64 fileLength
        = qint64(image.width()) * image.height() * PixelRows::kPackedBytesPerPixel;
    record->setOSDFileLength(fileLength <= std::numeric_limits<int>::max() ? int(fileLength) : 0);
    record->setSize(image.size());
}

} // namespace

void setImageFields(VideoControlOSD *record, const QImage &image)
{
    int completionWidth = 0;
    // The record's previous bytes take the new ones when it is their only holder.
    QByteArray packed = record->image();
    record->setImage(QByteArray());
    packPixelsInto(image, packed, &completionWidth);
    setPackedImageFields(record, image, packed, completionWidth);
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

void applyKeyedImage(VideoControlOSD *record, const QImage &image, const QByteArray &packed,
                     int completionWidth, const QColor &fillColor, bool keyEnabled)
{
    setPackedImageFields(record, image, packed, completionWidth);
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
