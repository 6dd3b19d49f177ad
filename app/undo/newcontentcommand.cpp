/*
 * relocated() moves the step into a new object of this same class.
 */
#include "undo/newcontentcommand.h"

NewContentCommand::NewContentCommand(UndoHistory *history, QWidget *page, OSDItem *newItem)
    : LayerSwapCommand(history, page, newItem, true)
{
}

LayerCommand *NewContentCommand::relocated()
{
    return new NewContentCommand(std::move(*this));
}
