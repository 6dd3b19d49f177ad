/*
 * Judges a value for one of the selection's four number fields and works out the selection that
 * follows from it. check only judges and apply only changes: apply tests nothing, so check has to
 * come first.
 */
#include "crop/cropselection.h"

bool CropSelection::isInside(const QSize &picture) const
{
    // The far corner is inclusive, hence the strict comparison with the size. A default selection
    // fails at x1 <= x2.
    return x1 >= 0 && y1 >= 0 && x1 <= x2 && y1 <= y2 && x2 < picture.width()
        && y2 < picture.height();
}

namespace CropRules {

const char *describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Accepted:
        return "accepted";
    case Verdict::Negative:
        return "start below 0";
    case Verdict::PastPicture:
        return "selection would reach past the picture";
    case Verdict::PastOppositeEdge:
        return "start beyond the opposite edge";
    case Verdict::BelowMinimum:
        return "extent below the minimum";
    }
    // Reached only by a value outside the enum; without a default case the compiler can warn about
    // a verdict left out above.
    return "unknown";
}

CropSelection initialSelection(const QSize &picture)
{
    CropSelection s;
    s.x1 = 0;
    s.y1 = 0;
    s.x2 = kInitialSide - 1;
    s.y2 = kInitialSide - 1;
    // A picture 60 wide gives x2 = 59; an empty one gives -1, a selection that isInside refuses.
    if (picture.width() < kInitialSide)
        s.x2 = picture.width() - 1;
    if (picture.height() < kInitialSide)
        s.y2 = picture.height() - 1;
    return s;
}

Verdict check(Field field, const CropSelection &current, int v, const QSize &bound, int minWidth,
              int minHeight)
{
    switch (field) {
    case Field::X:
        if (v < 0)
            return Verdict::Negative;
        if (v + current.width() > bound.width())
            return Verdict::PastPicture;
        // For a selection from 0 to 99 in a picture 300 wide, 100 passes the test above but would
        // leave no column.
        if (v > current.x2)
            return Verdict::PastOppositeEdge;
        return Verdict::Accepted;
    case Field::Y:
        if (v < 0)
            return Verdict::Negative;
        if (v + current.height() > bound.height())
            return Verdict::PastPicture;
        if (v > current.y2)
            return Verdict::PastOppositeEdge;
        return Verdict::Accepted;
    case Field::Width:
        // Comes before the minimum, so a value that fails both is reported as past the picture.
        if (current.x1 + v > bound.width())
            return Verdict::PastPicture;
        if (v < minWidth)
            return Verdict::BelowMinimum;
        return Verdict::Accepted;
    case Field::Height:
        if (current.y1 + v > bound.height())
            return Verdict::PastPicture;
        if (v < minHeight)
            return Verdict::BelowMinimum;
        return Verdict::Accepted;
    }
    return Verdict::Accepted;
}

CropSelection apply(Field field, CropSelection current, int v)
{
    switch (field) {
    case Field::X:
        // From 0 to 99, a start of 30 leaves a width of 70.
        current.x1 = v;
        break;
    case Field::Y:
        current.y1 = v;
        break;
    case Field::Width:
        current.x2 = current.x1 + v - 1;
        break;
    case Field::Height:
        current.y2 = current.y1 + v - 1;
        break;
    }
    return current;
}

} // namespace CropRules
