#pragma once

#include "undo/layercommand.h"
#include "undo/packedimage.h"
#include "undo/packedlayer.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "canvas/osditem.h"

// Puts a new layer item (or none) in a tab in place of the one it shows: new picture or
// text content (undo brings back the layer it replaced) or "删除" (the layer taken off its
// canvas; the tab stays). The step keeps the item that is out of the scene: the old one
// while applied, the new one while undone, and frees it when the history drops the step.
// While out of the scene an item's pictures (and the tab's unkeyed image that went with
// the old layer) are kept compressed; they are unpacked when the item goes back.
class LayerSwapCommand : public LayerCommand {
public:
    // New content: the tab's unkeyed image goes with the old layer; named by the new
    // layer's kind.
    LayerSwapCommand(UndoHistory *history, QWidget *page, OSDItem *newItem);
    // "删除": the tab's layer taken off.
    LayerSwapCommand(UndoHistory *history, QWidget *page);
    ~LayerSwapCommand() override;

    void addHeldImages(ImageLedger &ledger) const override;
    LayerCommand *relocated() override;

protected:
    LayerSwapCommand(LayerSwapCommand &&other) = default;

    void apply() override;
    void revert() override;

private:
    QPointer<QWidget> page;
    QPointer<OSDItem> newItem;
    QList<QPointer<OSDItem>> oldItems;
    // The pictures of oldItems while applied, one for each, and of newItem while undone.
    QList<PackedLayer> oldPictures;
    PackedLayer newPictures;
    bool dropsUnkeyed;
    bool hasOldUnkeyed = false;
    PackedImage oldUnkeyed;
    bool firstApply = true;
};
