/*
 * Picks the scale for a zoom mode and converts sizes, rectangles and distances with it. The
 * functions keep no state, so a caller must pass the same scale to all of them for frame and
 * picture to match.
 */
#include "crop/cropzoom.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace CropZoom {

qreal scaleFor(Mode mode, const QSize &picture, const QSize &area)
{
    switch (mode) {
    case Mode::Actual:
        return 1.0;
    case Mode::Double:
        // Multiplied in 64 bits, as large sizes would overflow an int; the 4 stands for both sides
        // doubled.
        return qint64(picture.width()) * picture.height() * 4 > kMaxEnlargedPixels ? 1.0 : 2.0;
    case Mode::Fit:
        break;
    }
    if (picture.isEmpty() || area.isEmpty())
        return 1.0;
    if (picture.width() > area.width() || picture.height() > area.height())
        return std::min(qreal(area.width()) / picture.width(),
                        qreal(area.height()) / picture.height());
    // A 100 x 50 picture in a 350 x 400 area allows 3 and 8, so it is shown at 3.
    const int factor = std::min(
        { area.width() / picture.width(), area.height() / picture.height(), kMaxEnlargement });
    return qreal(std::max(factor, 1));
}

QSize shownSize(const QSize &picture, qreal scale)
{
    return QSize(std::max(1, int(std::floor(picture.width() * scale))),
                 std::max(1, int(std::floor(picture.height() * scale))));
}

QRect toWidget(const QRect &picture, qreal scale)
{
    if (scale == 1.0)
        return picture; // as it is, even empty or inverted
    const int left = int(std::floor(picture.left() * scale));
    const int top = int(std::floor(picture.top() * scale));
    // Ends just before the place where the next picture pixel starts, so neighbouring rectangles
    // neither overlap nor leave a gap.
    const int right = std::max(left, int(std::floor((picture.right() + 1) * scale)) - 1);
    const int bottom = std::max(top, int(std::floor((picture.bottom() + 1) * scale)) - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int toPictureDistance(int d, qreal scale)
{
    return scale > 0 ? qRound(d / scale) : d;
}

int toWidgetDistance(int d, qreal scale)
{
    return qRound(d * scale);
}

} // namespace CropZoom
