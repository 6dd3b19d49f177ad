#pragma once

#include "canvas/compositionrenderer.h"

#include <QColor>
#include <QGraphicsScene>
#include <QList>
#include <QPixmap>
#include <QRect>

class LayerShape;
class LayerStack;

// The composition as the device shows it, in picture pixels: the output frame with its
// background, every layer (one LayerShape per tab, the first tab at the bottom) and, over
// them, a dimming of all that lies outside the frame and the lines a dragged layer snaps to.
class CompositionScene : public QGraphicsScene {
    Q_OBJECT

public:
    // The scene reaches this far beyond the frame and the layers, so that a layer can be
    // dragged out of the frame and back.
    static constexpr int kMargin = 200;
    // The part of the darkness laid over what lies outside the frame (of 255).
    static constexpr int kDimAlpha = 150;
    static const QColor kBackdrop;
    // A drag flattens the other layers when more than this many of them are drawn, on
    // average, at each pixel they cover.
    static constexpr int kFlattenDepth = 3;

    explicit CompositionScene(QObject *parent = nullptr);
    ~CompositionScene() override;

    void setFrameSize(const QSize &size);
    QRect frameRect() const { return QRect(QPoint(0, 0), m_frameSize); }
    void setBackground(const QColor &colour);
    // A picture scaled to fill the frame; a null picture leaves the solid colour.
    void setBackground(const QImage &picture);

    // Takes the composition: one entry per tab in tab order (an empty image for a tab without
    // a layer). Shapes whose layer looks the same keep their pixmaps. The first composition
    // with anything shown, when many layers are drawn at each pixel, is drawn from one
    // flattened picture of the whole stack, so that no layer makes its see-through tiles
    // until the stack changes or a drag begins.
    void setLayers(const QList<CompositionRenderer::Layer> &layers);
    int layerCount() const { return m_shapes.size(); }
    LayerShape *shape(int index) const;
    // The index of the topmost layer under the point, or -1.
    int layerAt(const QPointF &point) const;
    QRect layerRect(int index) const;
    // The rectangles of every layer shown but the one at index.
    QList<QRect> otherRects(int index) const;
    void moveLayer(int index, const QPoint &position);

    // A drag of the layer at index begins: when many layers would be drawn under its path,
    // those below it and those above are each flattened into one picture until endDrag.
    void beginDrag(int index);
    void endDrag();
    bool isFlattened() const { return m_below || m_above; }
    // True while the whole stack is drawn from one picture (since the opening, unchanged).
    bool isWholeFlattened() const { return m_whole; }
    // The outline of the selected layer lies between the layers below and above it: then two
    // pictures.
    bool isWholeSplit() const { return m_wholeAbove; }

    void setSelectedLayer(int index);
    int selectedLayer() const;

    // The lines the dragged layer snapped to, drawn over the composition; cleared with
    // clearGuides.
    void setGuides(bool vertical, int x, bool horizontal, int y);
    void clearGuides();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void updateSceneRect();
    // True when the layers but skipped would be drawn more than kFlattenDepth deep.
    bool isDeep(int skipped) const;
    // The layers' own pixels are drawn again, each by its shape.
    void dropWhole();
    // Draws the stack from one picture, or two around the selected layer; false when a part
    // cannot be flattened.
    bool flattenWhole();
    void selectionMoved();
    // skipped: a layer that hides nothing (the one a drag takes away).
    void updateCover(int skipped = -1);
    void scaleBackground();

    QSize m_frameSize = CompositionRenderer::kDefaultFrame;
    QColor m_colour = Qt::black;
    QImage m_picture;
    QPixmap m_scaledPicture;
    QList<LayerShape *> m_shapes;
    LayerStack *m_below = nullptr;
    LayerStack *m_above = nullptr;
    LayerStack *m_whole = nullptr;
    LayerStack *m_wholeAbove = nullptr;
    int m_wholeSelected = -1;
    bool m_selecting = false;
    bool m_opened = false;
    bool m_guideX = false;
    bool m_guideY = false;
    int m_guideXAt = 0;
    int m_guideYAt = 0;
};
