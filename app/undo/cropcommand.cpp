/*
 * Carries a crop through InPlaceCommand, with relocated() moving it into a new CropCommand.
 */
#include "undo/cropcommand.h"

CropCommand::CropCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, std::move(change))
{
}

LayerCommand *CropCommand::relocated()
{
    return new CropCommand(std::move(*this));
}
