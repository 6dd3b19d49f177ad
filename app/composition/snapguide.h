#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a dragged layer settles: its left, centre and right (top, centre and bottom) lines
// are drawn to the nearest of the frame's edges and centre lines and the other layers' edges
// when one lies within the threshold, each axis on its own. Everything is in picture pixels;
// the threshold comes from a distance on screen and the view's zoom, so that a snap feels the
// same at every zoom.
class SnapGuide {
public:
    // The distance on screen within which an edge snaps.
    static constexpr int kScreenPixels = 6;

    struct Result {
        QPoint position; // the moved rectangle's top-left after snapping
        bool snappedX = false;
        bool snappedY = false;
        int guideX = 0; // the vertical line it snapped to, when snappedX
        int guideY = 0; // the horizontal line, when snappedY
    };

    void setFrame(const QSize &frame) { m_frame = frame; }
    // The rectangles of the layers that are not moving.
    void setOthers(const QList<QRect> &others) { m_others = others; }
    // Picture pixels within which a line snaps: at least 0.
    void setThreshold(int pixels) { m_threshold = qMax(0, pixels); }
    int threshold() const { return m_threshold; }

    // The picture pixels that screenPixels cover at the view's scale (screen pixels per
    // picture pixel), rounded down: at 200 % six screen pixels are three picture pixels.
    static int thresholdAt(qreal scale, int screenPixels = kScreenPixels);

    // The rectangle moved to its nearest snap; unchanged on an axis with nothing near.
    Result snap(const QRect &moving) const;

private:
    QSize m_frame;
    QList<QRect> m_others;
    int m_threshold = kScreenPixels;
};
