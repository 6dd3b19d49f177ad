#include "canvas/compositionrenderer.h"

#include <QPainter>

void CompositionRenderer::setBackground(const QColor &colour)
{
    m_colour = colour;
    m_picture = QImage();
}

void CompositionRenderer::setBackground(const QImage &picture)
{
    m_picture = picture;
}

QImage CompositionRenderer::shownImage(const Layer &layer)
{
    if (!layer.cutEnabled || layer.cutRect.isNull())
        return layer.image;
    // A rectangle read from a file is bounded by the picture, so it cannot ask for more.
    const QRect bounded = layer.cutRect.intersected(layer.image.rect());
    if (bounded == layer.image.rect())
        return layer.image;
    return bounded.isEmpty() ? QImage() : layer.image.copy(bounded);
}

QImage CompositionRenderer::keyedTransparent(const QImage &image, const QColor &fill)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull() || !fill.isValid())
        return out;
    const QRgb key = fill.rgb() & RGB_MASK;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    return out;
}

QImage CompositionRenderer::deviceImage(const Layer &layer)
{
    const QImage shown = shownImage(layer);
    return layer.keyed ? keyedTransparent(shown, layer.fill) : shown;
}

QImage CompositionRenderer::render(const QList<Layer> &layers) const
{
    if (m_frame.width() < 1 || m_frame.height() < 1)
        return QImage();
    QImage frame(m_frame, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return frame;
    frame.fill(m_colour);
    QPainter painter(&frame);
    if (!m_picture.isNull())
        painter.drawImage(frame.rect(), m_picture);
    for (const Layer &layer : layers) {
        const QImage shown = deviceImage(layer);
        if (!shown.isNull())
            painter.drawImage(layer.location, shown);
    }
    painter.end();
    return frame;
}
