#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

// The picture that a colour pick and the colour read-out read: the layer's unkeyed image
// when it has one, since the keyed image holds the fill colour where the key took pixels (a
// second pick there would key the fill colour). Positions are those of the image the canvas
// shows; a shown crop starts at cropOffset of the whole picture.
class PickSource {
public:
    PickSource(const QImage &shown, const QImage &unkeyed, const QPoint &cropOffset);

    // The colour (alpha ignored) at column x and row y of the shown image, both truncated
    // toward zero; false for a position off the shown image.
    bool colourAt(double x, double y, QColor *colour) const;

private:
    QImage shown;
    QImage unkeyed;
    QPoint cropOffset;
};
