#pragma once

#include <QGraphicsView>
#include <QPoint>

class CompositionHost;
class CompositionScene;
class ViewZoom;

// Shows the composition scene and lets the user work on it: a click selects the layer under
// the pointer (and its tab), a drag moves it with its edges snapping (Alt held: no snapping),
// the arrow keys move the selected layer by 1 (Shift: 10), Ctrl+wheel zooms around the pointer.
// Positions are picture pixels at every zoom.
class CompositionView : public QGraphicsView {
    Q_OBJECT

public:
    CompositionView(CompositionScene *scene, CompositionHost *host, QWidget *parent = nullptr);

    CompositionScene *compositionScene() const { return m_scene; }
    ViewZoom *zoom() const { return m_zoom; }
    bool isDragging() const { return m_dragIndex >= 0; }

signals:
    // A drag of a layer ended (moved or not).
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void dragTo(const QPoint &viewportPosition, Qt::KeyboardModifiers modifiers);
    void endDrag();

    CompositionScene *m_scene;
    CompositionHost *m_host;
    ViewZoom *m_zoom;
    int m_dragIndex = -1;
    bool m_moved = false;
    QPointF m_pressScene;
    QPoint m_startPosition;
};
