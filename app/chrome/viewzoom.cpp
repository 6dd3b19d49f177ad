/*
 * Zooms a graphics view by replacing its transform with a uniform scale. Setting, fitting and
 * wheel zooming all go through applyScale, which clamps the scale and signals a change; each then
 * scrolls to its own fixed point. The current scale is read back from the view, so no copy can
 * drift.
 */
#include "chrome/viewzoom.h"

#include <QGraphicsView>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

ViewZoom::ViewZoom(QGraphicsView *view)
    : QObject(view)
    , m_view(view)
{
    m_view->viewport()->installEventFilter(this);
}

qreal ViewZoom::scale() const
{
    return m_view->transform().m11();
}

qreal ViewZoom::clampScale(qreal scale)
{
    return qBound(kMinScale, scale, kMaxScale);
}

void ViewZoom::applyScale(qreal scale)
{
    const qreal target = clampScale(scale);
    // At a limit, such as 16 * 1.25 clamped to 16, nothing is set or emitted.
    if (qFuzzyCompare(target, this->scale()))
        return;
    m_view->setTransform(QTransform::fromScale(target, target));
    emit scaleChanged(target);
}

void ViewZoom::setScale(qreal scale)
{
    // Taken before the transform changes what lies at the centre.
    const QPointF centre = m_view->mapToScene(m_view->viewport()->rect().center());
    applyScale(scale);
    m_view->centerOn(centre);
}

void ViewZoom::zoomAt(qreal factor, const QPoint &viewportPosition)
{
    const QPointF anchor = m_view->mapToScene(viewportPosition);
    const QGraphicsView::ViewportAnchor keptAnchor = m_view->transformationAnchor();
    m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
    applyScale(scale() * factor);
    m_view->setTransformationAnchor(keptAnchor);
    // Scroll so that the anchor is back under the pointer.
    const QPoint drift = m_view->mapFromScene(anchor) - viewportPosition;
    // An anchor now at x = 130 under a pointer at 100 scrolls by 30.
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() + drift.x());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + drift.y());
}

void ViewZoom::fit(const QRectF &rect)
{
    // A zero width or height would divide by zero below.
    if (rect.isEmpty())
        return;
    const QSizeF room = m_view->viewport()->size();
    applyScale(qMin(room.width() / rect.width(), room.height() / rect.height()));
    m_view->centerOn(rect.center());
}

bool ViewZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            // A delta of 120 gives 1.25, -120 gives 0.8.
            if (delta != 0)
                zoomAt(qPow(kWheelFactor, delta / 120.0), wheel->position().toPoint());
            // Consumed even at zero delta, so Ctrl+wheel never scrolls the view.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
