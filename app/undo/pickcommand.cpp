#include "undo/pickcommand.h"

#include <QCoreApplication>

PickCommand::PickCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, QCoreApplication::translate("UndoHistory", "取色"), std::move(change))
{
}

LayerCommand *PickCommand::relocated()
{
    return new PickCommand(std::move(*this));
}
