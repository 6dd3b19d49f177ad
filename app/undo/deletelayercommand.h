#pragma once

#include "undo/layerswapcommand.h"

// "删除": the layer taken off its canvas; the tab stays.
class DeleteLayerCommand : public LayerSwapCommand {
public:
    DeleteLayerCommand(UndoHistory *history, QWidget *page);
    LayerCommand *relocated() override;

private:
    DeleteLayerCommand(DeleteLayerCommand &&other) = default;
};
