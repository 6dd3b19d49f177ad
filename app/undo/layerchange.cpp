#include "undo/layerchange.h"

#include "undo/keystepcommand.h"
#include "undo/layerhost.h"
#include "undo/positioncommand.h"
#include "undo/stepname.h"
#include "undo/undohistory.h"

LayerChange::LayerChange(UndoHistory *history, Kind kind, int channel, const QString &name)
    : history(history)
    , kind(kind)
    , channel(channel)
    , m_name(name.isEmpty() ? StepName::of(kind) : name)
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
    // Not committed: the change is dropped as it stands.
    if (history)
        history->closeChange();
}

void LayerChange::commit()
{
    if (!history)
        return;
    UndoHistory *const recording = history;
    history = nullptr;
    recording->closeChange();
    LayerHost *host = recording->host();
    if (!change.page || host->indexOfPage(change.page) < 0)
        return;
    // The window's keying left a look that its unkeyed image and the panel rebuild.
    if (keys() && change.item && host->unkeyedImageTable().contains(host->indexOfPage(change.page)))
        recording->noteKeyedLook(change.item, host->keyPanel(), kind != Kind::KeyReset);
    change.after = recording->captureState(change.page, change.item, keys());
    if (change.before.sameAs(change.after))
        return;
    LayerCommand *command = makeCommand(recording);
    command->setAlreadyApplied();
    recording->push(command);
}

bool LayerChange::keys() const
{
    return kind == Kind::KeyRange || kind == Kind::Pick || kind == Kind::Tolerance
        || kind == Kind::KeyReset;
}

LayerCommand *LayerChange::makeCommand(UndoHistory *into) const
{
    switch (kind) {
    case Kind::KeyRange:
        return new KeyStepCommand(into, m_name, change, channel, into->gesture());
    case Kind::Position:
        return new PositionCommand(into, m_name, change, into->gesture());
    default:
        break;
    }
    return new InPlaceCommand(into, kind, m_name, change);
}
