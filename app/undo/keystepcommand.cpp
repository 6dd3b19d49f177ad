/*
 * Folds successive range changes into one undo step. Equal merge ids only make two steps
 * candidates; merge() then refuses unless channel, gesture, page and item match.
 */
#include "undo/keystepcommand.h"

namespace {

// The merge id of range changes (QUndoCommand ids only need to differ between kinds).
const int kKeyStepId = 1;

} // namespace

KeyStepCommand::KeyStepCommand(UndoHistory *history, const QString &name, Change change,
                               int channel, int gesture)
    : InPlaceCommand(history, StepKind::KeyRange, name, std::move(change))
    , channel(channel)
    , gesture(gesture)
{
}

LayerCommand *KeyStepCommand::relocated()
{
    return new KeyStepCommand(std::move(*this));
}

int KeyStepCommand::mergeId() const
{
    return kKeyStepId;
}

bool KeyStepCommand::merge(const LayerCommand *other)
{
    const auto *step = dynamic_cast<const KeyStepCommand *>(other);
    if (!step || step->channel != channel || step->gesture != gesture || step->d.page != d.page
        || step->d.item != d.item)
        return false;
    // The before state stays: a change from 10 to 20 merged with one from 20 to 35 undoes to 10.
    d.after = step->d.after;
    return true;
}
