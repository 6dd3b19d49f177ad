#pragma once

#include "undo/inplacecommand.h"

// A change of one channel's key range: a whole slider drag, from press to the last change,
// or a run of arrow-key steps on one slider, merged into one step.
class KeyStepCommand : public InPlaceCommand {
public:
    // channel: 0 red, 1 green, 2 blue; gesture: the drag or key run the change belongs to.
    KeyStepCommand(UndoHistory *history, const QString &name, Change change, int channel,
                   int gesture);

    LayerCommand *relocated() override;

protected:
    int mergeId() const override;
    bool merge(const LayerCommand *other) override;

private:
    KeyStepCommand(KeyStepCommand &&other) = default;

    int channel;
    int gesture;
};
