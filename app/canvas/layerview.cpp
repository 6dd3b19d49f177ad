#include "canvas/layerview.h"

#include "canvas/canvasmovetoggle.h"
#include "canvas/canvaszoombutton.h"
#include "chrome/viewzoom.h"

#include <QScrollBar>

LayerView::LayerView(QWidget *parent)
    : QGraphicsView(parent)
    , m_zoom(new ViewZoom(this))
    , m_zoomButton(new CanvasZoomButton(this, m_zoom))
    , m_moveToggle(new CanvasMoveToggle(this, m_zoomButton))
{
}

bool LayerView::atOrigin() const
{
    return horizontalScrollBar()->value() == horizontalScrollBar()->minimum()
        && verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

void LayerView::scrollToOrigin()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void LayerView::hideEvent(QHideEvent *event)
{
    hasScroll = true;
    horizontalScroll = horizontalScrollBar()->value();
    verticalScroll = verticalScrollBar()->value();
    QGraphicsView::hideEvent(event);
}

void LayerView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // Back where the user left it; a view shown for the first time starts at the origin.
    if (hasScroll) {
        horizontalScrollBar()->setValue(horizontalScroll);
        verticalScrollBar()->setValue(verticalScroll);
    } else {
        scrollToOrigin();
    }
}

void LayerView::resizeEvent(QResizeEvent *event)
{
    // A canvas at its origin (a view not laid out yet among them) stays there; the base view
    // would keep its centre instead.
    const bool keepOrigin = atOrigin();
    QGraphicsView::resizeEvent(event);
    if (keepOrigin)
        scrollToOrigin();
}
