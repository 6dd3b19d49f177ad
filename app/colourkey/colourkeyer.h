#pragma once

#include <QColor>
#include <QImage>

#include <functional>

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

// Whether keyImageInRangesInto takes images of format: the 32-bit RGB formats.
bool keysInOnePass(QImage::Format format);

// Called with each line of a keyed image (y and its first byte) as soon as it is written.
using KeyedRow = std::function<void(int y, const uchar *line)>;

// The keying of keyImageInRanges in one pass from one image into another: into takes from's
// pixels keyed (the same pixels and count as keying a copy of from in place) and from is only
// read. into must be a different buffer of from's size, format and line length, and the format
// one that keysInOnePass takes; otherwise nothing is written and the result is -1. After each
// line is written, row (when set) is called with it, so that a caller can pack the line while
// it is in the cache. An empty range or an invalid fill copies the lines unchanged.
qint64 keyImageInRangesInto(const QImage &from, QImage &into, const QColor &rangeMin,
                            const QColor &rangeMax, const QColor &fill,
                            const KeyedRow &row = KeyedRow(),
                            KeyingVectors vectors = KeyingVectors::Widest);
