#include "canvas/layerview.h"

#include <QScrollBar>

LayerView::LayerView(QWidget *parent)
    : QGraphicsView(parent)
{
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
    // Back where the user left it; a view shown for the first time starts as it is.
    if (hasScroll) {
        horizontalScrollBar()->setValue(horizontalScroll);
        verticalScrollBar()->setValue(verticalScroll);
    }
}
