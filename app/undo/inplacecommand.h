#pragma once

#include "undo/layercommand.h"
#include "undo/layerstate.h"

#include <QPointer>
#include <QWidget>

#include "canvas/osditem.h"

// A change that alters one tab where it stands (keying, a crop, the crop switch, ...):
// undo puts back the state before it, redo the state after it, and both show that tab.
// The kind only names the step (a pick, a crop, the fill colour, ...); kinds that merge
// runs of changes are subclasses.
class InPlaceCommand : public LayerCommand {
public:
    struct Change {
        QPointer<QWidget> page;
        QPointer<OSDItem> item;
        LayerState before;
        LayerState after;
    };

    InPlaceCommand(UndoHistory *history, StepKind kind, const QString &name, Change change);

    void addHeldImages(ImageLedger &ledger) const override;
    LayerCommand *relocated() override;
    const Change &change() const { return d; }

protected:
    InPlaceCommand(InPlaceCommand &&other) = default;

    void apply() override;
    void revert() override;

    Change d;

private:
    void restore(const LayerState &state);
};
