#pragma once

#include <QColor>

// The key ranges that a colour pick sets: each channel from the picked component minus
// the tolerance to the component plus the tolerance, clamped to 0..255. Tolerance 0
// keys exactly the picked colour.
struct PickRange {
    static constexpr int kMaxTolerance = 128;

    QColor low;
    QColor high;

    // The tolerance is taken within 0..kMaxTolerance; alpha of both ends is opaque.
    static PickRange around(const QColor &picked, int tolerance);
};
