#pragma once

#include "undo/inplacecommand.h"

// A colour picked on the layer: the three ranges narrowed to it and the layer keyed.
class PickCommand : public InPlaceCommand {
public:
    PickCommand(UndoHistory *history, Change change);

    LayerCommand *relocated() override;

private:
    PickCommand(PickCommand &&other) = default;
};
