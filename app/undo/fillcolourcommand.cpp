#include "undo/fillcolourcommand.h"

#include <QCoreApplication>

FillColourCommand::FillColourCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, QCoreApplication::translate("UndoHistory", "填充色"),
                     std::move(change))
{
}

LayerCommand *FillColourCommand::relocated()
{
    return new FillColourCommand(std::move(*this));
}
