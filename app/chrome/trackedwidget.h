#pragma once

#include "chrome/edgezones.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

class QHoverEvent;
class QMouseEvent;
class QRubberBand;

namespace Utils {

struct HelperSettings;

// Move and resize state of one widget attached to a FramelessHelper.
class TrackedWidget {
public:
    // Prepares the widget for tracking: saves its window flags and turns on mouse tracking and
    // hover events.
    TrackedWidget(HelperSettings *settings, QWidget *widget);
    ~TrackedWidget();

    TrackedWidget(const TrackedWidget &) = delete;
    TrackedWidget &operator=(const TrackedWidget &) = delete;

    QWidget *trackedWidget() const { return widget; }
    QRubberBand *currentRubberBand() const { return rubberBand.get(); }

    void handlePress(QMouseEvent *event);
    void handleMove(QMouseEvent *event);
    void handleRelease();
    void handleLeave();
    void handleHoverMove(QHoverEvent *event);

    // Shows the diagonal resize cursor over the top-left and bottom-right corners.
    void updateCursor(const QPoint &globalPos);
    // Creates the rubber band when a rubber-band setting is on, deletes it when both are off.
    void updateRubberBand();
    // Gives the widget back the attributes and window flags it had before tracking.
    void restoreWidget();

private:
    void resizeTo(const QPoint &globalPos);
    void moveTo(const QPoint &globalPos);
    void applyFrameRect(const QRect &frame);

    HelperSettings *settings;
    std::unique_ptr<QRubberBand> rubberBand;
    QPointer<QWidget> widget;
    QPoint dragOffset;
    EdgeZones pressZones;
    EdgeZones hoverZones;
    bool leftPressed = false;
    bool cursorChanged = false;
    bool dragBandPressed = false;
    Qt::WindowFlags savedFlags;
};

} // namespace Utils
