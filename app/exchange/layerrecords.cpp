#include "exchange/layerrecords.h"

#include "exchange/pixelpacking.h"

#include "videocontrolosd.h"

namespace LayerRecords {

void setImageFields(VideoControlOSD *record, const QImage &image)
{
    int completionWidth = 0;
    record->setPImageValue(new QImage(image));
    // The record's previous bytes take the new ones when it is their only holder.
    QByteArray packed = record->image();
    record->setImage(QByteArray());
    packPixelsInto(image, packed, &completionWidth);
    record->setImage(packed);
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

} // namespace LayerRecords
