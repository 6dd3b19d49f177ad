/*
 * Compares two tab states and reports the images they hold, reading the full look only when
 * lookKind is Whole.
 */
#include "undo/layerstate.h"

#include "undo/imageledger.h"

bool LayerState::sameAs(const LayerState &other) const
{
    if (panel != other.panel || hasUnkeyed != other.hasUnkeyed
        || unkeyed.cacheKey() != other.unkeyed.cacheKey() || lookKind != other.lookKind)
        return false;
    switch (lookKind) {
    case Look::None:
        return true;
    case Look::Whole:
        return look.sameAs(other.look);
    case Look::Keyed:
    case Look::Unkeyed:
        // The same unkeyed image was established above, so equal settings are enough and no pixels
        // are compared.
        return keyedWith == other.keyedWith;
    }
    return false;
}

void LayerState::addTo(ImageLedger &ledger) const
{
    ledger.add(unkeyed);
    if (lookKind == Look::Whole)
        look.addTo(ledger);
}
