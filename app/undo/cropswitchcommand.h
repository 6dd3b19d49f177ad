#pragma once

#include "undo/inplacecommand.h"

// The crop switch turned on or off: the canvas shows the cropped or the full image.
class CropSwitchCommand : public InPlaceCommand {
public:
    CropSwitchCommand(UndoHistory *history, Change change);

    LayerCommand *relocated() override;

private:
    CropSwitchCommand(CropSwitchCommand &&other) = default;
};
