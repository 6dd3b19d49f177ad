#include "canvas/layerview.h"

#include "canvas/canvasmovetoggle.h"
#include "canvas/canvaszoombutton.h"
#include "chrome/viewzoom.h"

#include <QScrollBar>

LayerView::LayerView(QWidget *parent)
    : QGraphicsView(parent)
    , m_zoom(new ViewZoom(this))
{
}

CanvasZoomButton *LayerView::zoomButton()
{
    makeCornerButtons();
    return m_zoomButton;
}

CanvasMoveToggle *LayerView::moveToggle()
{
    makeCornerButtons();
    return m_moveToggle;
}

bool LayerView::isMoveSwitchOn() const
{
    return m_moveToggle && m_moveToggle->isChecked();
}

void LayerView::makeCornerButtons()
{
    if (m_zoomButton)
        return;
    m_zoomButton = new CanvasZoomButton(this, m_zoom);
    m_moveToggle = new CanvasMoveToggle(this, m_zoomButton);
    connect(m_moveToggle, &QToolButton::toggled, this, &LayerView::moveSwitchToggled);
    // Children made in a shown view stay hidden until shown themselves.
    if (isVisible()) {
        m_zoomButton->show();
        m_moveToggle->show();
    }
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
    makeCornerButtons();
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
