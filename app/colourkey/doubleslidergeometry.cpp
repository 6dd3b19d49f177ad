/*
 * Converts between slider values and pixel columns and decides which handle a press or drag means.
 * The functions keep no state; the widget passes in its range, width and handle rectangles on
 * every call.
 */
#include "colourkey/doubleslidergeometry.h"

#include <QtGlobal>
#include <cmath>

namespace DoubleSliderGeometry {

int valueToPixel(int value, int minimum, int maximum, int width)
{
    const qint64 span = qint64(maximum) - minimum;
    if (span == 0)
        return 0;
    // 64-bit so that values set beyond the range cannot overflow; the callers clamp the result.
    const qint64 p = (qint64(value) - minimum) * width / span;
    // The bound makes the narrowing to int well defined.
    return int(qBound<qint64>(-(qint64(1) << 30), p, qint64(1) << 30));
}

int lowerHandleX(int minValue, int minimum, int maximum, int width)
{
    const int p = valueToPixel(minValue, minimum, maximum, width);
    return p <= 4 ? 4 : qMin(p, width - 8);
}

int upperHandleX(int maxValue, int minimum, int maximum, int width)
{
    const int p = valueToPixel(maxValue, minimum, maximum, width);
    // At width 200 the value 255 maps to 200 and is held at 190, so the ten-pixel handle covers
    // columns 190 to 199, the last ones.
    return p <= 5 ? 5 : qMin(p, width - 10);
}

QRect handleRect(int x)
{
    return QRect(QPoint(x, HandleTop), QPoint(x + HandleWidth - 1, HandleBottom));
}

int pixelToValue(int x, int minimum, int maximum, int width)
{
    if (width <= 0)
        return minimum;
    const double span = double(qint64(x) * (qint64(maximum) - minimum));
    // A pointer dragged left of the widget gives a negative x and so a value below minimum; the
    // callers clamp it.
    const double v = std::trunc(span / width + minimum);
    // Bounded before the cast because converting a double outside the int range is undefined.
    return int(qBound(-2147483648.0, v, 2147483647.0));
}

Handle pressedHandle(const QPoint &pos, const QRect &minHandleRect, const QRect &maxHandleRect,
                     int minValue, int maxValue, int minimum, int maximum)
{
    Handle handle = NoHandle;
    if (minHandleRect.contains(pos))
        handle = LowerHandle;
    else if (maxHandleRect.contains(pos))
        handle = UpperHandle;
    // This overrides the hit test, even when pos is in neither rectangle. With both handles on
    // minimum the lower one has no room on either side, so the upper one is chosen; on maximum it
    // is the reverse.
    if (minValue == maxValue) {
        if (minValue == minimum)
            handle = UpperHandle;
        else if (minValue == maximum)
            handle = LowerHandle;
    }
    return handle;
}

int clampValue(int value, int low, int high)
{
    return qMax(low, qMin(value, high));
}

Handle nearerHandle(int value, int minValue, int maxValue)
{
    if (minValue == maxValue)
        return value < minValue ? LowerHandle : value > maxValue ? UpperHandle : NoHandle;
    if (value <= minValue)
        return LowerHandle;
    if (value >= maxValue)
        return UpperHandle;
    // 64-bit: the ends may lie anywhere in the int range.
    const qint64 below = qint64(value) - minValue;
    const qint64 above = qint64(maxValue) - value;
    return above < below ? UpperHandle : LowerHandle;
}

Handle splitHandle(int pressValue, int value)
{
    return value > pressValue ? UpperHandle : value < pressValue ? LowerHandle : NoHandle;
}

QRect focusFrameRect(const QRect &handle)
{
    return handle.adjusted(-1, -1, 1, 1);
}

} // namespace DoubleSliderGeometry
