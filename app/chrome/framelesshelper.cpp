/*
 * Keeps a map from each tracked widget to its TrackedWidget state and works through installed
 * event filters. eventFilter() picks out the mouse, hover and leave events of a tracked widget,
 * and the state object does the moving, resizing and cursor work. The states point to this
 * helper's one settings object, so a changed switch counts from the next event on, while the edge
 * width and band height are shared by all helpers. An entry leaves the map through detachFrom(),
 * or through forgetWidget() when the widget dies first.
 */
#include "chrome/framelesshelper.h"

#include "chrome/trackedwidget.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWidget>

namespace Utils {

int FramelessHelper::s_edgeWidth = 5;
int FramelessHelper::s_dragBandHeight = 30;

FramelessHelper::FramelessHelper(QObject *parent)
    : QObject(parent)
{
}

FramelessHelper::~FramelessHelper()
{
    // Only living widgets are left in the map, because forgetWidget() drops the destroyed ones.
    for (auto &entry : trackedWidgets) {
        entry.first->removeEventFilter(this);
        entry.second->restoreWidget();
    }
}

void FramelessHelper::attachTo(QWidget *w)
{
    if (!w || trackedWidgets.count(w) != 0)
        return;
    // The state keeps the address of helperSettings, which is declared before the map and so
    // outlives the states in it.
    trackedWidgets.emplace(w, std::make_unique<TrackedWidget>(&helperSettings, w));
    // A widget destroyed before the helper must not leave a stale entry behind.
    connect(w, SIGNAL(destroyed(QObject *)), this, SLOT(forgetWidget(QObject *)));
    w->installEventFilter(this);
}

void FramelessHelper::detachFrom(QWidget *w)
{
    const auto found = trackedWidgets.find(w);
    if (found == trackedWidgets.end())
        return;
    // The state leaves the map and the filter is removed before the widget is restored, since
    // setting window flags hides the widget and can send it events.
    std::unique_ptr<TrackedWidget> state = std::move(found->second);
    trackedWidgets.erase(found);
    // Without this, attaching the same widget again would connect forgetWidget() twice.
    disconnect(w, SIGNAL(destroyed(QObject *)), this, SLOT(forgetWidget(QObject *)));
    w->removeEventFilter(this);
    state->restoreWidget();
}

void FramelessHelper::setMoveEnabled(bool enabled)
{
    helperSettings.moveEnabled = enabled;
}

void FramelessHelper::setResizeEnabled(bool enabled)
{
    helperSettings.resizeEnabled = enabled;
}

void FramelessHelper::setMoveRubberBand(bool enabled)
{
    helperSettings.moveRubberBand = enabled;
    updateRubberBands();
}

void FramelessHelper::setResizeRubberBand(bool enabled)
{
    helperSettings.resizeRubberBand = enabled;
    updateRubberBands();
}

bool FramelessHelper::isMoveEnabled() const
{
    return helperSettings.moveEnabled;
}

bool FramelessHelper::isResizeEnabled() const
{
    return helperSettings.resizeEnabled;
}

bool FramelessHelper::isMoveRubberBand() const
{
    return helperSettings.moveRubberBand;
}

bool FramelessHelper::isResizeRubberBand() const
{
    return helperSettings.resizeRubberBand;
}

void FramelessHelper::setEdgeWidth(int width)
{
    if (width != 0)
        s_edgeWidth = width;
}

void FramelessHelper::setDragBandHeight(int height)
{
    if (height != 0)
        s_dragBandHeight = height;
}

int FramelessHelper::edgeWidth()
{
    return s_edgeWidth;
}

int FramelessHelper::dragBandHeight()
{
    return s_dragBandHeight;
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    // Sorting by type first spares the many other events, such as paint and timer events, the map
    // lookup.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }

    TrackedWidget *tracked = findTracked(watched);
    if (!tracked)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            tracked->handlePress(mouse);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            tracked->handleRelease();
        break;
    case QEvent::MouseMove:
        tracked->handleMove(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Leave:
        tracked->handleLeave();
        break;
    case QEvent::HoverMove:
        tracked->handleHoverMove(static_cast<QHoverEvent *>(event));
        break;
    default:
        break;
    }
    // The event stops here: a tracked widget's own handlers see none of these five types,
    // whichever mouse button was used.
    return true;
}

void FramelessHelper::forgetWidget(QObject *object)
{
    // The widget is already being destroyed: drop its state without touching it.
    for (auto it = trackedWidgets.begin(); it != trackedWidgets.end(); ++it) {
        // destroyed() is sent from the QObject destructor, when the QWidget part is already gone,
        // so only addresses are compared.
        if (static_cast<QObject *>(it->first) == object) {
            trackedWidgets.erase(it);
            return;
        }
    }
}

TrackedWidget *FramelessHelper::findTracked(QObject *object) const
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const auto found = trackedWidgets.find(static_cast<QWidget *>(object));
    return found == trackedWidgets.end() ? nullptr : found->second.get();
}

void FramelessHelper::updateRubberBands()
{
    for (auto &entry : trackedWidgets)
        entry.second->updateRubberBand();
}

} // namespace Utils
