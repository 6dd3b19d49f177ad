#pragma once

#include "canvas/compositionrenderer.h"

#include <QGraphicsItem>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>

// One layer of the composition view: what the device shows of it
// (CompositionRenderer::deviceImage), made once per change of the layer's pixels, crop or key
// and kept in the format the raster paint engine draws without converting (RGB32 for an opaque
// layer, premultiplied ARGB32 for a keyed one), so that a paint only copies pixels. Its
// position is the layer's location in picture pixels. The scene tells it which part of it no
// opaque layer above covers; a paint draws only that part.
class LayerShape : public QGraphicsItem {
public:
    explicit LayerShape(int index);

    int index() const { return m_index; }

    // Takes the layer: the image is made again only when what the device shows of it may
    // have changed (other pixels, crop or key); the position is always taken.
    void setLayer(const CompositionRenderer::Layer &layer);
    // The layer's rectangle in the picture.
    QRect layerRect() const;
    bool isEmpty() const { return m_image.isNull(); }
    // True when every pixel is drawn opaque (no key, no alpha): it hides what lies below.
    bool isOpaque() const { return m_image.format() == QImage::Format_RGB32; }
    // What the device shows of the layer, as drawn.
    const QImage &image() const { return m_image; }

    // The part of the layer (in picture pixels) that is not hidden by opaque layers above.
    void setUncovered(const QRegion &region);
    QRegion uncovered() const { return m_uncovered; }

    // The device image in a format drawn as it is: keyed pixels stay transparent.
    static QImage drawnImage(QImage deviceImage, bool opaqueSource);
    // The layer with its image as its record keeps it (opaque, the packed colour bytes), which
    // is what the device receives.
    static CompositionRenderer::Layer recorded(CompositionRenderer::Layer layer);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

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
    QImage m_image;
    // In the item's own coordinates.
    QRegion m_uncovered;
};
