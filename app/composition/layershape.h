#pragma once

#include "canvas/compositionrenderer.h"

#include <QGraphicsItem>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QVector>

class QPainter;

// One layer of the composition view: what the device shows of it
// (CompositionRenderer::deviceImage) in the format the raster paint engine draws without
// converting. An opaque layer draws its record's pixels as they are (RGB32, shared with the
// layer); a keyed one is made into an image of premultiplied ARGB32 tile by tile, each tile
// once, when first drawn, and kept until the layer changes, so that parts that opaque layers
// above hide are never made (nor their memory touched). Its position is the layer's location in
// picture pixels. The scene tells it which part of it no opaque layer above covers; a paint draws
// only that part. While a flattened picture of the stack draws its pixels, it draws only the
// selection's outline and makes no tile.
class LayerShape : public QGraphicsItem {
public:
    static constexpr int kTile = 256;

    explicit LayerShape(int index);

    int index() const { return m_index; }

    // Takes the layer: what it draws is made again only when what the device shows of it may
    // have changed (other pixels, crop or key); the position is always taken. True when the
    // layer looks different or stands elsewhere.
    bool setLayer(const CompositionRenderer::Layer &layer);
    // The layer's rectangle in the picture.
    QRect layerRect() const { return QRect(pos().toPoint(), m_size); }
    bool isEmpty() const { return m_size.isEmpty(); }
    // True when every pixel is drawn opaque (no key, no alpha): it hides what lies below.
    bool isOpaque() const { return !isEmpty() && !m_layer.keyed; }

    // The part of the layer (in picture pixels) that is not hidden by opaque layers above.
    void setUncovered(const QRegion &region);
    // In the layer's own coordinates.
    QRegion uncovered() const { return m_uncovered; }
    // Draws the parts (layer coordinates) with the layer's top-left at offset.
    void drawParts(QPainter *painter, const QRegion &parts, const QPoint &offset);
    // Writes what the device shows of the parts (layer coordinates) straight from the record
    // into out (premultiplied ARGB32) with the layer's top-left at offset, as drawing them
    // over it would: a keyed pixel leaves what is there. No tile is made.
    void writeParts(QImage &out, const QRegion &parts, const QPoint &offset) const;
    // While set, a flattened picture of the stack draws the layer's pixels: a paint draws only
    // the selection's outline.
    void setDrawnElsewhere(bool elsewhere);
    bool isDrawnElsewhere() const { return m_drawnElsewhere; }
    // True once any see-through tile of a keyed layer has been made.
    bool hasKeyedTiles() const { return !m_keyed.isNull(); }

    // The layer with its image as its record keeps it (opaque, the packed colour bytes), which
    // is what the device receives.
    static CompositionRenderer::Layer recorded(CompositionRenderer::Layer layer);
    // A device image in the format the raster engine draws as it is.
    static QImage drawnImage(QImage deviceImage, bool opaqueSource);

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
    // Makes the tile when it is not made yet.
    void makeTile(int column, int row);

    int m_index;
    Look m_look;
    bool m_made = false;
    // The layer with its record's pixels; for an opaque layer m_shown is what is drawn.
    CompositionRenderer::Layer m_layer;
    QRect m_shownRect;
    QImage m_opaque;
    QSize m_size;
    int m_columns = 0;
    QImage m_keyed;
    QVector<bool> m_tileMade;
    QRegion m_uncovered;
    bool m_drawnElsewhere = false;
};
