/*
 * Builds a colour-pick step from its change and moves it when relocated.
 */
#include "undo/pickcommand.h"

PickCommand::PickCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, std::move(change))
{
}

LayerCommand *PickCommand::relocated()
{
    return new PickCommand(std::move(*this));
}
