#pragma once

#include "lumivanecontrols_export.h"

#include <QTabWidget>

class QToolButton;

enum TableWidgetType {
    TableWidgetNormal = 0,
    TableWidgetLayer = 1,
};

// A tab strip in the dark look: every tab has a close button, a corner "+" asks
// for a new tab, and the tab bar's context menu asks for removing all tabs.
// The widget only reports requests; the owner adds and removes the pages.
class LUMIVANECONTROLS_EXPORT TableWidgetEx : public QTabWidget
{
    Q_OBJECT

public:
    TableWidgetEx(QWidget *parent, TableWidgetType type, QString text);
    ~TableWidgetEx() override;

    // The layer number of the tab about to be added; used just before addTab.
    void setIndex(int index);
    int index() const;

    // Places the "+" corner button beside the tabs (true) or hides it (false).
    void setBMovedCornerButton(bool moved);

signals:
    void notifyAddTable(int index);
    void signals_removeTable(int index);
    void signal_removeAllTable();

private:
    // members are the implementation's own
};
