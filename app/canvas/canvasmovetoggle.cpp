#include "canvas/canvasmovetoggle.h"

#include "canvas/canvaszoombutton.h"

#include <QEvent>

namespace {

// Room between the switch and the control beside it.
const int kSpacing = 4;

} // namespace

CanvasMoveToggle::CanvasMoveToggle(QWidget *view, QWidget *beside)
    : QToolButton(view)
    , m_beside(beside)
{
    // The keyboard stays with the canvas and the tab order with the panel.
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setStyleSheet(CanvasZoomButton::cornerStyle());
    setCursor(Qt::ArrowCursor);
    setText(tr("移动"));
    setToolTip(tr("拖动移动图层（或按住空格拖动）"));
    adjustSize();
    m_beside->installEventFilter(this);
    raise();
    place();
}

void CanvasMoveToggle::place()
{
    setFixedHeight(m_beside->height());
    move(m_beside->x() - width() - kSpacing, m_beside->y());
}

bool CanvasMoveToggle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_beside && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QToolButton::eventFilter(watched, event);
}
