#pragma once

#include "undo/layerswapcommand.h"

// New picture or text content placed in a tab; undo brings back the layer it replaced.
class NewContentCommand : public LayerSwapCommand {
public:
    NewContentCommand(UndoHistory *history, QWidget *page, OSDItem *newItem);
    LayerCommand *relocated() override;

private:
    NewContentCommand(NewContentCommand &&other) = default;
};
