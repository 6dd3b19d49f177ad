#include "composition/layershape.h"

#include "exchange/layerrecords.h"

#include <QPixmap>

LayerShape::LayerShape(int index)
    : m_index(index)
{
    // Hits and exposure by the rectangle: no per-pixel shape to build from the pixmap.
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    setTransformationMode(Qt::FastTransformation);
    setFlag(QGraphicsItem::ItemIsSelectable);
}

bool LayerShape::Look::operator==(const Look &other) const
{
    return imageKey == other.imageKey && cutEnabled == other.cutEnabled && cutRect == other.cutRect
        && keyed == other.keyed && fill == other.fill && fillValid == other.fillValid;
}

LayerShape::Look LayerShape::lookOf(const CompositionRenderer::Layer &layer)
{
    Look look;
    look.imageKey = layer.image.cacheKey();
    look.cutEnabled = layer.cutEnabled;
    look.cutRect = layer.cutRect;
    look.keyed = layer.keyed;
    look.fillValid = layer.fill.isValid();
    look.fill = look.fillValid ? layer.fill.rgb() : 0;
    return look;
}

QPixmap LayerShape::pixmapOf(QImage deviceImage)
{
    if (deviceImage.isNull())
        return QPixmap();
    return QPixmap::fromImage(std::move(deviceImage), Qt::NoFormatConversion);
}

CompositionRenderer::Layer LayerShape::recorded(CompositionRenderer::Layer layer)
{
    layer.image = LayerRecords::savedImage(layer.image);
    return layer;
}

void LayerShape::setLayer(const CompositionRenderer::Layer &layer)
{
    const Look look = lookOf(layer);
    if (!m_made || !(look == m_look)) {
        setPixmap(pixmapOf(CompositionRenderer::deviceImage(recorded(layer))));
        m_look = look;
        m_made = true;
    }
    if (pos() != QPointF(layer.location))
        setPos(layer.location);
}

QRect LayerShape::layerRect() const
{
    return QRect(pos().toPoint(), pixmap().size());
}
