/*
 * Hands the colour change to InPlaceCommand, and relocated() moves its states into a new object.
 */
#include "undo/fillcolourcommand.h"

FillColourCommand::FillColourCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, std::move(change))
{
}

LayerCommand *FillColourCommand::relocated()
{
    return new FillColourCommand(std::move(*this));
}
