/*
 * Turns one widget's mouse events into moves, resizes and cursor changes. handlePress() settles
 * what the drag will do by storing the edge zones, the drag band hit and the grab offset;
 * handleMove() acts on those until handleRelease() clears them. With a rubber band shown, the drag
 * changes only the band and the release applies its rectangle; without one, the widget follows
 * each move. Dragged rectangles are outer frames in global coordinates, and applyFrameRect()
 * converts them to client geometry.
 */
#include "chrome/trackedwidget.h"

#include "chrome/framelesshelper.h"
#include "chrome/helpersettings.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>

namespace Utils {

namespace {

QPoint globalPosition(const QMouseEvent *event)
{
    return event->screenPos().toPoint();
}

} // namespace

TrackedWidget::TrackedWidget(HelperSettings *settings, QWidget *widget)
    : settings(settings)
    , widget(widget)
    , savedFlags(widget->windowFlags())
{
    // Without these two attributes, moves with no button down and hover moves would not arrive,
    // and the cursor could not react.
    widget->setAttribute(Qt::WA_MouseTracking);
    widget->setAttribute(Qt::WA_Hover);
    updateRubberBand();
}

TrackedWidget::~TrackedWidget() = default;

void TrackedWidget::handlePress(QMouseEvent *event)
{
    leftPressed = true;
    // Measured in the client area: with a band height of 30, rows 0 to 29 can start a move.
    dragBandPressed = event->pos().y() < FramelessHelper::dragBandHeight();

    const QPoint globalPos = globalPosition(event);
    const QRect frame = widget->frameGeometry();
    pressZones = hitTestEdges(globalPos, frame, FramelessHelper::edgeWidth());
    // Keeps the grab point under the pointer: a frame at (100, 100) pressed at (140, 110) gives
    // (40, 10), and with the pointer at (200, 150) moveTo() puts the corner at (160, 140).
    dragOffset = globalPos - frame.topLeft();

    // The band is shown only for the drag this press starts, so that a release never applies a
    // band that the drag did not move.
    const bool resizing = settings->resizeEnabled && pressZones.onEdges;
    // Where the edge zone and the drag band overlap, resizing wins, as it does in handleMove().
    const bool moving = !resizing && settings->moveEnabled && dragBandPressed;
    const bool showBand
        = (resizing && settings->resizeRubberBand) || (moving && settings->moveRubberBand);
    if (showBand && rubberBand) {
        rubberBand->setGeometry(frame);
        rubberBand->show();
    }
}

void TrackedWidget::handleMove(QMouseEvent *event)
{
    const QPoint globalPos = globalPosition(event);
    if (leftPressed) {
        if (settings->resizeEnabled && pressZones.onEdges)
            resizeTo(globalPos);
        else if (settings->moveEnabled && dragBandPressed)
            moveTo(globalPos);
        return;
    }
    if (settings->resizeEnabled)
        updateCursor(globalPos);
}

void TrackedWidget::handleRelease()
{
    pressZones.reset();
    leftPressed = false;
    dragBandPressed = false;
    // After a click without a drag the band still has the frame's own rectangle, so applying it
    // changes nothing.
    if (rubberBand && rubberBand->isVisible()) {
        rubberBand->hide();
        applyFrameRect(rubberBand->geometry());
    }
}

void TrackedWidget::handleLeave()
{
    // While the button is held the pointer may leave the widget, and the cursor stays as it is for
    // the drag.
    if (!leftPressed)
        widget->unsetCursor();
}

void TrackedWidget::handleHoverMove(QHoverEvent *event)
{
    if (settings->resizeEnabled)
        updateCursor(widget->mapToGlobal(event->pos()));
}

void TrackedWidget::updateCursor(const QPoint &globalPos)
{
    if (widget->isFullScreen() || widget->isMaximized()) {
        if (cursorChanged)
            widget->unsetCursor();
        return;
    }

    hoverZones = hitTestEdges(globalPos, widget->frameGeometry(), FramelessHelper::edgeWidth());
    if (hoverZones.topLeft || hoverZones.bottomRight) {
        widget->setCursor(Qt::SizeFDiagCursor);
        cursorChanged = true;
    } else if (cursorChanged) {
        widget->unsetCursor();
        cursorChanged = false;
    }
}

void TrackedWidget::updateRubberBand()
{
    // One band serves both moving and resizing, so it goes only when both switches are off; the
    // switch for the drag at hand is tested where the band is used.
    if (settings->moveRubberBand || settings->resizeRubberBand) {
        if (!rubberBand)
            rubberBand = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
    } else {
        rubberBand.reset();
    }
}

void TrackedWidget::restoreWidget()
{
    if (!widget)
        return;
    widget->setAttribute(Qt::WA_MouseTracking, false);
    // setWindowFlags() hides a shown window, so it is called only when the flags differ.
    if (widget->windowFlags() != savedFlags)
        widget->setWindowFlags(savedFlags);
    widget->setAttribute(Qt::WA_Hover, false);
    rubberBand.reset();
}

void TrackedWidget::resizeTo(const QPoint &globalPos)
{
    const bool onBand = settings->resizeRubberBand && rubberBand && rubberBand->isVisible();
    const QRect frame = widget->frameGeometry();
    // The minimum applies to the client area; the frame adds its margins around it.
    const QSize minimum = widget->minimumSize() + frame.size() - widget->geometry().size();

    // The band stands for the widget's outer frame, so its own geometry is that frame rectangle
    // even where the platform draws a frame around the band's window.
    QRect rect = onBand ? rubberBand->geometry() : frame;
    // False means that the edges would cross; the last accepted rectangle stays in place.
    if (!resizeFrameRect(rect, pressZones, globalPos, minimum))
        return;
    if (onBand)
        rubberBand->setGeometry(rect);
    else
        applyFrameRect(rect);
}

void TrackedWidget::moveTo(const QPoint &globalPos)
{
    const QPoint topLeft = globalPos - dragOffset;
    if (settings->moveRubberBand && rubberBand && rubberBand->isVisible())
        rubberBand->setGeometry(QRect(topLeft, rubberBand->size()));
    else
        widget->move(topLeft);
}

void TrackedWidget::applyFrameRect(const QRect &frame)
{
    widget->setGeometry(clientRectForFrame(frame, widget->frameGeometry(), widget->geometry()));
}

} // namespace Utils
