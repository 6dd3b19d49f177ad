#pragma once

#include "lumivanecontrols_export.h"

#include <QTabWidget>

class QAbstractButton;
class QMenu;
class QToolButton;
class TabBarEx;

enum TableWidgetType {
    TableWidgetNormal = 0,
    TableWidgetLayer = 1,
};

// A tab strip in the dark look: every tab has a close button, a corner "+" asks
// for a new tab, and the tab bar's context menu asks for removing all tabs.
// The widget only reports requests; the owner adds and removes the pages.
// An optional button at the end of the strip lists every tab for a jump, and the mouse
// wheel over the tabs scrolls them without changing the current tab.
class LUMIVANECONTROLS_EXPORT TableWidgetEx : public QTabWidget {
    Q_OBJECT

public:
    TableWidgetEx(QWidget *parent, TableWidgetType type, QString text);
    ~TableWidgetEx() override;

    // The layer number of the tab about to be added; used just before addTab.
    void setIndex(int index);
    int index() const;

    // Places the "+" corner button beside the tabs (true) or hides it (false).
    void setBMovedCornerButton(bool moved);

    TableWidgetType tableType() const;
    QString text() const;
    // The tab bar's context menu (its entry asks for removing all tabs).
    QMenu *tabBarMenu() const;
    // The "+" button; visible once setBMovedCornerButton(true) was called.
    QToolButton *addButton() const;
    // Shows (true) or hides (false, the default) the button at the end of the strip whose
    // menu lists every tab by title, the current one checked; an entry makes its tab current.
    void setTabListButtonShown(bool shown);
    // That button (a child of the widget); visible once setTabListButtonShown(true) was called.
    QToolButton *tabListButton() const;
    // The close button at the right end of the tab at index, or null.
    QAbstractButton *closeButton(int index) const;

    // Tabs added or removed between beginTabBatch() and endTabBatch() are laid out once, at
    // the end, instead of all tabs again for each one: N tabs then cost linear time. Calls
    // may nest; the outermost end lays out.
    void beginTabBatch();
    void endTabBatch();
    bool inTabBatch() const;

signals:
    void notifyAddTable(int index);
    void signals_removeTable(int index);
    void signal_removeAllTable();

protected:
    void tabInserted(int index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slot_closeButtonClicked();
    void slot_addButtonClicked();
    void slot_showTabBarMenu(const QPoint &pos);

private:
    void createTabBarMenu();
    void placeAddButton();
    // The empty corner widget that keeps room for the buttons beside the tabs.
    void updateCornerReserve();
    // The tab bar set by the constructor.
    TabBarEx *exBar() const;
    // The "+" button's place: just right of the tab bar, which is as wide as its tabs
    // or, when they overflow, ends where the reserved corner begins.
    static QRect addButtonGeometry(const QRect &tabBar, const QSize &button, int gap);
    // The width that room needs for the "+" button and the list button, either of them
    // shown or not.
    static int cornerReserveWidth(bool addButton, bool listButton);

    TableWidgetType m_type;
    QString m_text;
    int m_index = 0;
    bool m_cornerButtonShown = false;
    QToolButton *m_addButton = nullptr;
    QWidget *m_cornerReserve = nullptr;
    QMenu *m_tabBarMenu = nullptr;
};
