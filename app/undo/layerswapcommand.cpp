/*
 * Exchanges a tab's layer items for newItem, or for nothing, and back again. apply() takes the old
 * items out and packs their pictures; revert() packs the new item's pictures and refills the old
 * ones. isApplied() decides which side is out of the scene, and so which one the destructor frees
 * and addHeldImages() counts.
 */
#include "undo/layerswapcommand.h"

#include "canvas/osditem.h"
#include "undo/imageledger.h"
#include "undo/layerhost.h"

namespace {

// Leaves out items that were destroyed elsewhere, whose QPointer is null by now.
QList<OSDItem *> present(const QList<QPointer<OSDItem>> &items)
{
    QList<OSDItem *> list;
    for (const QPointer<OSDItem> &item : items) {
        if (item)
            list << item.data();
    }
    return list;
}

} // namespace

LayerSwapCommand::LayerSwapCommand(UndoHistory *history, QWidget *page, OSDItem *newItem)
    : LayerCommand(history,
                   newItem && !newItem->isPicture() ? StepKind::NewText : StepKind::NewPicture)
    , page(page)
    , newItem(newItem)
    , dropsUnkeyed(true)
{
}

LayerSwapCommand::LayerSwapCommand(UndoHistory *history, QWidget *page)
    : LayerCommand(history, StepKind::DeleteLayer)
    , page(page)
    , dropsUnkeyed(false)
{
}

LayerCommand *LayerSwapCommand::relocated()
{
    return new LayerSwapCommand(std::move(*this));
}

LayerSwapCommand::~LayerSwapCommand()
{
    // The items belong to the object this step moved to; freeing them here would leave that one
    // without them.
    if (isRelocated())
        return;
    if (isApplied()) {
        for (OSDItem *item : present(oldItems))
            host->freeLayerItem(item);
    } else if (newItem) {
        host->freeLayerItem(newItem);
    }
}

void LayerSwapCommand::addHeldImages(ImageLedger &ledger) const
{
    if (isApplied()) {
        for (OSDItem *item : present(oldItems))
            ledger.addItem(item);
        for (const PackedLayer &pictures : oldPictures)
            pictures.addTo(ledger);
        ledger.add(oldUnkeyed);
    } else {
        ledger.addItem(newItem);
        newPictures.addTo(ledger);
    }
}

void LayerSwapCommand::apply()
{
    if (!page || host->indexOfPage(page) < 0)
        return;
    host->showPage(page);
    const QList<OSDItem *> taken = host->takeLayerItems(page);
    // The replaced items are noted once; a later redo packs this same list again.
    if (firstApply) {
        for (OSDItem *item : taken)
            oldItems << item;
        firstApply = false;
    }
    oldPictures.clear();
    // A destroyed item still adds an empty entry, so that revert() can pair both lists by index.
    for (const QPointer<OSDItem> &item : oldItems)
        oldPictures << PackedLayer::take(item.data());
    if (dropsUnkeyed) {
        QMap<int, QImage> &table = host->unkeyedImageTable();
        const int tab = host->indexOfPage(page);
        // Must be asked before take() removes the entry, as a missing entry and a null image look
        // alike afterwards.
        hasOldUnkeyed = table.contains(tab);
        oldUnkeyed = PackedImage::pack(table.take(tab));
    }
    if (newItem) {
        // On the first apply newPictures holds nothing and restore() leaves the item as it is; on
        // a redo it refills what revert() packed.
        newPictures.restore(newItem.data());
        newPictures = PackedLayer();
        host->putLayerItems(page, { newItem.data() });
    }
}

void LayerSwapCommand::revert()
{
    if (!page || host->indexOfPage(page) < 0)
        return;
    host->showPage(page);
    host->takeLayerItems(page);
    if (newItem)
        newPictures = PackedLayer::take(newItem.data());
    // The table is keyed by tab index, so the index is looked up afresh from the page.
    if (dropsUnkeyed && hasOldUnkeyed)
        host->unkeyedImageTable().insert(host->indexOfPage(page), oldUnkeyed.unpack());
    hasOldUnkeyed = false;
    oldUnkeyed = PackedImage();
    for (int i = 0; i < oldItems.size() && i < oldPictures.size(); ++i)
        oldPictures.at(i).restore(oldItems.at(i).data());
    oldPictures.clear();
    host->putLayerItems(page, present(oldItems));
}
