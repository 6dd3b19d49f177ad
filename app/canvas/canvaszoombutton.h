#pragma once

#include <QToolButton>

#include <memory>

class QAction;
class QGraphicsView;
class QMenu;
class ViewZoom;

// The zoom of one canvas: a small button over the top-right corner of the view (over the
// canvas, so that no other control moves) showing the scale in percent. Its menu and keys fit
// the layers into the view (Ctrl+0), set 50 %, 100 % (Ctrl+1) or 200 % (Ctrl+2), and step in
// (Ctrl+=, Ctrl++) or out (Ctrl+-) to the next power of two; Ctrl+wheel zooms around the
// pointer (ViewZoom). The keys act on the canvas shown in the active window: a hidden tab's
// view takes none.
class CanvasZoomButton : public QToolButton {
    Q_OBJECT

public:
    // The room a fit leaves around the layers, in screen pixels.
    static constexpr int kFitMargin = 8;

    // A child of view; zoom is the view's.
    CanvasZoomButton(QGraphicsView *view, ViewZoom *zoom);
    ~CanvasZoomButton() override;

    // The scale of a step in or out from scale: the next power of two above or below it,
    // kept within ViewZoom's range.
    static qreal stepIn(qreal scale);
    static qreal stepOut(qreal scale);

    QAction *fitAction() const { return m_fit; }

    // The look of the buttons over a canvas's corner.
    static QString cornerStyle();

public slots:
    // The largest scale at which every layer of the view shows whole with kFitMargin around
    // it (the whole canvas when the view holds no layer).
    void fitLayers();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addEntry(const QString &text, const QList<QKeySequence> &keys);
    void showScale(qreal scale);
    // Back in the corner of the viewport.
    void place();

    QGraphicsView *m_view;
    // The view's viewport, watched; compared as the view's children go with it.
    QWidget *m_viewport;
    ViewZoom *m_zoom;
    // Without a parent, so that it looks like the layers' menus.
    std::unique_ptr<QMenu> m_menu;
    QAction *m_fit = nullptr;
};
