/*
 * Swaps the whole tab strip with the one it holds, so undo and redo are the same exchange after
 * the first apply.
 */
#include "undo/resetlayerscommand.h"

#include "undo/imageledger.h"

#include <QGraphicsView>

ResetLayersCommand::ResetLayersCommand(UndoHistory *history, StepKind kind)
    : LayerCommand(history, kind)
{
}

ResetLayersCommand::~ResetLayersCommand()
{
    if (isRelocated())
        return;
    // Whichever strip is out gets freed, applied or undone; a page deleted elsewhere reads as null
    // and is skipped.
    for (const QPointer<QWidget> &page : held.pages) {
        if (page)
            host->freePage(page);
    }
}

void ResetLayersCommand::addHeldImages(ImageLedger &ledger) const
{
    for (const QPointer<QWidget> &page : held.pages)
        ledger.addView(qobject_cast<const QGraphicsView *>(page.data()));
    for (const QImage &image : held.unkeyed)
        ledger.add(image);
}

LayerCommand *ResetLayersCommand::relocated()
{
    return new ResetLayersCommand(std::move(*this));
}

void ResetLayersCommand::apply()
{
    // The first time there is no second strip to swap in, so the host makes one.
    if (firstApply) {
        firstApply = false;
        held = host->takeTabStrip();
        host->startOver();
        return;
    }
    swapStrips();
}

void ResetLayersCommand::revert()
{
    swapStrips();
}

void ResetLayersCommand::swapStrips()
{
    TabStrip taken = host->takeTabStrip();
    host->putBackTabStrip(held);
    held = taken;
}
