#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

class VideoControlOSD;

// The values a layer's record takes at each event that writes it. Each function
// returns a record made with new (the caller hands it on) or updates the given one.
namespace LayerRecords {

// Image fields from source image S: a heap copy, the packed pixels, the completion
// width, the packed length (width x height x 3) and the size of S.
void setImageFields(VideoControlOSD *record, const QImage &image);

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
// The same with image's packed bytes already made (packPixels of image and its completion
// width), as a keying pass that packs each line as it writes it makes them.
void applyKeyedImage(VideoControlOSD *record, const QImage &image, const QByteArray &packed,
                     int completionWidth, const QColor &fillColor, bool keyEnabled);

// The part of a picture inside a record's crop rectangle, as an import rebuilds it: the whole
// picture (shared) for an unset rectangle, else the rectangle bounded by the picture (so that
// a rectangle read from a file cannot make a huge allocation).
QImage cutImageOf(const QImage &image, const QRect &cropRect);

// The image as a record keeps it and an import rebuilds it: opaque, with the colour bytes
// that packing keeps. An image without alpha is returned as it is.
QImage savedImage(const QImage &image);

} // namespace LayerRecords
