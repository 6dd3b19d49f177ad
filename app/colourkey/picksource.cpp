/*
 * Finds a shown position's colour by shifting it into the unkeyed image.
 */
#include "colourkey/picksource.h"

PickSource::PickSource(const QImage &shown, const QImage &unkeyed, const QPoint &cropOffset)
    : shown(shown)
    , unkeyed(unkeyed)
    , cropOffset(cropOffset)
{
}

bool PickSource::colourAt(double x, double y, QColor *colour) const
{
    // Positions off the image (its edge, an empty layer) have no colour.
    if (!(x > -1.0 && x < shown.width() && y > -1.0 && y < shown.height()))
        return false;
    // An x of -0.5 passes the check and truncates to column 0.
    const QPoint pixel { int(x), int(y) };
    // A null unkeyed image contains no point, so shown is read.
    const QPoint whole = pixel + cropOffset;
    *colour = unkeyed.rect().contains(whole) ? QColor(unkeyed.pixel(whole))
                                             : QColor(shown.pixel(pixel));
    return true;
}
