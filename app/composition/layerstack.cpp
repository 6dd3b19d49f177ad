#include "composition/layerstack.h"

#include "composition/layershape.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

LayerStack::LayerStack(const QList<LayerShape *> &shapes)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    QRect area;
    for (const LayerShape *shape : shapes) {
        if (!shape->isEmpty())
            area |= shape->layerRect();
    }
    if (area.isEmpty() || qint64(area.width()) * area.height() > kMaxPixels)
        return;
    m_image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull())
        return;
    m_image.fill(Qt::transparent);
    // Each layer's uncovered part only: what opaque layers above it hide is drawn by them.
    // Written straight from the records, bottom up, so that no layer makes its see-through
    // tiles for this.
    for (const LayerShape *shape : shapes) {
        if (!shape->isEmpty())
            shape->writeParts(m_image, shape->uncovered(),
                              shape->layerRect().topLeft() - area.topLeft());
    }
    setPos(area.topLeft());
}

QRectF LayerStack::boundingRect() const
{
    return QRectF(m_image.rect());
}

void LayerStack::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (m_image.isNull())
        return;
    const QRect exposed = option->exposedRect.toAlignedRect().intersected(m_image.rect());
    if (!exposed.isEmpty())
        painter->drawImage(exposed, m_image, exposed);
}
