/*
 * Expresses a deletion as a layer swap given a null third argument.
 */
#include "undo/deletelayercommand.h"

DeleteLayerCommand::DeleteLayerCommand(UndoHistory *history, QWidget *page)
    : LayerSwapCommand(history, page, nullptr, false)
{
}

LayerCommand *DeleteLayerCommand::relocated()
{
    return new DeleteLayerCommand(std::move(*this));
}
