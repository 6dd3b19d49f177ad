#include "undo/layerswapcommand.h"

#include "canvas/osditem.h"
#include "undo/imageledger.h"
#include "undo/layerhost.h"

namespace {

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
        ledger.add(oldUnkeyed);
    } else {
        ledger.addItem(newItem);
    }
}

void LayerSwapCommand::apply()
{
    if (!page || host->indexOfPage(page) < 0)
        return;
    host->showPage(page);
    const QList<OSDItem *> taken = host->takeLayerItems(page);
    if (firstApply) {
        for (OSDItem *item : taken)
            oldItems << item;
        firstApply = false;
    }
    if (dropsUnkeyed) {
        QMap<int, QImage> &table = host->unkeyedImageTable();
        const int tab = host->indexOfPage(page);
        hasOldUnkeyed = table.contains(tab);
        oldUnkeyed = table.take(tab);
    }
    if (newItem)
        host->putLayerItems(page, { newItem.data() });
}

void LayerSwapCommand::revert()
{
    if (!page || host->indexOfPage(page) < 0)
        return;
    host->showPage(page);
    host->takeLayerItems(page);
    if (dropsUnkeyed && hasOldUnkeyed)
        host->unkeyedImageTable().insert(host->indexOfPage(page), oldUnkeyed);
    hasOldUnkeyed = false;
    oldUnkeyed = QImage();
    host->putLayerItems(page, present(oldItems));
}
