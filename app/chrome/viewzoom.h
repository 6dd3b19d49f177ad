#pragma once

#include <QObject>
#include <QPoint>
#include <QRectF>

class QGraphicsView;

// The zoom of a graphics view: fitted to a rectangle, fixed steps (50 %, 100 %, 200 %) and
// Ctrl+wheel around the pointer. Only the view's transform changes, never the scene, so every
// read-out, pick and position taken through the view stays in picture pixels at any zoom.
class ViewZoom : public QObject {
    Q_OBJECT

public:
    static constexpr qreal kMinScale = 1.0 / 16;
    static constexpr qreal kMaxScale = 16.0;
    // The factor one wheel notch (120 eighths of a degree) zooms by.
    static constexpr qreal kWheelFactor = 1.25;

    // Watches the view's Ctrl+wheel; owned by the view.
    explicit ViewZoom(QGraphicsView *view);

    qreal scale() const;
    // The scale, kept within [kMinScale, kMaxScale], around the centre of the viewport.
    void setScale(qreal scale);
    // Multiplies the scale by factor keeping the scene point under the viewport position
    // where it is on screen (as far as the scroll range lets it).
    void zoomAt(qreal factor, const QPoint &viewportPosition);
    // The largest scale at which rect fits the viewport, rect centred.
    void fit(const QRectF &rect);

    static qreal clampScale(qreal scale);

signals:
    void scaleChanged(qreal scale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyScale(qreal scale);

    QGraphicsView *m_view;
};
