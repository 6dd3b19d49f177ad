#pragma once

#include "undo/inplacecommand.h"

class UndoHistory;

// Records one change in place of the current tab: notes the tab's state when made and,
// when it goes out of scope, pushes the step of its kind if anything changed. A change
// opened while another is open (the key reset moving the sliders) is part of that one.
class LayerChange {
public:
    enum class Kind { KeyRange, Pick, KeyReset, FillColour, Crop, CropSwitch, Position };

    // channel: the slider of a key range change (0 red, 1 green, 2 blue).
    LayerChange(UndoHistory *history, Kind kind, int channel = -1);
    ~LayerChange();

    LayerChange(const LayerChange &) = delete;
    LayerChange &operator=(const LayerChange &) = delete;

private:
    bool keys() const;
    LayerCommand *makeCommand();

    UndoHistory *history;
    Kind kind;
    int channel;
    InPlaceCommand::Change change;
};
