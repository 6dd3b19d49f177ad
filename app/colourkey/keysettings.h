#pragma once

#include <QColor>

// The colour key's settings as the panel shows them and a keying applies them: the closed
// range of each channel (the red, green and blue components of rangeMin to those of
// rangeMax), the fill colour of keyed pixels, the "扣色启用" state written into the keyed
// records, the pick tolerance and the colour of the last pick (invalid before a pick and
// after a reset). The defaults are the panel's first state: every colour in range, black
// fill, key off, no pick.
struct KeySettings {
    QColor rangeMin = QColor(0, 0, 0, 255);
    QColor rangeMax = QColor(255, 255, 255, 255);
    QColor fill = QColor(0, 0, 0, 255);
    bool keyEnabled = false;
    QColor picked;
    int tolerance = 0;
    // The fill colour was chosen (in the dialog, or black again by a reset); the panel names
    // the first black, which nobody chose, as its form was built.
    bool fillChosen = false;

    bool operator==(const KeySettings &other) const
    {
        return rangeMin == other.rangeMin && rangeMax == other.rangeMax && fill == other.fill
            && keyEnabled == other.keyEnabled && picked == other.picked
            && tolerance == other.tolerance && fillChosen == other.fillChosen;
    }
    bool operator!=(const KeySettings &other) const { return !(*this == other); }
};
