#include "composition/layershape.h"

#include "exchange/layerrecords.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

LayerShape::LayerShape(int index)
    : m_index(index)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    // The paint needs the exposed part, to draw no more of the layer than it must.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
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

QImage LayerShape::drawnImage(QImage deviceImage, bool opaqueSource)
{
    switch (deviceImage.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return deviceImage;
    case QImage::Format_ARGB32:
        // Keyed from opaque pixels, every pixel is either opaque or fully transparent: the
        // same bits premultiplied.
        if (opaqueSource && deviceImage.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
            return deviceImage;
        return deviceImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    default:
        return deviceImage.convertToFormat(deviceImage.hasAlphaChannel()
                                               ? QImage::Format_ARGB32_Premultiplied
                                               : QImage::Format_RGB32);
    }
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
        prepareGeometryChange();
        const CompositionRenderer::Layer saved = recorded(layer);
        const bool opaqueSource = saved.image.format() == QImage::Format_RGB32;
        m_image = drawnImage(CompositionRenderer::deviceImage(saved), opaqueSource);
        m_uncovered = QRegion(m_image.rect());
        m_look = look;
        m_made = true;
        update();
    }
    if (pos() != QPointF(layer.location))
        setPos(layer.location);
}

QRect LayerShape::layerRect() const
{
    return QRect(pos().toPoint(), m_image.size());
}

void LayerShape::setUncovered(const QRegion &region)
{
    m_uncovered = region.translated(-pos().toPoint());
}

QRectF LayerShape::boundingRect() const
{
    return QRectF(m_image.rect());
}

void LayerShape::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (m_image.isNull())
        return;
    // Whole pixels of the exposed part that no opaque layer above hides, each drawn as one
    // copy of its rectangle.
    const QRect exposed = option->exposedRect.toAlignedRect().intersected(m_image.rect());
    for (const QRect &part : m_uncovered.intersected(exposed))
        painter->drawImage(part, m_image, part);
    if (option->state & QStyle::State_Selected) {
        QPen pen(QColor(255, 160, 40));
        pen.setCosmetic(true);
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(m_image.rect()));
    }
}
