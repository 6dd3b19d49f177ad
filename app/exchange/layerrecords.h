#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class VideoControlOSD;

// The values a layer's record takes at each event that writes it. Each function
// returns a record made with new (the caller hands it on) or updates the given one.
namespace LayerRecords {

// Image fields from source image S: a heap copy, the completion width, the packed length
// (width x height x 3) and the size of S. The packed pixels are not stored: the record's
// bytes stay empty until they are read, and packedBytes gives them from the heap copy.
void setImageFields(VideoControlOSD *record, const QImage &image);

// Whether the record's packed pixels are still to be made from its heap image (its bytes
// are empty, it has a heap image and a completion width).
bool isPackPending(const VideoControlOSD *record);

// The record's packed pixels: its bytes, or for a pending record its heap image packed.
QByteArray packedBytes(const VideoControlOSD *record);

// The length of packedBytes(record), without packing.
qint64 packedLength(const VideoControlOSD *record);

// Stores the packed pixels in each pending record of records (each once), for a reader that
// takes the record's bytes (the project writer); returns the records it packed.
QList<VideoControlOSD *> packPending(const QList<VideoControlOSD *> &records);

// Empties the bytes of records that packPending filled, back to pending.
void dropPacked(const QList<VideoControlOSD *> &records);

// A picture just loaded: image fields, both crop flags from the item's switch, available.
VideoControlOSD *newPictureRecord(const QImage &image, bool cutEnabled);

// A text just rendered: image fields from the rendered image, the size the editor sent,
// the crop switch flag, available, and the background colour (255 minus each component
// of the text colour).
VideoControlOSD *newTextRecord(const QImage &image, const QSize &sentSize, const QColor &textColor,
                               bool cutEnabled);

// An accepted crop: a fresh record of the loaded picture with the crop rectangle.
VideoControlOSD *newCropRecord(const QImage &loadedImage, const QRect &cropRect, bool cutEnabled);

// After keying or a key reset: image fields, the fill colour and the key's check state.
void applyKeyedImage(VideoControlOSD *record, const QImage &image, const QColor &fillColor,
                     bool keyEnabled);

// The part of a picture inside a record's crop rectangle, as an import rebuilds it: the whole
// picture (shared) for an unset rectangle, else the rectangle bounded by the picture (so that
// a rectangle read from a file cannot make a huge allocation).
QImage cutImageOf(const QImage &image, const QRect &cropRect);

// The image as a record keeps it and an import rebuilds it: opaque, with the colour bytes
// that packing keeps. An image without alpha is returned as it is.
QImage savedImage(const QImage &image);

} // namespace LayerRecords
