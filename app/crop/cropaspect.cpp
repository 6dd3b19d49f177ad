/*
 * Computes new crop selections that hold a width-to-height ratio and stay within the picture.
 * resized does the central work: nudged and locked turn their case into a new value for one side
 * and hand it over, while moved only shifts the corners. Nothing is stored between calls, and a
 * request that cannot be met gives back the selection that came in.
 */
#include "crop/cropaspect.h"

#include <QtGlobal>

#include <algorithm>

namespace CropAspect {

int heightFor(int width, const Ratio &ratio)
{
    // A free ratio gives a square, and testing for it first also keeps a zero out of the division.
    // At 16:9 a width of 100 gives 56.25, so 56.
    return ratio.isFree() ? width : qRound(qreal(width) * ratio.height / ratio.width);
}

int widthFor(int height, const Ratio &ratio)
{
    return ratio.isFree() ? height : qRound(qreal(height) * ratio.width / ratio.height);
}

CropSelection resized(const CropSelection &current, CropRules::Field side, int v,
                      const Ratio &ratio, const QSize &bound, CropRules::Verdict *verdict,
                      int minWidth, int minHeight)
{
    const bool byWidth = side == CropRules::Field::Width;
    const int room = byWidth ? bound.width() - current.x1 : bound.height() - current.y1;
    const int otherRoom = byWidth ? bound.height() - current.y1 : bound.width() - current.x1;
    if (v > room) {
        *verdict = CropRules::Verdict::PastPicture;
        return current;
    }
    int first = v;
    int other = byWidth ? current.height() : current.width();
    if (!ratio.isFree()) {
        other = byWidth ? heightFor(first, ratio) : widthFor(first, ratio);
        // At 16:9 from the corner of a 200 x 100 picture, width 200 asks for height 113; that is
        // cut to 100 and the width follows back to 178.
        if (other > otherRoom) {
            other = otherRoom;
            first = byWidth ? widthFor(other, ratio) : heightFor(other, ratio);
        }
    }
    const int width = byWidth ? first : other;
    const int height = byWidth ? other : first;
    // Tested after the clamping, so a side that the border made shorter can be refused here too.
    if (width < minWidth || height < minHeight) {
        *verdict = CropRules::Verdict::BelowMinimum;
        return current;
    }
    *verdict = CropRules::Verdict::Accepted;
    CropSelection s = current;
    s.x2 = s.x1 + width - 1;
    s.y2 = s.y1 + height - 1;
    return s;
}

CropSelection moved(const CropSelection &current, int dx, int dy, const QSize &bound)
{
    // The outer max wins when the selection is wider than the bound and the inner limit turns
    // negative: the start is then 0.
    const int x = std::max(0, std::min(current.x1 + dx, bound.width() - current.width()));
    const int y = std::max(0, std::min(current.y1 + dy, bound.height() - current.height()));
    CropSelection s = current;
    s.x1 = x;
    s.y1 = y;
    s.x2 = x + current.width() - 1;
    s.y2 = y + current.height() - 1;
    return s;
}

CropSelection nudged(const CropSelection &current, int dx, int dy, bool resize, const Ratio &ratio,
                     const QSize &bound, int minWidth, int minHeight)
{
    if (!current.isInside(bound))
        return current;
    if (!resize)
        return moved(current, dx, dy, bound);
    // A step with both dx and dy set resizes by dx alone.
    const CropRules::Field side = dx != 0 ? CropRules::Field::Width : CropRules::Field::Height;
    const int room = side == CropRules::Field::Width ? bound.width() - current.x1
                                                     : bound.height() - current.y1;
    const int v = side == CropRules::Field::Width ? current.width() + dx : current.height() + dy;
    // Growing stops flush with the picture's border.
    CropRules::Verdict verdict;
    // The verdict is not needed, as a refusal already returns current.
    return resized(current, side, std::min(v, room), ratio, bound, &verdict, minWidth, minHeight);
}

CropSelection locked(const CropSelection &current, const Ratio &ratio, const QSize &bound,
                     int minWidth, int minHeight)
{
    if (ratio.isFree())
        return current;
    CropRules::Verdict verdict;
    CropSelection s = resized(current, CropRules::Field::Width, current.width(), ratio, bound,
                              &verdict, minWidth, minHeight);
    if (verdict == CropRules::Verdict::Accepted)
        return s;
    // Too low for the minimum: start from the minimum height instead.
    const int height = std::max(minHeight, heightFor(minWidth, ratio));
    // With both minimums at 64, 16:9 starts from height 64 and gets width 114.
    s = resized(current, CropRules::Field::Height, height, ratio, bound, &verdict, minWidth,
                minHeight);
    if (verdict == CropRules::Verdict::Accepted)
        return s;
    // No room to the right or below: keep the size and move the selection to the origin.
    CropSelection origin = current;
    // Only the start matters for the result: resized recomputes x2 and y2 from it.
    origin.x1 = 0;
    origin.y1 = 0;
    origin.x2 = current.width() - 1;
    origin.y2 = current.height() - 1;
    s = resized(origin, CropRules::Field::Height, height, ratio, bound, &verdict, minWidth,
                minHeight);
    return verdict == CropRules::Verdict::Accepted ? s : current;
}

} // namespace CropAspect
