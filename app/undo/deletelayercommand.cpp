#include "undo/deletelayercommand.h"

#include <QCoreApplication>

DeleteLayerCommand::DeleteLayerCommand(UndoHistory *history, QWidget *page)
    : LayerSwapCommand(history, QCoreApplication::translate("UndoHistory", "删除"), page, nullptr,
                       false)
{
}

LayerCommand *DeleteLayerCommand::relocated()
{
    return new DeleteLayerCommand(std::move(*this));
}
