/*
 * Takes a tab out of the host when applied and hands it back on undo, holding it only in between.
 */
#include "undo/removetabcommand.h"

#include "undo/imageledger.h"

#include <QGraphicsView>

RemoveTabCommand::RemoveTabCommand(UndoHistory *history, int index)
    : LayerCommand(history, StepKind::CloseTab)
    , index(index)
{
}

RemoveTabCommand::~RemoveTabCommand()
{
    // After an undo the page is the host's again, and a relocated step has passed its page on.
    if (!isRelocated() && isApplied() && tab.page)
        host->freePage(tab.page);
}

void RemoveTabCommand::addHeldImages(ImageLedger &ledger) const
{
    if (!isApplied())
        return;
    ledger.addView(qobject_cast<const QGraphicsView *>(tab.page.data()));
    ledger.add(tab.unkeyed);
}

LayerCommand *RemoveTabCommand::relocated()
{
    return new RemoveTabCommand(std::move(*this));
}

void RemoveTabCommand::apply()
{
    tab = host->takeTab(index);
}

void RemoveTabCommand::revert()
{
    if (tab.page)
        host->putBackTab(tab);
    tab = TakenTab();
}
