#include "composition/compositionscene.h"

#include "composition/layershape.h"
#include "composition/layerstack.h"

#include <QPainter>
#include <QRegion>

#include <utility>

const QColor CompositionScene::kBackdrop = QColor(38, 38, 38);

CompositionScene::CompositionScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // Items move on every drag step; the index would be rebuilt each time for a few dozen
    // items that a linear search finds as fast.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    updateSceneRect();
    connect(this, &QGraphicsScene::selectionChanged, this, &CompositionScene::selectionMoved);
}

CompositionScene::~CompositionScene()
{
    // The base destructor removes the items, and a selected one going emits selectionChanged
    // when this object is only a QGraphicsScene any more: nothing of this class may hear it.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &CompositionScene::selectionMoved);
    m_shapes.clear();
    clear();
}

void CompositionScene::setFrameSize(const QSize &size)
{
    if (size == m_frameSize || size.isEmpty())
        return;
    m_frameSize = size;
    scaleBackground();
    updateSceneRect();
    update();
}

void CompositionScene::setBackground(const QColor &colour)
{
    m_colour = colour;
    m_picture = QImage();
    m_scaledPicture = QPixmap();
    update();
}

void CompositionScene::setBackground(const QImage &picture)
{
    m_picture = picture;
    scaleBackground();
    update();
}

void CompositionScene::scaleBackground()
{
    // Scaled once to the frame, as the renderer draws it, so that a paint only copies.
    if (m_picture.isNull()) {
        m_scaledPicture = QPixmap();
        return;
    }
    QImage frame(m_frameSize, QImage::Format_RGB32);
    if (frame.isNull()) {
        m_scaledPicture = QPixmap();
        return;
    }
    frame.fill(m_colour);
    QPainter painter(&frame);
    painter.drawImage(frame.rect(), m_picture);
    painter.end();
    m_scaledPicture = QPixmap::fromImage(std::move(frame));
}

void CompositionScene::setLayers(const QList<CompositionRenderer::Layer> &layers)
{
    endDrag();
    bool changed = m_shapes.size() != layers.size();
    while (m_shapes.size() > layers.size())
        delete m_shapes.takeLast();
    while (m_shapes.size() < layers.size()) {
        auto *shape = new LayerShape(m_shapes.size());
        shape->setZValue(m_shapes.size());
        addItem(shape);
        m_shapes.append(shape);
    }
    bool shown = false;
    for (int i = 0; i < layers.size(); ++i) {
        changed = m_shapes.at(i)->setLayer(layers.at(i)) || changed;
        m_shapes.at(i)->setVisible(!m_shapes.at(i)->isEmpty());
        shown = shown || !m_shapes.at(i)->isEmpty();
    }
    if (changed)
        dropWhole();
    updateCover();
    updateSceneRect();
    if (m_opened || !shown)
        return;
    // The opening: when the layers are many deep, they are drawn from one picture written
    // straight from their records (about the work of drawing the composition once) instead of
    // each keyed layer making its see-through tiles.
    m_opened = true;
    if (isDeep(-1) && !flattenWhole())
        dropWhole();
}

bool CompositionScene::flattenWhole()
{
    // Every shape then draws no more than its selection's outline, the selected one's between
    // the layers below it (and itself) and those above.
    const int selected = selectedLayer();
    m_wholeSelected = selected;
    const auto flatten = [this](int from, int to, qreal z, LayerStack **into) {
        QList<LayerShape *> shapes;
        bool shown = false;
        for (int i = from; i < to; ++i) {
            shapes.append(m_shapes.at(i));
            shown = shown || !m_shapes.at(i)->isEmpty();
        }
        if (!shown)
            return true;
        auto *stack = new LayerStack(shapes);
        if (stack->isEmpty()) {
            delete stack;
            return false;
        }
        stack->setZValue(z);
        addItem(stack);
        *into = stack;
        return true;
    };
    const int split = selected < 0 ? m_shapes.size() : selected + 1;
    if (!flatten(0, split, -1, &m_whole)
        || !flatten(split, m_shapes.size(), split - 0.5, &m_wholeAbove))
        return false;
    if (!m_whole)
        std::swap(m_whole, m_wholeAbove);
    if (!m_whole)
        return false;
    for (LayerShape *s : m_shapes)
        s->setDrawnElsewhere(true);
    return true;
}

void CompositionScene::selectionMoved()
{
    if (m_selecting || !m_whole || selectedLayer() == m_wholeSelected)
        return;
    dropWhole();
    if (!flattenWhole())
        dropWhole();
}

void CompositionScene::dropWhole()
{
    delete m_whole;
    delete m_wholeAbove;
    m_whole = nullptr;
    m_wholeAbove = nullptr;
    for (LayerShape *s : m_shapes)
        s->setDrawnElsewhere(false);
}

bool CompositionScene::isDeep(int skipped) const
{
    // The pixels of the layers' uncovered parts against the area they cover.
    qint64 drawn = 0;
    QRect area;
    for (int i = 0; i < m_shapes.size(); ++i) {
        const LayerShape *s = m_shapes.at(i);
        if (i == skipped || s->isEmpty())
            continue;
        for (const QRect &part : s->uncovered())
            drawn += qint64(part.width()) * part.height();
        area |= s->layerRect();
    }
    return drawn > kFlattenDepth * qint64(area.width()) * area.height();
}

void CompositionScene::updateCover(int skipped)
{
    // From the top down: each layer shows what the opaque layers above it leave uncovered.
    // Only what a changed or moved layer covered or covers changes, and that is painted again
    // for the layer itself.
    QRegion covered;
    for (int i = m_shapes.size() - 1; i >= 0; --i) {
        LayerShape *s = m_shapes.at(i);
        if (s->isEmpty())
            continue;
        const QRect rect = s->layerRect();
        s->setUncovered(QRegion(rect).subtracted(covered));
        if (s->isOpaque() && i != skipped)
            covered += rect;
    }
}

LayerShape *CompositionScene::shape(int index) const
{
    return index >= 0 && index < m_shapes.size() ? m_shapes.at(index) : nullptr;
}

int CompositionScene::layerAt(const QPointF &point) const
{
    for (int i = m_shapes.size() - 1; i >= 0; --i) {
        const LayerShape *shape = m_shapes.at(i);
        if (!shape->isEmpty() && QRectF(shape->layerRect()).contains(point))
            return i;
    }
    return -1;
}

QRect CompositionScene::layerRect(int index) const
{
    const LayerShape *s = shape(index);
    return s ? s->layerRect() : QRect();
}

QList<QRect> CompositionScene::otherRects(int index) const
{
    QList<QRect> rects;
    for (int i = 0; i < m_shapes.size(); ++i) {
        if (i != index && !m_shapes.at(i)->isEmpty())
            rects.append(m_shapes.at(i)->layerRect());
    }
    return rects;
}

void CompositionScene::moveLayer(int index, const QPoint &position)
{
    if (LayerShape *s = shape(index)) {
        if (s->pos() != QPointF(position))
            dropWhole();
        s->setPos(position);
        updateCover();
    }
}

void CompositionScene::beginDrag(int index)
{
    endDrag();
    if (!shape(index))
        return;
    dropWhole();
    // The others as they show with the dragged layer gone from its place.
    updateCover(index);
    // Flattened only when the layers drawn under the path are several deep.
    if (!isDeep(index)) {
        updateCover();
        return;
    }
    const auto flatten = [this, index](int from, int to, qreal z) -> LayerStack * {
        QList<LayerShape *> shapes;
        for (int i = from; i < to; ++i)
            shapes.append(m_shapes.at(i));
        auto *stack = new LayerStack(shapes);
        if (stack->isEmpty()) {
            delete stack;
            return nullptr;
        }
        for (LayerShape *s : shapes)
            s->setVisible(false);
        stack->setZValue(z);
        addItem(stack);
        return stack;
    };
    m_below = flatten(0, index, index - 0.5);
    m_above = flatten(index + 1, m_shapes.size(), index + 0.5);
    updateCover();
}

void CompositionScene::endDrag()
{
    if (!isFlattened())
        return;
    delete m_below;
    delete m_above;
    m_below = nullptr;
    m_above = nullptr;
    for (LayerShape *s : m_shapes)
        s->setVisible(!s->isEmpty());
}

void CompositionScene::setSelectedLayer(int index)
{
    // The flattened stack follows once, for the new selection.
    m_selecting = true;
    for (int i = 0; i < m_shapes.size(); ++i) {
        if (m_shapes.at(i)->isSelected() != (i == index))
            m_shapes.at(i)->setSelected(i == index);
    }
    m_selecting = false;
    selectionMoved();
}

int CompositionScene::selectedLayer() const
{
    for (int i = 0; i < m_shapes.size(); ++i) {
        if (m_shapes.at(i)->isSelected())
            return i;
    }
    return -1;
}

void CompositionScene::setGuides(bool vertical, int x, bool horizontal, int y)
{
    if (vertical == m_guideX && horizontal == m_guideY && x == m_guideXAt && y == m_guideYAt)
        return;
    // Only the lines' own rows and columns are painted again.
    const QRectF area = sceneRect();
    const auto column = [&area](int at) { return QRectF(at - 2, area.top(), 4, area.height()); };
    const auto row = [&area](int at) { return QRectF(area.left(), at - 2, area.width(), 4); };
    if (m_guideX)
        invalidate(column(m_guideXAt), QGraphicsScene::ForegroundLayer);
    if (m_guideY)
        invalidate(row(m_guideYAt), QGraphicsScene::ForegroundLayer);
    m_guideX = vertical;
    m_guideY = horizontal;
    m_guideXAt = x;
    m_guideYAt = y;
    if (m_guideX)
        invalidate(column(m_guideXAt), QGraphicsScene::ForegroundLayer);
    if (m_guideY)
        invalidate(row(m_guideYAt), QGraphicsScene::ForegroundLayer);
}

void CompositionScene::clearGuides()
{
    setGuides(false, 0, false, 0);
}

void CompositionScene::updateSceneRect()
{
    QRectF content = frameRect();
    for (const LayerShape *s : m_shapes) {
        if (!s->isEmpty())
            content = content.united(s->layerRect());
    }
    const QRectF wanted = content.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    // The scene only grows while open, so that the view does not jump under a drag.
    const QRectF grown = sceneRect().united(wanted);
    if (grown != sceneRect())
        setSceneRect(grown);
}

void CompositionScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, kBackdrop);
    const QRectF frame = QRectF(frameRect()).intersected(rect);
    if (frame.isEmpty())
        return;
    if (!m_scaledPicture.isNull())
        painter->drawPixmap(frame, m_scaledPicture, frame);
    else
        painter->fillRect(frame, m_colour);
}

void CompositionScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    // What lies outside the frame is not on the device's picture: dimmed.
    const QRegion outside = QRegion(rect.toAlignedRect()).subtracted(QRegion(frameRect()));
    const QColor dim(0, 0, 0, kDimAlpha);
    for (const QRect &part : outside)
        painter->fillRect(part, dim);

    QPen pen(QColor(0, 200, 255));
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter->setPen(pen);
    if (m_guideX)
        painter->drawLine(QLineF(m_guideXAt, sceneRect().top(), m_guideXAt, sceneRect().bottom()));
    if (m_guideY)
        painter->drawLine(QLineF(sceneRect().left(), m_guideYAt, sceneRect().right(), m_guideYAt));
}
