#include "composition/snapguide.h"

#include <cmath>
#include <cstdlib>

namespace {

struct AxisSnap {
    bool found = false;
    int shift = 0; // added to the rectangle's position
    int line = 0;
};

// The smallest move (within threshold) that puts one of the moving lines on a target; on a
// tie the first target wins, so the frame comes before the other layers.
AxisSnap nearest(const int (&moving)[3], const QList<int> &targets, int threshold)
{
    AxisSnap best;
    for (const int target : targets) {
        for (const int line : moving) {
            const int shift = target - line;
            if (std::abs(shift) > threshold)
                continue;
            if (!best.found || std::abs(shift) < std::abs(best.shift)) {
                best.found = true;
                best.shift = shift;
                best.line = target;
            }
        }
    }
    return best;
}

} // namespace

int SnapGuide::thresholdAt(qreal scale, int screenPixels)
{
    if (!(scale > 0))
        return 0;
    return int(std::floor(screenPixels / scale));
}

SnapGuide::Result SnapGuide::snap(const QRect &moving) const
{
    QList<int> xs { 0, m_frame.width() / 2, m_frame.width() };
    QList<int> ys { 0, m_frame.height() / 2, m_frame.height() };
    for (const QRect &other : m_others) {
        // Edges as lines between pixels: x + width is the line after the last column.
        xs << other.x() << other.x() + other.width();
        ys << other.y() << other.y() + other.height();
    }
    const int x = moving.x();
    const int y = moving.y();
    const int movingX[3] = { x, x + moving.width() / 2, x + moving.width() };
    const int movingY[3] = { y, y + moving.height() / 2, y + moving.height() };
    const AxisSnap sx = nearest(movingX, xs, m_threshold);
    const AxisSnap sy = nearest(movingY, ys, m_threshold);

    Result result;
    result.position = QPoint(x + sx.shift, y + sy.shift);
    result.snappedX = sx.found;
    result.snappedY = sy.found;
    result.guideX = sx.line;
    result.guideY = sy.line;
    return result;
}
