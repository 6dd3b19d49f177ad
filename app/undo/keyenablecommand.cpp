/*
 * Sets the panel's key check and the records' key flags together, with undo and redo both going
 * through show(). Only the layers in flipped are touched, so records that the change left alone
 * stay as they are.
 */
#include "undo/keyenablecommand.h"

#include "undo/layerhost.h"

#include "videocontrolosd.h"

KeyEnableCommand::KeyEnableCommand(UndoHistory *history, bool enabled,
                                   const QList<OSDItem *> &flipped)
    : LayerCommand(history, StepKind::KeyEnable)
    , enabled(enabled)
{
    for (OSDItem *item : flipped)
        this->flipped << item;
}

LayerCommand *KeyEnableCommand::relocated()
{
    return new KeyEnableCommand(std::move(*this));
}

void KeyEnableCommand::apply()
{
    show(enabled);
}

void KeyEnableCommand::revert()
{
    show(!enabled);
}

void KeyEnableCommand::show(bool state)
{
    KeySettings panel = host->keyPanel();
    panel.keyEnabled = state;
    host->setKeyPanel(panel);
    for (const QPointer<OSDItem> &item : flipped) {
        // The guarded pointer is null once its layer is destroyed.
        if (item && item->osdRecord())
            item->osdRecord()->setIsSelectColor(state);
    }
}
