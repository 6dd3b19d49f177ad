/*
 * Turns arrow-key presses on the watched views into a pixel offset and hands it, with the view, to
 * the mover callback. The filter sees a press before the view does, and the callback's answer
 * becomes the filter's own: true swallows the key, false leaves it to the view.
 */
#include "canvas/canvaskeynudge.h"

#include <QGraphicsView>
#include <QKeyEvent>

CanvasKeyNudge::CanvasKeyNudge(Mover mover, QObject *parent)
    : QObject(parent)
    , m_mover(std::move(mover))
{
}

void CanvasKeyNudge::watch(QGraphicsView *view)
{
    view->installEventFilter(this);
}

QPoint CanvasKeyNudge::offsetOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The arrows of the keypad carry KeypadModifier; any other modifier is another command.
    const Qt::KeyboardModifiers other = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (other != Qt::NoModifier)
        return {};
    const int step = (modifiers & Qt::ShiftModifier) ? kShiftStep : kStep;
    switch (key) {
    case Qt::Key_Left:
        return { -step, 0 };
    case Qt::Key_Right:
        return { step, 0 };
    case Qt::Key_Up:
        return { 0, -step };
    case Qt::Key_Down:
        return { 0, step };
    default:
        return {};
    }
}

bool CanvasKeyNudge::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *view = qobject_cast<QGraphicsView *>(watched);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const QPoint offset = offsetOfKey(keyEvent->key(), keyEvent->modifiers());
    // A null offset can stand for "no arrow" because both steps are nonzero. An empty
    // std::function would throw when called.
    if (!view || offset.isNull() || !m_mover)
        return false;
    return m_mover(view, offset);
}
