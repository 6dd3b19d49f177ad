#pragma once

#include "undo/inplacecommand.h"
#include "undo/stepkind.h"

#include <QString>

class UndoHistory;

// Records one change in place of the current tab: notes the tab's state when made; commit()
// pushes the step of its kind, under its name, if anything changed. A change that is not
// committed (the slot failed or returned early) is dropped: nothing is pushed and nothing is
// put back. A change opened while another is open (the key reset moving the sliders) is
// part of that one and pushes nothing of its own.
class LayerChange {
public:
    using Kind = StepKind;

    // kind: one of the changes in place (KeyRange, Pick, Tolerance, KeyReset, FillColour,
    // Crop, CropSwitch, Position); channel: the slider of a key range change (0 red, 1 green,
    // 2 blue); name: the step's name, empty for the kind's own.
    LayerChange(UndoHistory *history, Kind kind, int channel = -1, const QString &name = QString());
    ~LayerChange();

    LayerChange(const LayerChange &) = delete;
    LayerChange &operator=(const LayerChange &) = delete;

    QString name() const { return m_name; }
    // Ends the change as made: pushes its step when the tab differs from before. Once
    // committed (or when not recording), a second commit does nothing.
    void commit();

private:
    bool keys() const;
    LayerCommand *makeCommand(UndoHistory *into) const;

    UndoHistory *history;
    Kind kind;
    int channel;
    QString m_name;
    InPlaceCommand::Change change;
};
