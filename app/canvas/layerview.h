#pragma once

#include <QGraphicsView>

class CanvasMoveToggle;
class CanvasZoomButton;
class ViewZoom;

// The canvas page of one layer tab: a graphics view that starts at the scene's origin and
// keeps its scroll position while it is hidden. A plain view centres itself on the scene when
// it is first laid out (so a page laid out after its layer was placed shows an empty area)
// and re-centres whenever it is shown again (a tab visit) or resized, on the point under the
// last pointer or on a stale centre, which moves the canvas.
// The view zooms (ViewZoom, with CanvasZoomButton's menu and keys over its corner); it starts
// at 100 %. Only its transform changes: the scene, the layers' positions and every pointer
// position an item reports stay in picture pixels. Beside the zoom button, the move switch
// (CanvasMoveToggle) lets a drag move the layer. The two buttons, their menu and the zoom keys
// are made when the view is first shown (or first asked for): a project's pages that are never
// visited cost none of their widgets, actions and shortcuts.
class LayerView : public QGraphicsView {
    Q_OBJECT

public:
    explicit LayerView(QWidget *parent = nullptr);

    ViewZoom *zoom() const { return m_zoom; }
    // The corner buttons, made now if the view has not been shown yet.
    CanvasZoomButton *zoomButton();
    CanvasMoveToggle *moveToggle();
    // The move switch is on; a switch not made yet is off.
    bool isMoveSwitchOn() const;

signals:
    // The move switch was turned on or off.
    void moveSwitchToggled(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool atOrigin() const;
    void scrollToOrigin();
    void makeCornerButtons();

    ViewZoom *m_zoom;
    CanvasZoomButton *m_zoomButton = nullptr;
    CanvasMoveToggle *m_moveToggle = nullptr;
    bool hasScroll = false;
    int horizontalScroll = 0;
    int verticalScroll = 0;
};
