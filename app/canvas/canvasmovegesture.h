#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <functional>

class OSDItem;
class QGraphicsView;

// Moving a layer with the pointer on its canvas. A press on a canvas keys the colour under
// it, so a plain drag there never moves the layer. While Space is held with a canvas focused,
// or while the canvas's move switch is on (CanvasMoveToggle), the pointer is an open hand, and a
// drag with the left button (a closed hand) moves the view's layer so that the picture pixel
// grabbed stays under the pointer, in picture pixels at any zoom. Such a press reaches neither the
// layer nor the view: nothing is picked. Releasing the button ends the drag; so does releasing
// Space (the switch off), the canvas losing the keyboard or being hidden, in which case the rest of
// the press (its moves and release) does nothing.
class CanvasMoveGesture : public QObject {
    Q_OBJECT

public:
    // The layer a drag on the view moves, or null for none.
    using LayerOf = std::function<OSDItem *(QGraphicsView *view)>;
    // Places layer at start moved by offset (picture pixels) while the drag goes on; once
    // more with finished set when it ends, where it stands then.
    using Placer = std::function<void(QGraphicsView *view, OSDItem *layer, const QPointF &start,
                                      const QPoint &offset, bool finished)>;

    CanvasMoveGesture(LayerOf layerOf, Placer placer, QObject *parent);

    void watch(QGraphicsView *view);

    // A drag on the view moves its layer: Space is held there or its move switch is on.
    bool isMoving(QGraphicsView *view) const;
    bool isDragging() const { return !m_dragLayer.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool viewEvent(QGraphicsView *view, QEvent *event);
    bool viewportEvent(QGraphicsView *view, QEvent *event);
    void holdSpace(QGraphicsView *view);
    void releaseSpace();
    void startDrag(QGraphicsView *view, const QPoint &viewportPosition);
    void dragTo(const QPoint &viewportPosition);
    void finishDrag();
    // The pointer over the view: a closed hand while dragging, an open one while a drag would
    // move, else the view's own.
    void showCursor(QGraphicsView *view);

    LayerOf m_layerOf;
    Placer m_placer;
    QPointer<QGraphicsView> m_moveView;
    QPointer<QGraphicsView> m_dragView;
    QPointer<OSDItem> m_dragLayer;
    QPointF m_start;
    // The picture pixel (scene coordinates) grabbed, and the offset last placed.
    QPoint m_grab;
    QPoint m_offset;
    // The view of a press taken by the gesture: its moves and release are the gesture's too.
    QPointer<QGraphicsView> m_holdView;
};
