#pragma once

namespace Utils {

// What a frameless helper lets its widgets do; shared by all the widgets it tracks.
struct HelperSettings {
    bool moveEnabled = true;
    bool resizeEnabled = true;
    bool resizeRubberBand = true;
    bool moveRubberBand = true;
};

} // namespace Utils
