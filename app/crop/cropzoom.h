#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// How the crop dialog shows its picture: fitted to the area (a large picture scaled down,
// a small one enlarged by a whole factor up to 4x), at 100 % or at 200 %. The mapping
// between widget pixels and picture pixels is a plain computation; selections, fields and
// results always stay in picture pixels.
namespace CropZoom {

enum class Mode { Fit, Actual, Double };

// Largest whole factor a small picture is enlarged by when fitted.
constexpr int kMaxEnlargement = 4;

// Most pixels an enlarged copy of the picture may have on screen (4096 x 4096, 64 MiB); a
// picture that 200 % would take past it is shown at 100 %.
constexpr qint64 kMaxEnlargedPixels = qint64(4096) * 4096;

// The scale of a picture of the given size shown in area in that mode.
qreal scaleFor(Mode mode, const QSize &picture, const QSize &area);

// The size of the picture on screen at scale.
QSize shownSize(const QSize &picture, qreal scale);

// The widget rectangle that shows the picture rectangle (inclusive corners) at scale: from
// the left edge of its first pixel to the right edge of its last, at least one pixel.
QRect toWidget(const QRect &picture, qreal scale);

// A movement of d widget pixels as whole picture pixels, rounded to the nearest.
int toPictureDistance(int d, qreal scale);

// The movement in widget pixels that d picture pixels make on screen.
int toWidgetDistance(int d, qreal scale);

} // namespace CropZoom
