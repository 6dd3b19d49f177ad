#pragma once

#include <QPolygonF>

// The triangle of a scroll-bar arrow pointing in direction, inside a 16 x 16 cell.
inline QPolygonF arrowTriangle(Qt::ArrowType direction)
{
    switch (direction) {
    case Qt::UpArrow:
        return QPolygonF({ QPointF(8, 5), QPointF(12, 10.5), QPointF(4, 10.5) });
    case Qt::DownArrow:
        return QPolygonF({ QPointF(8, 11), QPointF(12, 5.5), QPointF(4, 5.5) });
    case Qt::LeftArrow:
        return QPolygonF({ QPointF(5, 8), QPointF(10.5, 4), QPointF(10.5, 12) });
    default:
        return QPolygonF({ QPointF(11, 8), QPointF(5.5, 4), QPointF(5.5, 12) });
    }
}
