#pragma once

#include "undo/inplacecommand.h"

// A layer moved on its canvas. Moves of one layer that follow each other within one gesture
// (a run of nudges or edits with nothing else between) are one step.
class PositionCommand : public InPlaceCommand {
public:
    PositionCommand(UndoHistory *history, const QString &name, Change change, int gesture);

    LayerCommand *relocated() override;

protected:
    int mergeId() const override;
    bool merge(const LayerCommand *other) override;

private:
    PositionCommand(PositionCommand &&other) = default;

    int gesture;
};
