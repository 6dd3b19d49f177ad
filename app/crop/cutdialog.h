#pragma once

#include "crop/selectiongeometry.h"

#include <QFrame>
#include <QRect>

// The selection frame lying on the picture: dragged inside it moves, dragged on an edge or
// a corner it resizes, always staying inside its parent (the overlay, sized as the picture).
class CutDialog : public QFrame {
    Q_OBJECT

public:
    explicit CutDialog(QWidget *parent);
    ~CutDialog() override;

signals:
    // The frame's geometry in its parent's coordinates, that is in picture pixels.
    void windowsRemoveAndChangeSize(QRect rect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dragTo(const QPoint &pos);

    int pressX = 0;
    int pressY = 0;
    bool leftPressed = false;
    // The zone the pointer was in at the last move without the button held; a drag acts on it.
    bool onLeftEdge = false;
    bool onRightEdge = false;
    bool onBottomEdge = false;
    bool onTopEdge = false;
};
