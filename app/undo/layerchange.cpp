#include "undo/layerchange.h"

#include "undo/cropcommand.h"
#include "undo/cropswitchcommand.h"
#include "undo/fillcolourcommand.h"
#include "undo/keyresetcommand.h"
#include "undo/keystepcommand.h"
#include "undo/layerhost.h"
#include "undo/pickcommand.h"
#include "undo/positioncommand.h"
#include "undo/undohistory.h"

LayerChange::LayerChange(UndoHistory *history, Kind kind, int channel)
    : history(history)
    , kind(kind)
    , channel(channel)
{
    if (!history || !history->openChange()) {
        this->history = nullptr;
        return;
    }
    LayerHost *host = history->host();
    change.page = host->currentPage();
    change.item = host->layerItemOf(change.page);
    change.before = history->captureState(change.page, change.item, keys());
    // A crop result and the crop switch reach the item before the slot; the look noted just
    // before is the one they replaced.
    LayerLook pending;
    if (history->takePendingLook(change.item, &pending)
        && (kind == Kind::Crop || kind == Kind::CropSwitch)) {
        change.before.lookKind = LayerState::Look::Whole;
        change.before.look = pending;
    }
}

LayerChange::~LayerChange()
{
    if (!history)
        return;
    history->closeChange();
    LayerHost *host = history->host();
    if (!change.page || host->indexOfPage(change.page) < 0)
        return;
    // The window's keying left a look that its unkeyed image and the panel rebuild.
    if (keys() && change.item && host->unkeyedImageTable().contains(host->indexOfPage(change.page)))
        history->noteKeyedLook(change.item, host->keyPanel(), kind != Kind::KeyReset);
    change.after = history->captureState(change.page, change.item, keys());
    if (change.before.sameAs(change.after))
        return;
    LayerCommand *command = makeCommand();
    command->setAlreadyApplied();
    history->push(command);
}

bool LayerChange::keys() const
{
    return kind == Kind::KeyRange || kind == Kind::Pick || kind == Kind::KeyReset;
}

LayerCommand *LayerChange::makeCommand()
{
    switch (kind) {
    case Kind::KeyRange:
        return new KeyStepCommand(history, change, channel, history->gesture());
    case Kind::Pick:
        return new PickCommand(history, change);
    case Kind::KeyReset:
        return new KeyResetCommand(history, change);
    case Kind::FillColour:
        return new FillColourCommand(history, change);
    case Kind::Crop:
        return new CropCommand(history, change);
    case Kind::Position:
        return new PositionCommand(history, change, history->gesture());
    case Kind::CropSwitch:
        break;
    }
    return new CropSwitchCommand(history, change);
}
