#pragma once

#include "crop/cropaspect.h"
#include "crop/selectiongeometry.h"

#include <QFrame>
#include <QRect>

// The selection frame lying on the picture: dragged inside it moves, dragged on an edge or
// a corner it resizes, always staying inside the picture. Its selection is kept in picture
// pixels; on screen it covers that selection at the picture's scale. Eight grab squares
// show where its edge and corner zones are.
class CutDialog : public QFrame {
    Q_OBJECT

public:
    explicit CutDialog(QWidget *parent);
    ~CutDialog() override;

    // The picture's size in picture pixels and its scale on screen; until set, the parent's
    // size at scale 1.
    void setPictureMapping(const QSize &picture, qreal scale);
    // Places the selection (picture pixels); a new size is reported.
    void setSelectionRect(const QRect &rect);
    QRect selectionRect() const { return selection; }
    // A ratio that resizing keeps; free by default.
    void setAspectRatio(const CropAspect::Ratio &ratio) { this->ratio = ratio; }
    // True while the left button drags the frame.
    bool isDragging() const { return leftPressed; }

signals:
    // The selection in picture pixels.
    void windowsRemoveAndChangeSize(QRect rect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dragTo(const QPoint &pos);
    QSize pictureSize() const;
    void place();

    int pressX = 0;
    int pressY = 0;
    bool leftPressed = false;
    // The zone the pointer was in at the last move without the button held; a drag acts on it.
    bool onLeftEdge = false;
    bool onRightEdge = false;
    bool onBottomEdge = false;
    bool onTopEdge = false;

    QRect selection;
    QSize picture;
    qreal scale = 1.0;
    CropAspect::Ratio ratio;
};
