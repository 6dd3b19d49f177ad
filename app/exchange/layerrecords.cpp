#include "exchange/layerrecords.h"

#include "exchange/pixelpacking.h"

#include "videocontrolosd.h"

#include <memory>

namespace LayerRecords {

void setImageFields(VideoControlOSD *record, const QImage &image)
{
    int completionWidth = 0;
    record->setPImageValue(new QImage(image));
    record->setImage(packPixels(image, &completionWidth));
    record->setCompletionImageWidth(completionWidth);
    record->setOSDFileLength(image.width() * image.height() * 3);
    record->setSize(image.size());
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
    if (cropRect.isNull())
        return image;
    const QRect bounded = cropRect.intersected(image.rect());
    return bounded.isEmpty() ? QImage() : image.copy(bounded);
}

QImage savedImage(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    int completionWidth = 0;
    const QByteArray packed = packPixels(image, &completionWidth);
    const std::unique_ptr<QImage> rebuilt(
        unpackPixels(packed, image.width(), image.height(), completionWidth));
    return rebuilt ? *rebuilt : QImage();
}

} // namespace LayerRecords
