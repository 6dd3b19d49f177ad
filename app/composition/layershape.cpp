/*
 * Draws one layer of the composition from its recorded pixels. setLayer compares a small summary
 * of the layer with the last one and resets the cached pixels only when it differs; an unkeyed
 * layer then shares the record's image, while a keyed one fills m_keyed tile by tile as drawParts
 * reaches it. setUncovered limits what paint draws and relies on the item's position, so it
 * belongs after setLayer. writeParts bypasses the tiles and writes straight from the record into
 * another image.
 */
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
    // The key identifies the shared pixel data, so no pixels are compared; an equal image held in
    // other memory counts as changed.
    look.imageKey = layer.image.cacheKey();
    look.cutEnabled = layer.cutEnabled;
    look.cutRect = layer.cutRect;
    look.keyed = layer.keyed;
    look.fillValid = layer.fill.isValid();
    look.fill = look.fillValid ? layer.fill.rgb() : 0;
    return look;
}

// Takes the image by value so that the ARGB32 case can relabel its bits in place; if that is
// refused, or the source is not known to be opaque, a real conversion follows.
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

bool LayerShape::setLayer(const CompositionRenderer::Layer &layer)
{
    // Taken from the layer as passed in: recorded replaces the image, so the key of m_layer's
    // image could not be compared with the next call's.
    const Look look = lookOf(layer);
    bool changed = false;
    if (!m_made || !(look == m_look)) {
        changed = true;
        // Must come before m_size changes, because boundingRect is computed from it and the scene
        // still has to find the item under its old bounds.
        prepareGeometryChange();
        m_layer = recorded(layer);
        m_shownRect = CompositionRenderer::shownRect(m_layer);
        m_size = m_shownRect.size();
        m_opaque = QImage();
        m_keyed = QImage();
        m_tileMade.clear();
        m_columns = 0;
        // The record's pixels are opaque: as RGB32 they are drawn, or keyed into premultiplied
        // pixels, bit for bit.
        if (m_layer.image.format() != QImage::Format_RGB32)
            m_layer.image = m_layer.image.convertToFormat(QImage::Format_RGB32);
        if (!m_size.isEmpty() && !m_layer.keyed) {
            // Drawn from the record's pixels themselves: no copy.
            m_opaque = m_layer.image;
        } else if (!m_size.isEmpty()) {
            // Rounds up, so 600 x 300 pixels take 3 columns and 2 rows, six flags in all.
            m_columns = (m_size.width() + kTile - 1) / kTile;
            m_tileMade.fill(false, m_columns * ((m_size.height() + kTile - 1) / kTile));
        }
        // A changed layer counts as wholly visible until setUncovered is called again.
        m_uncovered = QRegion(QRect(QPoint(0, 0), m_size));
        m_look = look;
        m_made = true;
        update();
    }
    if (pos() != QPointF(layer.location)) {
        changed = true;
        setPos(layer.location);
    }
    return changed;
}

// Allocates m_keyed for the first tile and fills just the one asked for; the rest of the image
// holds unset pixels, so nothing may be drawn from it before its tile is made.
void LayerShape::makeTile(int column, int row)
{
    const int index = row * m_columns + column;
    if (m_tileMade.at(index))
        return;
    if (m_keyed.isNull()) {
        // Mostly shown, it will be written nearly whole: its pages are had at once. Mostly
        // hidden, its pages are taken as the tiles are written.
        qint64 shown = 0;
        for (const QRect &part : m_uncovered)
            shown += qint64(part.width()) * part.height();
        const bool mostlyShown = 2 * shown >= qint64(m_size.width()) * m_size.height();
        m_keyed = mostlyShown
            ? CompositionRenderer::newFullImage(m_size, QImage::Format_ARGB32_Premultiplied)
            : QImage(m_size, QImage::Format_ARGB32_Premultiplied);
        // No tile is marked as made, so the next paint tries the allocation again.
        if (m_keyed.isNull())
            return;
    }
    // Edge tiles are passed unclipped: in a layer 600 wide the third column runs from 512 to 767.
    CompositionRenderer::deviceImageInto(m_layer, QRect(column * kTile, row * kTile, kTile, kTile),
                                         m_keyed);
    m_tileMade[index] = true;
}

void LayerShape::setUncovered(const QRegion &region)
{
    m_uncovered = region.translated(-pos().toPoint());
}

// The parts must lie within the layer, as paint ensures by clipping, since the tile flags are
// indexed from their coordinates.
void LayerShape::drawParts(QPainter *painter, const QRegion &parts, const QPoint &offset)
{
    for (const QRect &part : parts) {
        if (!m_opaque.isNull()) {
            painter->drawImage(part.translated(offset), m_opaque,
                               part.translated(m_shownRect.topLeft()));
            continue;
        }
        // Each tile the part reaches, made when first drawn; then the part in one copy.
        for (int row = part.top() / kTile; row <= part.bottom() / kTile; ++row) {
            // right() is the last column inside the part, so columns 200 to 520 reach tiles 0 to
            // 2.
            for (int column = part.left() / kTile; column <= part.right() / kTile; ++column)
                makeTile(column, row);
        }
        if (!m_keyed.isNull())
            painter->drawImage(part.translated(offset), m_keyed, part);
    }
}

void LayerShape::writeParts(QImage &out, const QRegion &parts, const QPoint &offset) const
{
    if (isEmpty() || out.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    // The record's pixels are opaque RGB32 (setLayer): each one written is opaque, each keyed
    // one fully transparent, so writing is drawing over.
    const bool keyed = m_layer.keyed && m_layer.fill.isValid();
    // Only the three colour bytes are compared; a keyed layer without a valid fill is written
    // whole.
    const QRgb key = m_layer.fill.rgb() & RGB_MASK;
    const QRect layerArea(QPoint(0, 0), m_size);
    for (const QRect &region : parts) {
        // Clips to the layer, the target and the record. With offset (-10, 0), the target's left
        // edge falls on layer column 10, and writing starts no further left.
        const QRect part
            = region.intersected(layerArea)
                  .intersected(out.rect().translated(-offset))
                  .intersected(m_layer.image.rect().translated(-m_shownRect.topLeft()));
        if (part.isEmpty())
            continue;
        const QPoint from = part.topLeft() + m_shownRect.topLeft();
        const QPoint to = part.topLeft() + offset;
        const int width = part.width();
        for (int y = 0; y < part.height(); ++y) {
            const auto *in
                = reinterpret_cast<const QRgb *>(m_layer.image.constScanLine(from.y() + y))
                + from.x();
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(to.y() + y)) + to.x();
            if (!keyed) {
                for (int x = 0; x < width; ++x)
                    line[x] = in[x] | 0xff000000u;
                continue;
            }
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = in[x] | 0xff000000u;
                // A match leaves what is already in the target: with key 0x00ff00, the pixel
                // 0xff00ff00 is skipped.
                if ((pixel & RGB_MASK) != key)
                    line[x] = pixel;
            }
        }
    }
}

void LayerShape::setDrawnElsewhere(bool elsewhere)
{
    if (elsewhere == m_drawnElsewhere)
        return;
    m_drawnElsewhere = elsewhere;
    update();
}

QRectF LayerShape::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_size));
}

void LayerShape::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (isEmpty())
        return;
    // Whole pixels of the exposed part that no opaque layer above hides.
    const QRect exposed
        = option->exposedRect.toAlignedRect().intersected(QRect(QPoint(0, 0), m_size));
    if (!m_drawnElsewhere)
        drawParts(painter, m_uncovered.intersected(exposed), QPoint(0, 0));
    // Stands apart from the check above, so a layer drawn by the flattened picture still shows its
    // selection.
    if (option->state & QStyle::State_Selected) {
        QPen pen(QColor(255, 160, 40));
        pen.setCosmetic(true);
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
}
