/*
 * Drags a layer with the left button while Space is held or the view's move switch is on. Keys
 * arrive at the view and mouse events at its viewport, so the filter sits on both and routes them
 * apart. A press records the layer, its start position and the grabbed scene pixel; moves pass the
 * placer the whole offset from that start, and the end passes the last offset again as finished.
 * The drag and the held press are tracked separately, so a drag that ends early still leaves the
 * rest of its press swallowed.
 */
#include "canvas/canvasmovegesture.h"

#include "canvas/layerview.h"
#include "canvas/osditem.h"

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtMath>

namespace {

// The scene pixel under a viewport position.
QPoint scenePixel(const QGraphicsView *view, const QPoint &viewportPosition)
{
    const QPointF at = view->mapToScene(viewportPosition);
    // Floor rather than truncation, so that pixels left of or above the origin count evenly: -0.5
    // lies in pixel -1, while truncation would put it in pixel 0 together with 0.5.
    return { qFloor(at.x()), qFloor(at.y()) };
}

bool isSpace(const QEvent *event)
{
    return static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Space;
}

} // namespace

CanvasMoveGesture::CanvasMoveGesture(LayerOf layerOf, Placer placer, QObject *parent)
    : QObject(parent)
    , m_layerOf(std::move(layerOf))
    , m_placer(std::move(placer))
{
}

void CanvasMoveGesture::watch(QGraphicsView *view)
{
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    if (auto *page = qobject_cast<LayerView *>(view)) {
        connect(page, &LayerView::moveSwitchToggled, this, [this, page](bool on) {
            // Space held on this page keeps its drag going after the switch is turned off.
            if (!on && page == m_dragView && page != m_moveView)
                finishDrag();
            showCursor(page);
        });
    }
}

bool CanvasMoveGesture::isMoving(QGraphicsView *view) const
{
    // Without the null test a null view would match an empty m_moveView.
    if (view && view == m_moveView)
        return true;
    const auto *page = qobject_cast<const LayerView *>(view);
    return page && page->isMoveSwitchOn();
}

bool CanvasMoveGesture::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *view = qobject_cast<QGraphicsView *>(watched))
        return viewEvent(view, event);
    if (auto *view = qobject_cast<QGraphicsView *>(watched->parent())) {
        // The view can have other child widgets; only mouse events of its viewport belong to the
        // gesture.
        if (view->viewport() == watched)
            return viewportEvent(view, event);
    }
    return false;
}

bool CanvasMoveGesture::viewEvent(QGraphicsView *view, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!isSpace(event))
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Space with Ctrl or Alt is another command.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Repeats of a held Space are swallowed as well, but only the first press starts the hold.
        if (!key->isAutoRepeat())
            holdSpace(view);
        return true;
    }
    case QEvent::KeyRelease:
        if (!isSpace(event) || static_cast<QKeyEvent *>(event)->isAutoRepeat()
            || view != m_moveView)
            return false;
        releaseSpace();
        return true;
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Space may be let go where the canvas does not hear it; a drag ends with the canvas
        // out of sight or out of the keyboard.
        if (view == m_dragView)
            finishDrag();
        // The drag has to be finished before this: with the move switch on, releaseSpace alone
        // would let it go on.
        if (view == m_moveView)
            releaseSpace();
        return false;
    default:
        return false;
    }
}

bool CanvasMoveGesture::viewportEvent(QGraphicsView *view, QEvent *event)
{
    const bool held = view == m_holdView;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Another button during the held press is part of it; a press with no other button
        // down means the held one's release went elsewhere.
        if (held && (mouse->buttons() & ~mouse->button()))
            return true;
        if (held) {
            finishDrag();
            m_holdView = nullptr;
        }
        if (mouse->button() != Qt::LeftButton || !isMoving(view))
            return false;
        // The press is claimed even if startDrag finds no layer, so its moves and release stay
        // away from the canvas too.
        m_holdView = view;
        startDrag(view, mouse->pos());
        return true;
    }
    case QEvent::MouseMove:
        if (!held)
            return false;
        if (view == m_dragView)
            dragTo(static_cast<QMouseEvent *>(event)->pos());
        return true;
    case QEvent::MouseButtonRelease: {
        if (!held)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // On a release, buttons() no longer holds the released button, so a left bit still set
        // means that another button came up and the drag goes on.
        if (mouse->buttons() & Qt::LeftButton)
            return true;
        // The release may lie beyond the last move, so its position is placed before the drag
        // finishes.
        if (view == m_dragView)
            dragTo(mouse->pos());
        finishDrag();
        m_holdView = nullptr;
        return true;
    }
    default:
        return false;
    }
}

void CanvasMoveGesture::holdSpace(QGraphicsView *view)
{
    if (m_moveView && m_moveView != view)
        releaseSpace();
    m_moveView = view;
    showCursor(view);
}

void CanvasMoveGesture::releaseSpace()
{
    QGraphicsView *view = m_moveView;
    // Cleared before isMoving is asked, which then answers for the move switch alone.
    m_moveView = nullptr;
    // With the move switch on, a drag goes on without Space.
    if (view == m_dragView && !isMoving(view))
        finishDrag();
    showCursor(view);
}

void CanvasMoveGesture::startDrag(QGraphicsView *view, const QPoint &viewportPosition)
{
    OSDItem *layer = m_layerOf ? m_layerOf(view) : nullptr;
    if (!layer)
        return;
    m_dragView = view;
    m_dragLayer = layer;
    m_start = layer->pos();
    m_grab = scenePixel(view, viewportPosition);
    m_offset = QPoint();
    showCursor(view);
}

void CanvasMoveGesture::dragTo(const QPoint &viewportPosition)
{
    if (!m_dragView || !m_dragLayer)
        return;
    // Measured from the grabbed pixel and not from the last move, so rounding never adds up.
    // Grabbed at x 10 and now over x 13, the offset is 3; back over 10 it is 0. Moves within one
    // scene pixel give the same offset and place nothing.
    const QPoint offset = scenePixel(m_dragView, viewportPosition) - m_grab;
    if (offset == m_offset)
        return;
    m_offset = offset;
    m_placer(m_dragView, m_dragLayer, m_start, m_offset, false);
}

void CanvasMoveGesture::finishDrag()
{
    // The members are emptied before the placer runs, so isDragging() is already false inside it
    // and a nested call finds nothing to finish. If the view or the layer was destroyed during the
    // drag, its pointer is null and the placer is not called.
    const QPointer<QGraphicsView> view = m_dragView;
    const QPointer<OSDItem> layer = m_dragLayer;
    m_dragView = nullptr;
    m_dragLayer = nullptr;
    if (view && layer)
        m_placer(view, layer, m_start, m_offset, true);
    showCursor(view);
}

void CanvasMoveGesture::showCursor(QGraphicsView *view)
{
    if (!view)
        return;
    // Tested first, because a view being dragged normally counts as moving too.
    if (view == m_dragView)
        view->viewport()->setCursor(Qt::ClosedHandCursor);
    else if (isMoving(view))
        view->viewport()->setCursor(Qt::OpenHandCursor);
    else
        view->viewport()->unsetCursor();
}
