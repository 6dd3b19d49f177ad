/*
 * Hides the tip when the watched canvas or window reports a leave, deactivation, hiding or modal
 * blocking, and passes the event on.
 */
#include "colourkey/colourtipguard.h"

#include <QEvent>
#include <QWidget>

ColourTipGuard::ColourTipGuard(QWidget *tip, QWidget *canvas, QWidget *window)
    : QObject(tip)
    , m_tip(tip)
{
    if (canvas)
        canvas->installEventFilter(this);
    if (window)
        window->installEventFilter(this);
}

bool ColourTipGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::WindowBlocked:
        // The QPointer reads null once the tip is destroyed.
        if (m_tip)
            m_tip->hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
