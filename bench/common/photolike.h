#pragma once

// A photo-like picture for the benchmarks: gradients with noise on every pixel, so that its
// packed bytes compress only a little.

#include <QImage>
#include <QRandomGenerator>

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
