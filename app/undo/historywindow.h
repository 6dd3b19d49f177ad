#pragma once

#include <QWidget>

class HistoryView;
class UndoHistory;

// A small window of its own beside the main window: the list of the history's steps by
// name. A click on a step goes back (or forward) to it.
class HistoryWindow : public QWidget {
    Q_OBJECT

public:
    HistoryWindow(UndoHistory *history, QWidget *parent);

    HistoryView *view() const { return list; }

private:
    HistoryView *list;
};
