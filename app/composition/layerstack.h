#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QRect>

class LayerShape;

// Several layers flattened into one picture, drawn in their place while another layer is
// dragged over or under them: a drag step then draws two pictures and the dragged layer
// instead of every layer under the pointer's path.
class LayerStack : public QGraphicsItem {
public:
    // shapes from the bottom up; an empty stack when they cannot be flattened (nothing
    // shown, or larger than kMaxPixels).
    explicit LayerStack(const QList<LayerShape *> &shapes);

    static constexpr qint64 kMaxPixels = qint64(48) << 20;

    bool isEmpty() const { return m_image.isNull(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage m_image;
};
