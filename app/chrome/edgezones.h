#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Utils {

// The edge zones of a window frame that one point lies in.
struct EdgeZones {
    bool onEdges = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool topLeft = false;
    bool bottomLeft = false;
    bool topRight = false;
    bool bottomRight = false;

    void reset() { *this = EdgeZones(); }
};

// Zones of a global point against a frame rectangle. Both ends of every range count, and the
// far ends (x + width, y + height) lie one pixel outside, so each zone is edgeWidth + 1 deep.
EdgeZones hitTestEdges(const QPoint &globalPos, const QRect &frame, int edgeWidth);

// The frame rectangle after dragging the edges named by zones to globalPos. An edge whose move
// would make the rectangle narrower (or lower) than minimumSize stays where it was. Returns
// false, leaving frame alone, when the edges would cross.
bool resizeFrameRect(QRect &frame, const EdgeZones &zones, const QPoint &globalPos,
                     const QSize &minimumSize);

// The client geometry for a frame rectangle, keeping the margins that currently lie between
// the widget's frame and its geometry (none for a frameless window).
QRect clientRectForFrame(const QRect &frame, const QRect &currentFrame,
                         const QRect &currentGeometry);

} // namespace Utils
