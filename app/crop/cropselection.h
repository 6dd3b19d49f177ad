#pragma once

#include <QRect>
#include <QSize>

// The crop dialog's accepted selection and the rules of its four number fields, as plain
// computations. Corners are inclusive picture pixels; a width is x2 - x1 + 1.
struct CropSelection {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;

    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
    QRect rect() const { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }
    // True when the selection is non-empty and lies inside a picture of the given size.
    bool isInside(const QSize &picture) const;

    bool operator==(const CropSelection &other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
    bool operator!=(const CropSelection &other) const { return !(*this == other); }
};

namespace CropRules {

// Smallest width and height the width and height fields accept.
constexpr int kMinWidth = 64;
constexpr int kMinHeight = 64;
// Side of the selection a new crop starts with.
constexpr int kInitialSide = 100;

enum class Field { X, Y, Width, Height };

// Why a field value is refused; Accepted when it is taken.
enum class Verdict {
    Accepted,
    Negative, // a start below 0
    PastPicture, // the selection would reach past the picture's right or bottom border
    PastOppositeEdge, // a start beyond the right or bottom edge: the selection would invert
    BelowMinimum, // a width or height under the minimum
};

// A readable reason for a verdict, for diagnostics.
const char *describe(Verdict verdict);

// The top-left 100 x 100 pixels, or the whole picture along a side shorter than that.
CropSelection initialSelection(const QSize &picture);

// Checks value v typed into a field against the current selection and the picture bound.
// The start fields are checked as if the current width or height moved with them.
Verdict check(Field field, const CropSelection &current, int v, const QSize &bound,
              int minWidth = kMinWidth, int minHeight = kMinHeight);

// The selection after an accepted value: a start moves its own edge only (the opposite edge
// stays), a width or height moves the right or bottom edge.
CropSelection apply(Field field, CropSelection current, int v);

} // namespace CropRules
