/*
 * Puts a HistoryView in a tool window and connects its requests to UndoHistory::goTo, so the list
 * asks and the history moves. The history's stack is needed already in the initialiser list.
 */
#include "undo/historywindow.h"

#include "undo/historyview.h"
#include "undo/undohistory.h"

#include <QVBoxLayout>

HistoryWindow::HistoryWindow(UndoHistory *history, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , list(new HistoryView(history->stack(), this))
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(tr("历史记录"));
    list->setObjectName(QStringLiteral("historyList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list);
    resize(260, 320);
    connect(list, &HistoryView::stepChosen, history, &UndoHistory::goTo);
}
