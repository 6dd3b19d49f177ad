#pragma once

#include "colourkey/keysettings.h"
#include "undo/layerlook.h"

#include <QImage>

class ImageLedger;

// One tab as a change in place finds or leaves it: the colour-key panel, the tab's entry of
// unkeyed images and its layer's look. A look that the window's own keying made from the
// unkeyed image is kept as the panel it was keyed with and rebuilt on restore, so that
// keying steps hold no pixels of their own.
struct LayerState {
    enum class Look {
        None, // the tab shows no layer
        Whole, // kept in full
        Keyed, // the unkeyed image keyed with keyedWith
        Unkeyed, // the unkeyed image itself, as a key reset leaves it
    };

    KeySettings panel;
    bool hasUnkeyed = false;
    QImage unkeyed;
    Look lookKind = Look::None;
    LayerLook look;
    KeySettings keyedWith;

    bool sameAs(const LayerState &other) const;
    void addTo(ImageLedger &ledger) const;
};
