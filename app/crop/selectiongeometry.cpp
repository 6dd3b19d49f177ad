/*
 * Pure calculations for a selection frame: which edges the pointer touches, the cursor for them,
 * the rectangle a drag produces, and where handles and read-out go. The edge flags from hitEdges()
 * are what cursorFor() and both resize functions work on. Resizing enforces neither a minimum size
 * nor the picture's bounds; fitsInside() tests the bounds separately, while movedPosition() clamps
 * to them.
 */
#include "crop/selectiongeometry.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace SelectionGeometry {

EdgeFlags hitEdges(const QPoint &pos, const QSize &frameSize)
{
    EdgeFlags edges;
    edges.left = std::abs(pos.x()) <= kEdgeTolerance;
    // The last pixel is at width - 1, so a frame 100 wide has its right edge at 99. On a very
    // small frame opposite edges can both be hit.
    edges.right = std::abs(pos.x() - (frameSize.width() - 1)) <= kEdgeTolerance;
    edges.top = std::abs(pos.y()) <= kEdgeTolerance;
    edges.bottom = std::abs(pos.y() - (frameSize.height() - 1)) <= kEdgeTolerance;
    return edges;
}

Qt::CursorShape cursorFor(const EdgeFlags &edges)
{
    if (!edges.any())
        return Qt::SizeAllCursor;
    if (!edges.vertical())
        return Qt::SizeHorCursor;
    if (!edges.horizontal())
        return Qt::SizeVerCursor;
    // Both directions are involved from here on; top-left and bottom-right share the falling
    // diagonal.
    if ((edges.top && edges.left) || (edges.bottom && edges.right))
        return Qt::SizeFDiagCursor;
    return Qt::SizeBDiagCursor;
}

QRect resizedRect(const QRect &geometry, const EdgeFlags &edges, int dx, int dy)
{
    QRect r = geometry;
    if (edges.horizontal() && !edges.vertical()) {
        if (edges.left)
            r.setLeft(r.left() + dx);
        if (edges.right)
            r.setRight(r.right() + dx);
    } else if (edges.vertical() && !edges.horizontal()) {
        if (edges.bottom)
            r.setBottom(r.bottom() + dy);
        if (edges.top)
            r.setTop(r.top() + dy);
    } else if (edges.any()) {
        // A corner follows its own diagonal: top-left and bottom-right grow or shrink when
        // dx and dy have the same sign, top-right and bottom-left when they differ.
        const int m = std::min(std::abs(dx), std::abs(dy));
        const int sx = dx > 0 ? m : -m;
        const int sy = dy > 0 ? m : -m;
        // The sign tells whether dx and dy agree; 64 bits keep the product from overflowing. For
        // the bottom-right corner, (5, 3) grows both sides by 3, while (5, -3) or a zero step
        // changes nothing.
        const qint64 product = qint64(dx) * dy;
        if (edges.top && edges.left && product > 0) {
            r.setLeft(r.left() + sx);
            r.setTop(r.top() + sy);
        } else if (edges.top && edges.right && product < 0) {
            r.setRight(r.right() + sx);
            r.setTop(r.top() + sy);
        } else if (edges.bottom && edges.right && product > 0) {
            r.setRight(r.right() + sx);
            r.setBottom(r.bottom() + sy);
        } else if (edges.bottom && edges.left && product < 0) {
            r.setLeft(r.left() + sx);
            r.setBottom(r.bottom() + sy);
        }
    }
    return r;
}

QRect lockedResizedRect(const QRect &geometry, const EdgeFlags &edges, int dx, int dy,
                        const CropAspect::Ratio &ratio)
{
    if (ratio.isFree())
        return resizedRect(geometry, edges, dx, dy);
    // Moving the left or top edge in the negative direction enlarges the frame: width 100 with dx
    // = -10 on the left becomes 110.
    const int widthByX = geometry.width() + (edges.left ? -dx : dx);
    const int heightByY = geometry.height() + (edges.top ? -dy : dy);
    int width = geometry.width();
    int height = geometry.height();
    if (edges.horizontal() && !edges.vertical()) {
        width = widthByX;
        height = CropAspect::heightFor(width, ratio);
    } else if (edges.vertical() && !edges.horizontal()) {
        height = heightByY;
        width = CropAspect::widthFor(height, ratio);
    } else if (edges.any()) {
        const int widthByY = CropAspect::widthFor(heightByY, ratio);
        // The pointer direction asking for the larger width change wins, and a tie goes to x. At
        // 2:1, a 100 x 50 frame dragged by (10, 10) from the bottom right gets 110 from x and 120
        // from y, so it becomes 120 x 60.
        width = std::abs(widthByX - geometry.width()) >= std::abs(widthByY - geometry.width())
            ? widthByX
            : widthByY;
        height = CropAspect::heightFor(width, ratio);
    }
    QRect r = geometry;
    if (edges.left)
        r.setLeft(geometry.right() - width + 1);
    else
        r.setWidth(width);
    if (edges.top)
        r.setTop(geometry.bottom() - height + 1);
    else
        r.setHeight(height);
    return r;
}

QVector<QRect> handleRects(const QSize &frameSize)
{
    const int w = frameSize.width();
    const int h = frameSize.height();
    const int right = w - kHandleSide;
    const int bottom = h - kHandleSide;
    const int middleX = (w - kHandleSide) / 2;
    const int middleY = (h - kHandleSide) / 2;
    const QSize side(kHandleSide, kHandleSide);
    // Corners clockwise from the top left, then the middles of the top, right, bottom and left
    // sides.
    return { QRect(QPoint(0, 0), side),
             QRect(QPoint(right, 0), side),
             QRect(QPoint(right, bottom), side),
             QRect(QPoint(0, bottom), side),
             QRect(QPoint(middleX, 0), side),
             QRect(QPoint(right, middleY), side),
             QRect(QPoint(middleX, bottom), side),
             QRect(QPoint(0, middleY), side) };
}

QPoint readoutPosition(const QRect &frame, const QSize &readout, const QSize &area)
{
    // Below the frame by preference, above it if that overruns the area, and inside its top edge
    // if there is no room above either.
    int y = frame.bottom() + 1 + kReadoutGap;
    if (y + readout.height() > area.height()) {
        y = frame.top() - kReadoutGap - readout.height();
        if (y < 0)
            y = frame.top() + kReadoutGap;
    }
    // Aligned with the frame's left edge, shifted left to stay in the area; a box wider than the
    // area starts at 0.
    const int x = std::max(0, std::min(frame.left(), area.width() - readout.width()));
    return QPoint(x, std::max(0, y));
}

bool fitsInside(const QRect &rect, const QSize &pictureSize)
{
    // Inclusive corners again; a rectangle touching the picture's last pixel still fits.
    const QRect picture(QPoint(0, 0), QPoint(pictureSize.width() - 1, pictureSize.height() - 1));
    return picture.contains(rect);
}

QPoint movedPosition(const QPoint &pos, const QSize &frameSize, const QSize &pictureSize, int dx,
                     int dy)
{
    const int x = pos.x() + dx;
    const int y = pos.y() + dy;
    // Expects a frame no larger than the picture. In a picture 200 wide, a frame of 100 at x = 80
    // moved by 50 stops at 100, and moved by -100 stops at 0.
    const int clampedX = x + frameSize.width() > pictureSize.width()
        ? pictureSize.width() - frameSize.width()
        : std::max(x, 0);
    const int clampedY = y + frameSize.height() > pictureSize.height()
        ? pictureSize.height() - frameSize.height()
        : std::max(y, 0);
    return QPoint(clampedX, clampedY);
}

} // namespace SelectionGeometry
