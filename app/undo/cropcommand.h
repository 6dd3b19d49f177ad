#pragma once

#include "undo/inplacecommand.h"

// A crop accepted in the crop dialog: the layer's cut image and its new record.
class CropCommand : public InPlaceCommand {
public:
    CropCommand(UndoHistory *history, Change change);

    LayerCommand *relocated() override;

private:
    CropCommand(CropCommand &&other) = default;
};
