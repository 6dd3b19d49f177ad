#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QGraphicsView;

// Arrow keys on the canvases: with a canvas focused, each press of an arrow key asks to
// move that canvas's layer by kStep pixels, with Shift by kShiftStep. A press that the
// mover does not take (no layer), and every other key, goes on to the view as before.
class CanvasKeyNudge : public QObject {
    Q_OBJECT

public:
    static constexpr int kStep = 1;
    static constexpr int kShiftStep = 10;

    // mover gets the view and the offset and returns whether it moved a layer.
    using Mover = std::function<bool(QGraphicsView *view, const QPoint &offset)>;

    CanvasKeyNudge(Mover mover, QObject *parent);

    void watch(QGraphicsView *view);

    // The offset an arrow key asks for (a null point for any other key or modifier).
    static QPoint offsetOfKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Mover m_mover;
};
