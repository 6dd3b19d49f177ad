#include "colourkey/doubleslider.h"

#include "colourkey/doubleslidergeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace DoubleSliderGeometry;

namespace {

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
    activeHandle = pressedHandle(event->pos(), minHandleRect, maxHandleRect, m_minValue, m_maxValue,
                                 minimum, maximum);
    update();
}

void DoubleSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        const int v = pixelToValue(event->pos().x(), minimum, maximum, rect().width());
        if (activeHandle == LowerHandle)
            setMinValue(clampValue(v, minimum, m_maxValue));
        else if (activeHandle == UpperHandle)
            setMaxValue(clampValue(v, m_minValue, maximum));
    }
    update();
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
    QWidget::leaveEvent(event);
    activeHandle = NoHandle;
    update();
}

void DoubleSlider::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const int w = rect().width();
    const int xMin = lowerHandleX(m_minValue, minimum, maximum, w);
    const int xMax = upperHandleX(m_maxValue, minimum, maximum, w);
    minHandleRect = handleRect(xMin);
    maxHandleRect = handleRect(xMax);

    QPainter painter(this);
    fillRounded(painter, GrooveInset, GrooveTop, w - 1 - GrooveInset, GrooveBottom, Qt::gray);
    fillRounded(painter, xMin + 4, GrooveTop, xMax + 3, GrooveBottom, sliderColor);
    const QRect &lower = minHandleRect;
    const QRect &upper = maxHandleRect;
    fillRounded(painter, lower.left(), lower.top(), lower.right(), lower.bottom(),
                activeHandle == LowerHandle ? sliderColor : QColor(Qt::darkGray));
    fillRounded(painter, upper.left(), upper.top(), upper.right(), upper.bottom(),
                activeHandle == UpperHandle ? sliderColor : QColor(Qt::darkGray));
}

void DoubleSlider::stepActiveHandle(int delta)
{
    if (activeHandle == LowerHandle)
        setMinValue(clampValue(m_minValue + delta, minimum, m_maxValue));
    else if (activeHandle == UpperHandle)
        setMaxValue(clampValue(m_maxValue + delta, m_minValue, maximum));
}
