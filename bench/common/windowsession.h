#pragma once

// Helpers of the benchmarks that run a whole layerdesk window: pictures to load and the
// event loop's deferred work.

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QRandomGenerator>

// Lets the window finish what it deferred (items it deleted later).
inline void settleWindow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A picture that compresses like a photo: gradients with random blue.
inline QImage photoLike(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x + y) & 0xff, (x * 3) & 0xff, random.bounded(256));
    }
    return image;
}
