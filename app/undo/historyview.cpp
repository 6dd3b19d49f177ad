/*
 * Turns clicks and navigation keys into stepChosen requests and leaves the stack's index alone.
 * Mouse events are accepted without reaching QUndoView, whose selection handling would move the
 * stack at once. Row numbers serve as stack indexes because row 0 is the empty label, the state
 * before the first step.
 */
#include "undo/historyview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QUndoStack>

HistoryView::HistoryView(QUndoStack *stack, QWidget *parent)
    : QUndoView(stack, parent)
    , stack(stack)
{
    setEmptyLabel(tr("原始状态"));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void HistoryView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex row = indexAt(event->pos());
    if (event->button() == Qt::LeftButton && row.isValid())
        emit stepChosen(row.row());
    event->accept();
}

// Dragging over the rows selects nothing: only the click chooses.
void HistoryView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void HistoryView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void HistoryView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void HistoryView::keyPressEvent(QKeyEvent *event)
{
    const int current = stack->index();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current - 1;
        break;
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        // The count itself is a valid index: with 3 steps the rows run from 0 to 3.
        target = stack->count();
        break;
    default:
        // No other key moves the list's current row (and with it the stack).
        QWidget::keyPressEvent(event);
        return;
    }
    // At index 3 of 3, Down gives 4 and is dropped, while Up gives 2 and is emitted.
    if (target >= 0 && target <= stack->count() && target != current)
        emit stepChosen(target);
    event->accept();
}
