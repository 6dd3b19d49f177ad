#pragma once

#include <QColor>
#include <QString>

// The colour-key panel's part of a step: the key ranges, the fill colour, the enable check
// and what the panel shows of the last picked colour and of the fill colour.
struct KeyPanelState {
    QColor rangeMin;
    QColor rangeMax;
    QColor fill;
    bool keyEnabled = false;
    QString pickedText;
    QString pickedSwatchStyle;
    QString fillSwatchStyle;
    // The last picked colour (invalid before a pick and after a reset) and the pick tolerance.
    QColor picked;
    int tolerance = 0;

    bool operator==(const KeyPanelState &other) const
    {
        return rangeMin == other.rangeMin && rangeMax == other.rangeMax && fill == other.fill
            && keyEnabled == other.keyEnabled && pickedText == other.pickedText
            && pickedSwatchStyle == other.pickedSwatchStyle
            && fillSwatchStyle == other.fillSwatchStyle && picked == other.picked
            && tolerance == other.tolerance;
    }
    bool operator!=(const KeyPanelState &other) const { return !(*this == other); }
};
