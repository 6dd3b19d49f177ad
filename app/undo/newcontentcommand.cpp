#include "undo/newcontentcommand.h"

#include <QCoreApplication>

NewContentCommand::NewContentCommand(UndoHistory *history, QWidget *page, OSDItem *newItem)
    : LayerSwapCommand(history, QCoreApplication::translate("UndoHistory", "新内容"), page, newItem,
                       true)
{
}

LayerCommand *NewContentCommand::relocated()
{
    return new NewContentCommand(std::move(*this));
}
