#pragma once

#include "undo/layercommand.h"
#include "undo/layerhost.h"

// The layer reset ("删除全部", "清除"): every tab replaced by one empty first tab. The step
// keeps the strip that is out (the old one while applied, the new one while undone) and
// frees its pages when the history drops the step.
class ResetLayersCommand : public LayerCommand {
public:
    // kind: StepKind::DeleteAll or StepKind::Clear, which name the step.
    ResetLayersCommand(UndoHistory *history, StepKind kind);
    ~ResetLayersCommand() override;

    void addHeldImages(ImageLedger &ledger) const override;
    LayerCommand *relocated() override;

protected:
    void apply() override;
    void revert() override;

private:
    ResetLayersCommand(ResetLayersCommand &&other) = default;

    // Takes the strip out and shows the one held instead.
    void swapStrips();

    TabStrip held;
    bool firstApply = true;
};
