#include "composition/compositionview.h"

#include "chrome/viewzoom.h"
#include "composition/compositionhost.h"
#include "composition/compositionscene.h"
#include "composition/snapguide.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

CompositionView::CompositionView(CompositionScene *scene, CompositionHost *host, QWidget *parent)
    : QGraphicsView(scene, parent)
    , m_scene(scene)
    , m_host(host)
    , m_zoom(new ViewZoom(this))
{
    setObjectName(QStringLiteral("compositionView"));
    // Only what a move uncovers and covers is painted again; nothing is smoothed or
    // antialiased, so that pixels on screen are the picture's at 100 %.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState
                         | QGraphicsView::DontAdjustForAntialiasing);
    setRenderHints(QPainter::RenderHints());
    setDragMode(QGraphicsView::NoDrag);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // No brush of its own: the scene draws the backdrop and the frame's background.
    setStyleSheet(QStringLiteral("QGraphicsView{border:0px;}"));
}

void CompositionView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects and drags; the scene's own selection by a click stays
    // out, so that the view's selection is always the current tab's.
    event->accept();
    if (event->button() != Qt::LeftButton || m_dragIndex >= 0)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPointF at = mapToScene(event->pos());
    const int index = m_scene->layerAt(at);
    if (index < 0)
        return;
    m_scene->setSelectedLayer(index);
    m_host->selectLayer(index);
    m_dragIndex = index;
    m_moved = false;
    m_pressScene = at;
    m_startPosition = m_scene->layerRect(index).topLeft();
}

void CompositionView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragIndex < 0 || !(event->buttons() & Qt::LeftButton)) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    dragTo(event->pos(), event->modifiers());
}

void CompositionView::dragTo(const QPoint &viewportPosition, Qt::KeyboardModifiers modifiers)
{
    const QPointF delta = mapToScene(viewportPosition) - m_pressScene;
    QPoint target
        = m_startPosition + QPoint(int(std::lround(delta.x())), int(std::lround(delta.y())));
    const QRect rect = m_scene->layerRect(m_dragIndex);
    SnapGuide::Result snapped;
    if (!(modifiers & Qt::AltModifier)) {
        SnapGuide guide;
        guide.setFrame(m_scene->frameRect().size());
        guide.setOthers(m_scene->otherRects(m_dragIndex));
        guide.setThreshold(SnapGuide::thresholdAt(m_zoom->scale()));
        snapped = guide.snap(QRect(target, rect.size()));
        target = snapped.position;
    }
    if (target == rect.topLeft()) {
        m_scene->setGuides(snapped.snappedX, snapped.guideX, snapped.snappedY, snapped.guideY);
        return;
    }
    if (!m_moved) {
        m_moved = true;
        m_scene->beginDrag(m_dragIndex);
        m_host->beginLayerMove(m_dragIndex);
    }
    const QPoint placed = m_host->moveLayer(m_dragIndex, target);
    m_scene->moveLayer(m_dragIndex, placed);
    // A line shows only where the layer really stands on it (the window's range may have
    // held it back).
    m_scene->setGuides(snapped.snappedX && placed.x() == target.x(), snapped.guideX,
                       snapped.snappedY && placed.y() == target.y(), snapped.guideY);
}

void CompositionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragIndex < 0 || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    endDrag();
}

void CompositionView::endDrag()
{
    const int index = m_dragIndex;
    m_dragIndex = -1;
    m_scene->clearGuides();
    if (m_moved) {
        m_scene->endDrag();
        m_host->endLayerMove(index);
    }
    m_moved = false;
    emit dragEnded();
}

void CompositionView::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint offset;
    switch (event->key()) {
    case Qt::Key_Left:
        offset = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        offset = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        offset = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        offset = QPoint(0, step);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
    const int index = m_scene->selectedLayer();
    if (index < 0 || m_dragIndex >= 0)
        return;
    m_host->nudgeLayerAt(index, offset);
}
