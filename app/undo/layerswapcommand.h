#pragma once

#include "undo/layercommand.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "canvas/osditem.h"

// Puts a new layer item (or none) in a tab in place of the one it shows. The step keeps
// the item that is out of the scene: the old one while applied, the new one while undone,
// and frees it when the history drops the step.
class LayerSwapCommand : public LayerCommand {
public:
    ~LayerSwapCommand() override;

    void addHeldImages(ImageLedger &ledger) const override;

protected:
    // dropsUnkeyed: the tab's unkeyed image goes with the old layer (new content).
    LayerSwapCommand(UndoHistory *history, QWidget *page, OSDItem *newItem, bool dropsUnkeyed);
    LayerSwapCommand(LayerSwapCommand &&other) = default;

    void apply() override;
    void revert() override;

private:
    QPointer<QWidget> page;
    QPointer<OSDItem> newItem;
    QList<QPointer<OSDItem>> oldItems;
    bool dropsUnkeyed;
    bool hasOldUnkeyed = false;
    QImage oldUnkeyed;
    bool firstApply = true;
};
