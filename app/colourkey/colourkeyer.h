#pragma once

#include <QColor>
#include <QImage>

// Colour keying of a layer image, in place: every pixel whose red, green and blue
// (alpha ignored, as QColor(image.pixel(x, y)) reads them) all lie inside the closed
// ranges from rangeMin's to rangeMax's components is replaced by fill, stored as
// QImage::setPixelColor stores it in the image's format (alpha and premultiplication
// included). The result equals that per-pixel definition for the 32-bit RGB formats,
// RGB888, BGR888, Grayscale8 and RGB16.
//
// Indexed and monochrome images cannot take an arbitrary colour (setPixelColor leaves
// them unchanged), so they are converted once to ARGB32 when their colour table has
// alpha and to RGB32 otherwise, then keyed; the pixels compared are the same colours.
// Any other format is converted the same way. An empty range (a low end above its high
// end) or an invalid fill colour changes nothing and converts nothing.
//
// Returns the number of pixels replaced (those inside the ranges, whatever colour they
// had), counted in the same pass.
//
// The 32-bit formats take the widest vectors the processor has (AVX2 or SSE2);
// KeyingVectors::Sse2 keeps to SSE2, as a processor without AVX2 runs, with the same result.
enum class KeyingVectors { Widest, Sse2 };
qint64 keyImageInRanges(QImage &image, const QColor &rangeMin, const QColor &rangeMax,
                        const QColor &fill, KeyingVectors vectors = KeyingVectors::Widest);
