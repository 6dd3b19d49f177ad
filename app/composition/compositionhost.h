#pragma once

#include "canvas/compositionrenderer.h"

#include <QList>
#include <QPoint>

// What the composition view asks of the main window: the layers as their records describe
// them, and the window's own ways of selecting and moving a layer (so that the tab's fields and
// the undo history follow as they do for the window's own controls). Layers are named by the
// index of their tab.
class CompositionHost {
public:
    virtual ~CompositionHost() = default;

    // One entry per tab, in tab order; a tab without a layer gives an empty image.
    virtual QList<CompositionRenderer::Layer> compositionLayers() const = 0;
    virtual int currentLayerIndex() const = 0;
    // Makes the layer's tab the current one.
    virtual void selectLayer(int index) = 0;
    // A drag of a layer: the moves between begin and end are one step of the history.
    virtual void beginLayerMove(int index) = 0;
    // Moves the layer to position (kept within the window's range of positions) and returns
    // where it went.
    virtual QPoint moveLayer(int index, const QPoint &position) = 0;
    virtual void endLayerMove(int index) = 0;
    // An arrow key: the layer moved by offset as the canvas's arrow keys move it.
    virtual void nudgeLayerAt(int index, const QPoint &offset) = 0;
};
