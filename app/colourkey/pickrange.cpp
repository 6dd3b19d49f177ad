/*
 * Turns one picked colour into the two ends of a range.
 */
#include "colourkey/pickrange.h"

#include <QtGlobal>

PickRange PickRange::around(const QColor &picked, int tolerance)
{
    const int t = qBound(0, tolerance, kMaxTolerance);
    const auto low = [t](int v) { return qMax(0, v - t); };
    // Red 250 with tolerance 10 gives 240 to 255, not 260.
    const auto high = [t](int v) { return qMin(255, v + t); };
    return { QColor(low(picked.red()), low(picked.green()), low(picked.blue())),
             QColor(high(picked.red()), high(picked.green()), high(picked.blue())) };
}
