#pragma once

#include "undo/inplacecommand.h"

// The key reset: full ranges, black fill, the layer back to its unkeyed image.
class KeyResetCommand : public InPlaceCommand {
public:
    KeyResetCommand(UndoHistory *history, Change change);

    LayerCommand *relocated() override;

private:
    KeyResetCommand(KeyResetCommand &&other) = default;
};
