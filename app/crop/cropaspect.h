#pragma once

#include "crop/cropselection.h"

#include <QSize>

// The crop dialog's aspect lock: a ratio that the selection keeps through frame drags,
// keys and typed widths or heights. The other side follows, rounded to whole pixels and
// clamped to the picture, as plain computations.
namespace CropAspect {

// Width to height; free when either is 0.
struct Ratio {
    int width = 0;
    int height = 0;

    bool isFree() const { return width <= 0 || height <= 0; }
};

// The height that goes with width, and the width that goes with height.
int heightFor(int width, const Ratio &ratio);
int widthFor(int height, const Ratio &ratio);

// The selection with its top-left corner kept and one side (Width or Height) set to v, the
// other following the ratio (or kept when free). A side reaching past the picture is
// clamped, and the other follows again. Refused (verdict set, current returned) when the
// first side reaches past the picture or either side falls below the minimum.
CropSelection resized(const CropSelection &current, CropRules::Field side, int v,
                      const Ratio &ratio, const QSize &bound, CropRules::Verdict *verdict,
                      int minWidth = CropRules::kMinWidth, int minHeight = CropRules::kMinHeight);

// The selection moved by (dx, dy), kept inside the picture with its size.
CropSelection moved(const CropSelection &current, int dx, int dy, const QSize &bound);

// The selection after a key: arrows move it (dx, dy); with resize, they move its right
// edge by dx or its bottom edge by dy, within the picture and the minimum size, the ratio
// held. Returns current unchanged when the key cannot apply.
CropSelection nudged(const CropSelection &current, int dx, int dy, bool resize, const Ratio &ratio,
                     const QSize &bound, int minWidth = CropRules::kMinWidth,
                     int minHeight = CropRules::kMinHeight);

// The selection brought to a newly chosen ratio: its width kept and the height following,
// or, where that height is below the minimum, the minimum height and the width following;
// clamped to the picture. Returns current when no selection of that ratio fits.
CropSelection locked(const CropSelection &current, const Ratio &ratio, const QSize &bound,
                     int minWidth = CropRules::kMinWidth, int minHeight = CropRules::kMinHeight);

} // namespace CropAspect
