#include "undo/cropswitchcommand.h"

#include <QCoreApplication>

CropSwitchCommand::CropSwitchCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, QCoreApplication::translate("UndoHistory", "OSD截取开关"),
                     std::move(change))
{
}

LayerCommand *CropSwitchCommand::relocated()
{
    return new CropSwitchCommand(std::move(*this));
}
