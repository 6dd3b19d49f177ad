#pragma once

#include <QToolButton>

// The move switch of one canvas: a small checkable button over the canvas (so that no other
// control moves), just left of the control beside it. While it is on, a drag on the canvas
// moves the layer as a drag with Space held does (CanvasMoveGesture), for the mouse alone.
class CanvasMoveToggle : public QToolButton {
    Q_OBJECT

public:
    // A child of view, kept at the left of beside (a sibling in the view's corner).
    CanvasMoveToggle(QWidget *view, QWidget *beside);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_beside;
};
