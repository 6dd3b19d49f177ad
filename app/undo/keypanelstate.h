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

    bool operator==(const KeyPanelState &other) const
    {
        return rangeMin == other.rangeMin && rangeMax == other.rangeMax && fill == other.fill
            && keyEnabled == other.keyEnabled && pickedText == other.pickedText
            && pickedSwatchStyle == other.pickedSwatchStyle
            && fillSwatchStyle == other.fillSwatchStyle;
    }
    bool operator!=(const KeyPanelState &other) const { return !(*this == other); }
};
