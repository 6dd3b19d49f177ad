/*
 * Copies a layer record's fields into a value, writes them back into a record and compares two
 * such copies. Pixel data is shared rather than duplicated, which keeps taking a copy cheap and
 * lets the comparison work on buffer identity.
 */
#include "undo/recordsnapshot.h"

#include "undo/imageledger.h"

#include "videocontrolosd.h"

RecordSnapshot RecordSnapshot::of(const VideoControlOSD *record)
{
    RecordSnapshot fields;
    fields.location = record->location();
    fields.size = record->size();
    fields.image = record->image();
    fields.hasPImage = record->PImageValue() != nullptr;
    // The pointer may be null, so a flag keeps "no image" apart from an image that is itself null.
    if (fields.hasPImage)
        fields.pImage = *record->PImageValue();
    fields.completionImageWidth = record->completionImageWidth();
    fields.osdFileLength = record->OSDFileLength();
    fields.isAvailable = record->IsAvailable();
    fields.isCanEnableCut = record->IsCanEnableCut();
    fields.isEnableCutImage = record->IsEnableCutImage();
    fields.cutImageSize = record->CutImageSize();
    fields.red = record->red();
    fields.green = record->green();
    fields.blue = record->blue();
    fields.selectColor = record->selectColor();
    fields.isSelectColor = record->IsSelectColor();
    return fields;
}

void RecordSnapshot::applyTo(VideoControlOSD *record) const
{
    record->setLocation(location);
    record->setSize(size);
    record->setImage(image);
    // A fresh QImage is made on each call, so the record never points into the snapshot and the
    // snapshot can be applied again.
    record->setPImageValue(hasPImage ? new QImage(pImage) : nullptr);
    record->setCompletionImageWidth(completionImageWidth);
    record->setOSDFileLength(osdFileLength);
    record->setIsAvailable(isAvailable);
    record->setIsCanEnableCut(isCanEnableCut);
    record->setIsEnableCutImage(isEnableCutImage);
    record->setCutImageSize(cutImageSize);
    record->setRed(red);
    record->setGreen(green);
    record->setBlue(blue);
    record->setSelectColor(selectColor);
    record->setIsSelectColor(isSelectColor);
}

bool RecordSnapshot::sameAs(const RecordSnapshot &other) const
{
    // Pixels are not read: the byte array is compared by address and length, the image by cache
    // key. Equal pixels in separate buffers therefore count as different. Two snapshots without an
    // image both have key 0 and match.
    return location == other.location && size == other.size
        && image.constData() == other.image.constData() && image.size() == other.image.size()
        && hasPImage == other.hasPImage && pImage.cacheKey() == other.pImage.cacheKey()
        && completionImageWidth == other.completionImageWidth
        && osdFileLength == other.osdFileLength && isAvailable == other.isAvailable
        && isCanEnableCut == other.isCanEnableCut && isEnableCutImage == other.isEnableCutImage
        && cutImageSize == other.cutImageSize && red == other.red && green == other.green
        && blue == other.blue && selectColor == other.selectColor
        && isSelectColor == other.isSelectColor;
}

void RecordSnapshot::addTo(ImageLedger &ledger) const
{
    ledger.add(image);
    ledger.add(pImage);
}
