#pragma once

// Shared helpers of the crop tests: a picture whose every pixel tells its position, and
// real mouse gestures on the selection frame, delivered through the window like a user's.

#include <QImage>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace CropFixtures {

// Red and green carry x and y (modulo 256), blue the high bits, so any crop is recognisable.
inline QImage positionPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
    }
    return image;
}

// Hovers at from (so the frame picks its zone), presses the left button, moves to to and
// releases. Both points are in the frame's coordinates at the start of the gesture.
inline void drag(QWidget *frame, const QPoint &from, const QPoint &to)
{
    QTest::mouseMove(frame, from);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint origin = frame->pos();
    QTest::mouseMove(frame, to);
    // The frame may have moved under the pointer; report the release where the pointer is.
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, to + origin - frame->pos());
}

} // namespace CropFixtures
