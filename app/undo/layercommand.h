#pragma once

#include "undo/stepkind.h"

#include <QUndoCommand>

class ImageLedger;
class LayerHost;
class UndoHistory;

// The base of every step of the undo history. A step pushed after the window already made
// its change skips its first redo. A step can be moved into a fresh object (relocated)
// when the history drops older steps; the object left behind then frees nothing. A step has
// a kind and a name (its QUndoCommand text), which the history list and the menu show.
class LayerCommand : public QUndoCommand {
public:
    // name: the step's text; an empty one is the kind's own name.
    LayerCommand(UndoHistory *history, StepKind kind, const QString &name = QString());

    void redo() final;
    void undo() final;
    int id() const final;
    bool mergeWith(const QUndoCommand *other) final;

    StepKind kind() const { return m_kind; }

    // The change was made already: the first redo does nothing.
    void setAlreadyApplied() { skipRedo = true; }
    // While set, the step merges with nothing.
    void setMergeBlocked(bool blocked) { mergeBlocked = blocked; }
    // Adds the pixels that this step keeps alive.
    virtual void addHeldImages(ImageLedger &ledger) const = 0;
    // A new object that takes over this step, applied as this one is.
    virtual LayerCommand *relocated() = 0;

protected:
    LayerCommand(LayerCommand &&other);

    virtual void apply() = 0;
    virtual void revert() = 0;
    virtual int mergeId() const { return -1; }
    virtual bool merge(const LayerCommand *) { return false; }

    // True while the step is applied (after redo, before undo).
    bool isApplied() const { return applied; }
    // True for an object whose step was relocated: it owns nothing any more.
    bool isRelocated() const { return relocatedAway; }

    UndoHistory *history;
    LayerHost *host;

private:
    StepKind m_kind;
    bool skipRedo = false;
    bool mergeBlocked = false;
    bool applied = false;
    bool relocatedAway = false;
};
