/*
 * Turns mouse, Tab and arrow-key input into changes of an interval's two ends, and paints the
 * result. Input first settles which handle is active, then moveHandle limits the new value by the
 * other end and hands it to a signalling setter. Painting computes the handle rectangles from the
 * values and stores them, and the next mouse press is tested against those stored rectangles, so
 * hit-testing follows what was last drawn.
 */
#include "colourkey/doubleslider.h"

#include "colourkey/doubleslidergeometry.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace DoubleSliderGeometry;

namespace {

// The frame around the handle that has the keyboard.
const QColor kFocusFrameColour(240, 240, 240);

// Values are integers; the tolerance only keeps the comparison of the original design.
bool differs(int a, int b)
{
    return qAbs(double(a) - double(b)) > 0.0001;
}

// Fills the inclusive rectangle (x1, y1)-(x2, y2) as a rounded shape with corner radius 2.
void fillRounded(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &color)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(x1, y1, x2 - x1 + 1, y2 - y1 + 1), 2, 2, Qt::AbsoluteSize);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillPath(path, QBrush(color, Qt::SolidPattern));
}

} // namespace

DoubleSlider::DoubleSlider(QWidget *parent, const QColor &color)
    : QWidget(parent)
    , sliderColor(color)
{
    // WheelFocus accepts focus by Tab, click and wheel. No handle is active at first, so both are
    // drawn dark grey until a press or the focus selects one.
    setFocusPolicy(Qt::WheelFocus);
}

void DoubleSlider::setMinValueAndUpdate(int val)
{
    setMinValue(val);
    update();
}

void DoubleSlider::setMaxValueAndUpdate(int val)
{
    setMaxValue(val);
    update();
}

void DoubleSlider::setMinValueNosignalAndUpdate(int val)
{
    setMinValueNosignal(val);
    update();
}

void DoubleSlider::setMaxValueNosignalAndUpdate(int val)
{
    setMaxValueNosignal(val);
    update();
}

void DoubleSlider::setLabel(QString label)
{
    this->label = label;
    update();
}

// Stores the value before emitting, so a slot that reads maxValue() gets the new end. An unchanged
// value returns early, which also stops two sliders connected to each other from signalling
// endlessly. Nothing is clamped here: a direct caller has to keep val inside the range and not
// below the lower end.
void DoubleSlider::setMaxValue(int val)
{
    if (!differs(val, m_maxValue))
        return;
    m_maxValue = val;
    emit maxValueChanged(val);
    emit signal_valueChanged(m_minValue, val);
}

void DoubleSlider::setMinValue(int val)
{
    if (!differs(val, m_minValue))
        return;
    m_minValue = val;
    emit minValueChanged(val);
    emit signal_valueChanged(val, m_maxValue);
}

// Emits nothing and schedules no repaint; a caller that wants the change drawn uses the AndUpdate
// form.
void DoubleSlider::setMaxValueNosignal(int val)
{
    if (differs(val, m_maxValue))
        m_maxValue = val;
}

void DoubleSlider::setMinValueNosignal(int val)
{
    if (differs(val, m_minValue))
        m_minValue = val;
}

void DoubleSlider::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    const bool onHandle = minHandleRect.contains(pos) || maxHandleRect.contains(pos);
    splitting = false;
    if (onHandle) {
        activeHandle = pressedHandle(pos, minHandleRect, maxHandleRect, m_minValue, m_maxValue,
                                     minimum, maximum);
        // Two handles on one value inside the range: the drag decides which one follows.
        splitting = m_minValue == m_maxValue && m_minValue != minimum && m_minValue != maximum;
        splitValue = m_minValue;
    } else {
        // With width 200 and the range 0 to 255, a press at x = 100 gives 127.5, truncated to 127.
        // Between ends at 0 and 255 the distances are 127 and 128, so the lower handle jumps to
        // 127.
        const int v
            = clampValue(pixelToValue(pos.x(), minimum, maximum, rect().width()), minimum, maximum);
        const Handle nearer = nearerHandle(v, m_minValue, m_maxValue);
        if (nearer == NoHandle) {
            // On the value of two coinciding handles: as a press on them.
            activeHandle = pressedHandle(pos, minHandleRect, maxHandleRect, m_minValue, m_maxValue,
                                         minimum, maximum);
            // pressedHandle finds nothing here unless the shared value is an end of the range. The
            // lower handle then stands in, so the arrow keys have something to move until a drag
            // picks a side.
            if (activeHandle == NoHandle)
                activeHandle = LowerHandle;
            splitting = true;
            splitValue = m_minValue;
        } else {
            activeHandle = nearer;
            moveHandle(nearer, v);
        }
    }
    update();
}

void DoubleSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        const int v = pixelToValue(event->pos().x(), minimum, maximum, rect().width());
        // The direction is measured from the shared value, not from the column pressed. With both
        // handles on 100, a pointer over 103 selects the upper handle and moves it to 103. The
        // choice then holds for the rest of the drag: going back left stops that handle at 100
        // instead of switching to the lower one.
        if (splitting) {
            const Handle toward = splitHandle(splitValue, v);
            if (toward != NoHandle) {
                activeHandle = toward;
                splitting = false;
            }
        }
        if (!splitting)
            moveHandle(activeHandle, v);
    }
    update();
}

void DoubleSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only the undecided state ends with the button; activeHandle stays, so the arrow keys go on
    // moving the handle last dragged.
    splitting = false;
}

// Each handle is bounded by the other's current value, so they can meet but not cross: with the
// upper end at 80, moving the lower one to 90 leaves it at 80. NoHandle matches neither branch and
// changes nothing.
void DoubleSlider::moveHandle(int handle, int value)
{
    if (handle == LowerHandle)
        setMinValue(clampValue(value, minimum, m_maxValue));
    else if (handle == UpperHandle)
        setMaxValue(clampValue(value, m_minValue, maximum));
}

void DoubleSlider::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        stepActiveHandle(-singleStep);
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        stepActiveHandle(singleStep);
        break;
    default:
        break;
    }
    update();
}

void DoubleSlider::leaveEvent(QEvent *event)
{
    // The keys follow the focus, not the pointer: the active handle stays.
    QWidget::leaveEvent(event);
}

void DoubleSlider::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Tab enters at the lower handle and Shift+Tab at the upper one, matching the order in which
    // focusNextPrevChild walks them. Other reasons keep a handle that is already active.
    if (event->reason() == Qt::TabFocusReason)
        activeHandle = LowerHandle;
    else if (event->reason() == Qt::BacktabFocusReason)
        activeHandle = UpperHandle;
    else if (activeHandle == NoHandle)
        activeHandle = LowerHandle;
    update();
}

void DoubleSlider::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // A window losing the keyboard keeps the handle for when it comes back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        activeHandle = NoHandle;
    update();
}

bool DoubleSlider::focusNextPrevChild(bool next)
{
    // Tab goes from the lower to the upper handle before it leaves the slider.
    if (hasFocus() && next && activeHandle == LowerHandle) {
        // Returning true tells Qt that the Tab was used up, so the focus stays in this widget and
        // only the active handle changes.
        activeHandle = UpperHandle;
        update();
        return true;
    }
    if (hasFocus() && !next && activeHandle == UpperHandle) {
        activeHandle = LowerHandle;
        update();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void DoubleSlider::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const int w = rect().width();
    const int xMin = lowerHandleX(m_minValue, minimum, maximum, w);
    const int xMax = upperHandleX(m_maxValue, minimum, maximum, w);
    // mousePressEvent depends on these rectangles. Before the first paint they are empty and
    // contain no point, so a press then counts as one on the groove.
    minHandleRect = handleRect(xMin);
    maxHandleRect = handleRect(xMax);

    QPainter painter(this);
    fillRounded(painter, GrooveInset, GrooveTop, w - 1 - GrooveInset, GrooveBottom, Qt::gray);
    // The coloured band starts and ends underneath the handles, which are painted after it and
    // cover its ends. At width 200 with the full range the handles start at 4 and 190, and the
    // band runs from 8 to 193.
    fillRounded(painter, xMin + 4, GrooveTop, xMax + 3, GrooveBottom, sliderColor);
    const QRect &lower = minHandleRect;
    const QRect &upper = maxHandleRect;
    fillRounded(painter, lower.left(), lower.top(), lower.right(), lower.bottom(),
                activeHandle == LowerHandle ? sliderColor : QColor(Qt::darkGray));
    fillRounded(painter, upper.left(), upper.top(), upper.right(), upper.bottom(),
                activeHandle == UpperHandle ? sliderColor : QColor(Qt::darkGray));
    if (hasFocus() && (activeHandle == LowerHandle || activeHandle == UpperHandle)) {
        const QRect frame = focusFrameRect(activeHandle == LowerHandle ? lower : upper);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kFocusFrameColour, 1));
        // drawRect's outline covers one pixel more than the rectangle on each axis.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
}

void DoubleSlider::stepActiveHandle(int delta)
{
    // With no active handle the upper value is computed but moveHandle ignores it. A step past a
    // limit is clamped back to the current value, and the setter then emits nothing.
    moveHandle(activeHandle, activeHandle == LowerHandle ? m_minValue + delta : m_maxValue + delta);
}
