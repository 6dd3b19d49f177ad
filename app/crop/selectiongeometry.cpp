#include "crop/selectiongeometry.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace SelectionGeometry {

EdgeFlags hitEdges(const QPoint &pos, const QSize &frameSize)
{
    EdgeFlags edges;
    edges.left = std::abs(pos.x()) <= kEdgeTolerance;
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

bool fitsInside(const QRect &rect, const QSize &pictureSize)
{
    const QRect picture(QPoint(0, 0), QPoint(pictureSize.width() - 1, pictureSize.height() - 1));
    return picture.contains(rect);
}

QPoint movedPosition(const QPoint &pos, const QSize &frameSize, const QSize &pictureSize, int dx,
                     int dy)
{
    const int x = pos.x() + dx;
    const int y = pos.y() + dy;
    const int clampedX = x + frameSize.width() > pictureSize.width()
        ? pictureSize.width() - frameSize.width()
        : std::max(x, 0);
    const int clampedY = y + frameSize.height() > pictureSize.height()
        ? pictureSize.height() - frameSize.height()
        : std::max(y, 0);
    return QPoint(clampedX, clampedY);
}

} // namespace SelectionGeometry
