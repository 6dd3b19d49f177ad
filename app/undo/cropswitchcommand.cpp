/*
 * Runs the crop switch through InPlaceCommand's stored states; relocated() keeps the step's own
 * type.
 */
#include "undo/cropswitchcommand.h"

CropSwitchCommand::CropSwitchCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, std::move(change))
{
}

LayerCommand *CropSwitchCommand::relocated()
{
    return new CropSwitchCommand(std::move(*this));
}
