#pragma once

#include <QUndoView>

class QUndoStack;

// The list of the history's steps, the current one selected. A click on a row (or the arrow,
// Home and End keys) asks for that step instead of moving the stack itself, so that the
// history goes there as its undo and redo keys do.
class HistoryView : public QUndoView {
    Q_OBJECT

public:
    HistoryView(QUndoStack *stack, QWidget *parent = nullptr);

signals:
    // index: the stack index to go to (0 is the state before every step).
    void stepChosen(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QUndoStack *stack;
};
