#pragma once

#include "undo/layercommand.h"
#include "undo/layerhost.h"

// A tab closed after its question; undo puts it back at its index with its title, its layer
// number and its unkeyed image. While applied the step keeps the page and frees it when
// the history drops the step.
class RemoveTabCommand : public LayerCommand {
public:
    RemoveTabCommand(UndoHistory *history, int index);
    ~RemoveTabCommand() override;

    void addHeldImages(ImageLedger &ledger) const override;
    LayerCommand *relocated() override;

protected:
    void apply() override;
    void revert() override;

private:
    RemoveTabCommand(RemoveTabCommand &&other) = default;

    int index;
    TakenTab tab;
};
