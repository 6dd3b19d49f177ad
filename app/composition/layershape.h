#pragma once

#include "canvas/compositionrenderer.h"

#include <QGraphicsPixmapItem>
#include <QRect>
#include <QRgb>

// One layer of the composition view: the pixmap of what the device shows of it
// (CompositionRenderer::deviceImage), made once per change of the layer's pixels, crop or key
// and drawn as it is on every paint. Its position is the layer's location in picture pixels.
class LayerShape : public QGraphicsPixmapItem {
public:
    explicit LayerShape(int index);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Takes the layer: the pixmap is made again only when what the device shows of it may
    // have changed (other pixels, crop or key); the position is always taken.
    void setLayer(const CompositionRenderer::Layer &layer);
    // The layer's rectangle in the picture.
    QRect layerRect() const;
    bool isEmpty() const { return pixmap().isNull(); }

    // The pixmap of a device image as drawn: keyed pixels stay transparent.
    static QPixmap pixmapOf(QImage deviceImage);
    // The layer with its image as its record keeps it (opaque, the packed colour bytes), which
    // is what the device receives.
    static CompositionRenderer::Layer recorded(CompositionRenderer::Layer layer);

private:
    struct Look {
        qint64 imageKey = 0;
        bool cutEnabled = false;
        QRect cutRect;
        bool keyed = false;
        QRgb fill = 0;
        bool fillValid = false;
        bool operator==(const Look &other) const;
    };
    static Look lookOf(const CompositionRenderer::Layer &layer);

    int m_index;
    Look m_look;
    bool m_made = false;
};
