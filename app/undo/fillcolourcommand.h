#pragma once

#include "undo/inplacecommand.h"

// A new fill colour chosen; the layer takes it at its next keying.
class FillColourCommand : public InPlaceCommand {
public:
    FillColourCommand(UndoHistory *history, Change change);

    LayerCommand *relocated() override;

private:
    FillColourCommand(FillColourCommand &&other) = default;
};
