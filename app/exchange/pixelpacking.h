#pragma once

#include <QByteArray>
#include <QImage>

// Packed pixels: 3 bytes per pixel (blue, green, red; alpha dropped), rows from top to
// bottom, no row padding. A row holds the completion width's number of pixels.

// Packs image as image.pixel(x, y) would give it, row by row, and stores the image width
// in *completionWidth (when not null). A null image, or one whose packed size would not fit
// in a QByteArray, gives an empty array and completion width 0.
QByteArray packPixels(const QImage &image, int *completionWidth);

// The completion width packPixels gives for image, without packing it.
int packedCompletionWidth(const QImage &image);

// As packPixels, into packed: its buffer takes the pixels when packed is its only holder and
// already has the packed length (a layer packed again at the same size); otherwise packed
// gets a new array.
void packPixelsInto(const QImage &image, QByteArray &packed, int *completionWidth);

// Unpacks width x height pixels in QImage::Format_RGBA8888, alpha 255, reading rows of
// completionWidth pixels; bytes beyond the end of the array read as 0, and columns at or past
// the completion width are opaque black. Returns null for an empty array, for a width or
// height below 1, a negative completion width, or a size beyond the unpacking limits
// (32768 pixels per side, 2^28 pixels in all). The caller owns the image.
QImage *unpackPixels(const QByteArray &bytes, int width, int height, int completionWidth);

// The same pixels as unpackPixels, in QImage::Format_RGB32 (opaque 0xffRRGGBB words), the
// format a pixmap shares without converting; a null image where unpackPixels gives null.
QImage unpackPixelsRgb32(const QByteArray &bytes, int width, int height, int completionWidth);
