/*
 * Moves one tab between two stored states: apply() passes the after state to restore(), revert()
 * the before state. The order inside restore() matters, because keying acts on the current layer
 * and starts from its unkeyed image, so the page is shown and the image table filled first.
 */
#include "undo/inplacecommand.h"

#include "canvas/osditem.h"
#include "undo/layerhost.h"
#include "undo/undohistory.h"

InPlaceCommand::InPlaceCommand(UndoHistory *history, StepKind kind, const QString &name,
                               Change change)
    : LayerCommand(history, kind, name)
    , d(std::move(change))
{
}

LayerCommand *InPlaceCommand::relocated()
{
    return new InPlaceCommand(std::move(*this));
}

void InPlaceCommand::addHeldImages(ImageLedger &ledger) const
{
    d.before.addTo(ledger);
    d.after.addTo(ledger);
}

void InPlaceCommand::apply()
{
    restore(d.after);
}

void InPlaceCommand::revert()
{
    restore(d.before);
}

void InPlaceCommand::restore(const LayerState &state)
{
    // The guarded pointer turns null when the page is destroyed; without a page in the tabs the
    // step changes nothing.
    if (!d.page || host->indexOfPage(d.page) < 0)
        return;
    host->showPage(d.page);
    // The table goes by tab index, so the index is looked up now and not stored with the step.
    const int tab = host->indexOfPage(d.page);
    if (state.hasUnkeyed)
        host->unkeyedImageTable().insert(tab, state.unkeyed);
    else
        host->unkeyedImageTable().remove(tab);

    OSDItem *item = d.item.data();
    // If the page holds another item by now, its look is left alone and only the table and panel
    // are restored.
    if (item && host->layerItemOf(d.page) == item) {
        switch (state.lookKind) {
        case LayerState::Look::None:
            break;
        case LayerState::Look::Whole:
            state.look.applyTo(item);
            break;
        case LayerState::Look::Keyed:
        case LayerState::Look::Unkeyed: {
            // The window's own keying rebuilds the look from the unkeyed image. The record's
            // key flag is the check box's state of then, which may have changed since the
            // keying.
            KeySettings with = state.keyedWith;
            with.keyEnabled = state.panel.keyEnabled;
            host->setKeyPanel(with);
            if (state.lookKind == LayerState::Look::Keyed)
                host->rekeyCurrentLayer();
            else
                host->showCurrentUnkeyed();
            history->noteKeyedLook(item, with, state.lookKind == LayerState::Look::Keyed);
            break;
        }
        }
    }
    // Keying may have put the settings of keyedWith into the panel, so the state's own panel comes
    // last.
    host->setKeyPanel(state.panel);
}
