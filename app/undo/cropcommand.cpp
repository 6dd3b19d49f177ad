#include "undo/cropcommand.h"

#include <QCoreApplication>

CropCommand::CropCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, QCoreApplication::translate("UndoHistory", "截取"), std::move(change))
{
}

LayerCommand *CropCommand::relocated()
{
    return new CropCommand(std::move(*this));
}
