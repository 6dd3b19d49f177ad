#include "shell/recentprojectsbutton.h"

#include "shell/recentprojects.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>

namespace {

// The gap between two toolbar buttons is 12 pixels; the arrow sits in it beside the label.
const QSize kArrowSize(12, 20);

} // namespace

RecentProjectsButton::RecentProjectsButton(QWidget *importHolder, const RecentProjects *recent)
    : QToolButton(importHolder->parentWidget())
    , m_holder(importHolder)
    , m_recent(recent)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("recentProjectsButton"));
    setToolTip(tr("最近的项目"));
    setFocusPolicy(Qt::NoFocus);
    // A light triangle as the labels' colour; the button draws no menu arrow of its own.
    setText(QString(QChar(0x25BE)));
    setAutoRaise(true);
    setFixedSize(kArrowSize);
    setStyleSheet(QStringLiteral(
        "QToolButton{border:none;background:rgb(69,69,69);color:rgb(220,220,220);padding:0px;}"
        "QToolButton:hover{background:rgb(86,86,86);}"
        "QToolButton::menu-indicator{image:none;width:0px;}"));
    m_menu->setObjectName(QStringLiteral("recentProjectsMenu"));
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    connect(m_menu, &QMenu::aboutToShow, this, &RecentProjectsButton::fillMenu);
    m_holder->installEventFilter(this);
    followHolder();
}

bool RecentProjectsButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_holder) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            followHolder();
            break;
        default:
            break;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void RecentProjectsButton::followHolder()
{
    const QRect holder = m_holder->geometry();
    move(holder.right() + 1, holder.bottom() + 1 - height() - 4);
    setVisible(!m_holder->isHidden());
    raise();
}

void RecentProjectsButton::fillMenu()
{
    m_menu->clear();
    const QStringList files = m_recent->files();
    if (files.isEmpty()) {
        QAction *none = m_menu->addAction(tr("(无最近的项目)"));
        none->setEnabled(false);
        return;
    }
    for (const QString &file : files) {
        // The name first, the folder after it: a long folder does not hide which project it is.
        const QFileInfo info(file);
        QAction *entry = m_menu->addAction(info.fileName() + QStringLiteral("  -  ")
                                           + QDir::toNativeSeparators(info.path()));
        entry->setData(file);
        entry->setToolTip(QDir::toNativeSeparators(file));
        connect(entry, &QAction::triggered, this, [this, file]() { emit projectChosen(file); });
    }
}
