#pragma once

#include <QGraphicsView>

// The canvas page of one layer tab: a graphics view that keeps its scroll position while it
// is hidden. A plain view re-centres itself whenever it is shown again (a tab visit), on the
// point under the last pointer or on a stale centre, which moves the canvas.
class LayerView : public QGraphicsView {
    Q_OBJECT

public:
    explicit LayerView(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool hasScroll = false;
    int horizontalScroll = 0;
    int verticalScroll = 0;
};
