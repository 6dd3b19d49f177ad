#include "undo/keyresetcommand.h"

#include <QCoreApplication>

KeyResetCommand::KeyResetCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, QCoreApplication::translate("UndoHistory", "重置"), std::move(change))
{
}

LayerCommand *KeyResetCommand::relocated()
{
    return new KeyResetCommand(std::move(*this));
}
