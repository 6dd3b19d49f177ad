/*
 * Keeps a key reset as InPlaceCommand states, which relocated() moves into a new KeyResetCommand.
 */
#include "undo/keyresetcommand.h"

KeyResetCommand::KeyResetCommand(UndoHistory *history, Change change)
    : InPlaceCommand(history, std::move(change))
{
}

LayerCommand *KeyResetCommand::relocated()
{
    return new KeyResetCommand(std::move(*this));
}
