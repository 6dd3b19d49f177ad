/*
 * Records a layer move as an undo step and folds later moves of the same gesture, page and item
 * into it.
 */
#include "undo/positioncommand.h"

namespace {

// The merge id of position changes (QUndoCommand ids only need to differ between kinds).
const int kPositionId = 2;

} // namespace

PositionCommand::PositionCommand(UndoHistory *history, const QString &name, Change change,
                                 int gesture)
    : InPlaceCommand(history, StepKind::Position, name, std::move(change))
    , gesture(gesture)
{
}

LayerCommand *PositionCommand::relocated()
{
    return new PositionCommand(std::move(*this));
}

int PositionCommand::mergeId() const
{
    return kPositionId;
}

bool PositionCommand::merge(const LayerCommand *other)
{
    const auto *step = dynamic_cast<const PositionCommand *>(other);
    if (!step || step->gesture != gesture || step->d.page != d.page || step->d.item != d.item)
        return false;
    // Only the end state is replaced: a move from A to B followed by one from B to C becomes A to
    // C.
    d.after = step->d.after;
    return true;
}
