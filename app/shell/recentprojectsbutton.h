#pragma once

#include <QToolButton>

class QMenu;
class RecentProjects;

// The list of recent projects of the import command: a narrow arrow button in the gap right
// of the import button (outside every layout, so that no toolbar control moves), opening a
// menu of the recent projects, newest first. The import button itself keeps its look and its
// click. The menu is built from the settings each time it opens.
class RecentProjectsButton : public QToolButton {
    Q_OBJECT

public:
    // importHolder is the import command's button, a child of the window; recent must
    // outlive this button.
    RecentProjectsButton(QWidget *importHolder, const RecentProjects *recent);

    QMenu *recentMenu() const { return m_menu; }

signals:
    void projectChosen(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void fillMenu();

private:
    void followHolder();

    QWidget *m_holder;
    const RecentProjects *m_recent;
    QMenu *m_menu;
};
