#pragma once

#include "crop/cropaspect.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <Qt>

// Hit zones and geometry of the selection frame, as plain computations on the frame's
// size and its parent's (the picture's) size, so that they can be checked without widgets.
namespace SelectionGeometry {

// Distance in pixels within which the pointer counts as being on an edge.
constexpr int kEdgeTolerance = 4;

// The edges the pointer is near; none set means the inside of the frame.
struct EdgeFlags {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;

    bool horizontal() const { return left || right; }
    bool vertical() const { return top || bottom; }
    bool any() const { return horizontal() || vertical(); }
};

// The edges near pos, given in the frame's own coordinates, for a frame of the given size.
EdgeFlags hitEdges(const QPoint &pos, const QSize &frameSize);

// The cursor shown over a zone.
Qt::CursorShape cursorFor(const EdgeFlags &edges);

// The frame geometry after dragging the flagged edges by (dx, dy). A corner moves along its
// own diagonal only, by the smaller of |dx| and |dy|; movement across the diagonal is ignored.
QRect resizedRect(const QRect &geometry, const EdgeFlags &edges, int dx, int dy);

// The same drag with the ratio locked: an edge sets its side and the other side follows
// (the bottom or right edge moves); a corner takes the larger of its two movements and keeps
// the opposite corner in place.
QRect lockedResizedRect(const QRect &geometry, const EdgeFlags &edges, int dx, int dy,
                        const CropAspect::Ratio &ratio);

// Side of the eight grab squares: the width of an edge zone.
constexpr int kHandleSide = kEdgeTolerance + 1;

// The first handleRects entries, the corners.
constexpr int kCornerHandles = 4;

// The eight grab squares of a frame of the given size, in its own coordinates, each inside
// its zone: the four corners, then the middles of the top, right, bottom and left edges.
QVector<QRect> handleRects(const QSize &frameSize);

// Gap between the frame and its size read-out.
constexpr int kReadoutGap = 4;

// Where a read-out of the given size stands beside frame, inside area: below the frame,
// else above it, else inside its top-left corner; never past the area's sides.
QPoint readoutPosition(const QRect &frame, const QSize &readout, const QSize &area);

// True when rect lies inside the picture (corners (0, 0) and (width - 1, height - 1)).
bool fitsInside(const QRect &rect, const QSize &pictureSize);

// The frame position after moving the whole frame by (dx, dy), clamped so that the frame
// stays inside the picture (flush with the right or bottom border, or at 0).
QPoint movedPosition(const QPoint &pos, const QSize &frameSize, const QSize &pictureSize, int dx,
                     int dy);

} // namespace SelectionGeometry
