#pragma once

#include <QToolButton>

class QMenu;
class QTabWidget;

// The button at the end of a tab strip that lists every tab by title in a menu, the current
// one checked; choosing an entry makes that tab current. The menu is filled each time it
// opens, so it always shows the tabs as they are then (internal to the kit, not exported).
class TabListButton : public QToolButton {
    Q_OBJECT

public:
    explicit TabListButton(QTabWidget *tabs);

    // The menu of the last opening (filled again at each one).
    QMenu *tabMenu() const;

public slots:
    // Fills the menu with the tabs and opens it under the button.
    void showTabMenu();

private:
    void fillMenu();

    QTabWidget *m_tabs;
    QMenu *m_menu;
};
