#pragma once

#include "chrome/helpersettings.h"

#include <QObject>

#include <memory>
#include <unordered_map>

class QWidget;

namespace Utils {

class TrackedWidget;

// Moves a top-level widget by a band along the top of its client area and resizes it by its
// outer edges, purely as an event filter on the attached widgets.
class FramelessHelper : public QObject {
    Q_OBJECT

public:
    explicit FramelessHelper(QObject *parent);
    ~FramelessHelper() override;

    // Starts tracking w; a widget already tracked is left as it is.
    void attachTo(QWidget *w);
    // Stops tracking w and gives it back its attributes and window flags.
    void detachFrom(QWidget *w);

    void setMoveEnabled(bool enabled);
    void setResizeEnabled(bool enabled);
    // These also create or delete the rubber band of every tracked widget.
    void setMoveRubberBand(bool enabled);
    void setResizeRubberBand(bool enabled);

    bool isMoveEnabled() const;
    bool isResizeEnabled() const;
    bool isMoveRubberBand() const;
    bool isResizeRubberBand() const;

    // Class-wide sizes in pixels; 0 is ignored.
    static void setEdgeWidth(int width);
    static void setDragBandHeight(int height);
    static int edgeWidth();
    static int dragBandHeight();

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void forgetWidget(QObject *object);

private:
    TrackedWidget *findTracked(QObject *object) const;
    void updateRubberBands();

    static int s_edgeWidth;
    static int s_dragBandHeight;

    HelperSettings helperSettings;
    std::unordered_map<QWidget *, std::unique_ptr<TrackedWidget>> trackedWidgets;
};

} // namespace Utils
