/*
 * Does the rectangle arithmetic for dragging a frame by its edges. A point is turned into zones,
 * the zones say which edges follow the pointer, and the resulting outer frame is converted to
 * client geometry. No state is kept here, so the caller can hold on to the zones of the press for
 * a whole drag.
 */
#include "chrome/edgezones.h"

namespace Utils {

EdgeZones hitTestEdges(const QPoint &globalPos, const QRect &frame, int edgeWidth)
{
    const int gx = globalPos.x();
    const int gy = globalPos.y();
    const int x = frame.x();
    const int y = frame.y();
    const int farX = x + frame.width();
    const int farY = y + frame.height();

    // For x 100, width 200 and edge width 5, left holds from 100 to 105 and right from 295 to 300.
    // In a narrow frame both can hold at once.
    EdgeZones zones;
    zones.left = gx >= x && gx <= x + edgeWidth;
    zones.right = gx >= farX - edgeWidth && gx <= farX;
    zones.top = gy >= y && gy <= y + edgeWidth;
    zones.bottom = gy >= farY - edgeWidth && gy <= farY;
    zones.topLeft = zones.top && zones.left;
    zones.bottomLeft = zones.bottom && zones.left;
    zones.topRight = zones.top && zones.right;
    zones.bottomRight = zones.bottom && zones.right;
    zones.onEdges = zones.left || zones.right || zones.top || zones.bottom;
    return zones;
}

bool resizeFrameRect(QRect &frame, const EdgeZones &zones, const QPoint &globalPos,
                     const QSize &minimumSize)
{
    const int oldLeft = frame.left();
    const int oldTop = frame.top();
    const int oldRight = frame.right();
    const int oldBottom = frame.bottom();
    int left = oldLeft;
    int top = oldTop;
    int right = oldRight;
    int bottom = oldBottom;

    // Corners first, then sides: the first zone that holds decides.
    if (zones.topLeft) {
        left = globalPos.x();
        top = globalPos.y();
    } else if (zones.bottomLeft) {
        left = globalPos.x();
        bottom = globalPos.y();
    } else if (zones.topRight) {
        right = globalPos.x();
        top = globalPos.y();
    } else if (zones.bottomRight) {
        right = globalPos.x();
        bottom = globalPos.y();
    } else if (zones.left) {
        left = globalPos.x();
    } else if (zones.right) {
        right = globalPos.x();
    } else if (zones.top) {
        top = globalPos.y();
    } else if (zones.bottom) {
        bottom = globalPos.y();
    }

    if (right < left || bottom < top)
        return false;

    // The edge that differs from its old place is the dragged one, and it goes back. With edges 0
    // and 199, a minimum of 100 and left dragged to 150, the width would be 50, so left returns to
    // 0. Height is checked separately, so a corner drag can stop in one direction and go on in the
    // other.
    if (right - left + 1 < minimumSize.width()) {
        if (left == oldLeft)
            right = oldRight;
        else
            left = oldLeft;
    }
    if (bottom - top + 1 < minimumSize.height()) {
        if (top == oldTop)
            bottom = oldBottom;
        else
            top = oldTop;
    }

    frame = QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}

// With the current frame's left at 100 and the client's at 108 the offset is 8, so a new frame
// left of 200 gives a client left of 208.
QRect clientRectForFrame(const QRect &frame, const QRect &currentFrame,
                         const QRect &currentGeometry)
{
    return frame.adjusted(currentGeometry.left() - currentFrame.left(),
                          currentGeometry.top() - currentFrame.top(),
                          currentGeometry.right() - currentFrame.right(),
                          currentGeometry.bottom() - currentFrame.bottom());
}

} // namespace Utils
