/*
 * Turns QUndoCommand's calls into apply() and revert() and tracks whether the step is applied.
 * Subclasses supply these two and the merge rule.
 */
#include "undo/layercommand.h"

#include "undo/stepname.h"
#include "undo/undohistory.h"

LayerCommand::LayerCommand(UndoHistory *history, StepKind kind, const QString &name)
    : QUndoCommand(name.isEmpty() ? StepName::of(kind) : name)
    , history(history)
    , host(history->host())
    , m_kind(kind)
{
}

// The new object keeps the applied state but skips one redo, because pushing a command on a
// QUndoStack calls redo() at once.
LayerCommand::LayerCommand(LayerCommand &&other)
    : QUndoCommand(other.text())
    , history(other.history)
    , host(other.host)
    , m_kind(other.m_kind)
    , skipRedo(true)
    , mergeBlocked(other.mergeBlocked)
    , applied(other.applied)
{
    other.relocatedAway = true;
}

void LayerCommand::redo()
{
    if (skipRedo) {
        skipRedo = false;
        applied = true;
        return;
    }
    apply();
    applied = true;
}

void LayerCommand::undo()
{
    revert();
    applied = false;
}

int LayerCommand::id() const
{
    // An id of -1 tells QUndoStack not to try merging.
    return mergeBlocked ? -1 : mergeId();
}

bool LayerCommand::mergeWith(const QUndoCommand *other)
{
    const auto *step = dynamic_cast<const LayerCommand *>(other);
    return step && !mergeBlocked && merge(step);
}
