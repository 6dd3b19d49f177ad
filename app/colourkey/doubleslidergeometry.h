#pragma once

#include <QPoint>
#include <QRect>

// Geometry and hit-testing of the two-handle range slider, kept as plain
// computations so that they can be checked without a widget.
namespace DoubleSliderGeometry {

// Handle indices as stored in DoubleSlider::activeHandle.
enum Handle { LowerHandle = 0, UpperHandle = 1, NoHandle = 2 };

// Top and bottom rows of the handles, and the groove's rows.
constexpr int HandleTop = 4;
constexpr int HandleBottom = 19;
constexpr int HandleWidth = 10;
constexpr int GrooveTop = 9;
constexpr int GrooveBottom = 12;
constexpr int GrooveInset = 4;

// Pixel offset of a value: (value - minimum) * width / span, truncated toward zero.
int valueToPixel(int value, int minimum, int maximum, int width);

// Left edges of the lower and the upper handle for the given values.
int lowerHandleX(int minValue, int minimum, int maximum, int width);
int upperHandleX(int maxValue, int minimum, int maximum, int width);

// Handle rectangle whose left edge is x (10 pixels wide, rows 4 to 19).
QRect handleRect(int x);

// Value under a pointer at column x while dragging, before clamping:
// x * span / width in double precision, plus minimum, truncated toward zero.
// A widget without width gives minimum.
int pixelToValue(int x, int minimum, int maximum, int width);

// Handle that a press at pos makes active. The lower handle wins where both
// contain the point; two handles stuck together at one end of the range are
// pulled apart by the one that can move.
Handle pressedHandle(const QPoint &pos, const QRect &minHandleRect, const QRect &maxHandleRect,
                     int minValue, int maxValue, int minimum, int maximum);

// Clamps value into [low, high]; low wins when the bounds are crossed.
int clampValue(int value, int low, int high);

// Handle that a press on the groove beside both handles moves to value: the nearer one (the
// lower one at equal distance); with both handles on one value, the side of the press
// decides, and a press on that value moves none.
Handle nearerHandle(int value, int minValue, int maxValue);

// Handle that a drag of two coinciding handles, pressed at pressValue, moves once the pointer
// reaches value: the upper one to the right, the lower one to the left, none on the value.
Handle splitHandle(int pressValue, int value);

// The focus frame drawn around the handle that has the keyboard: one pixel outside it.
QRect focusFrameRect(const QRect &handle);

} // namespace DoubleSliderGeometry
