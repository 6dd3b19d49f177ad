#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// A scene or view coordinate truncated toward zero, as records and read-outs take it. Values
// beyond the range of int (which this program never sets) are clamped to it; NaN gives 0.
inline int truncatedCoordinate(qreal value)
{
    if (std::isnan(value))
        return 0;
    if (value <= qreal(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= qreal(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}
