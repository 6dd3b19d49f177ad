#include "tablistbutton.h"

#include "lumivanestyle.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

TabListButton::TabListButton(QTabWidget *tabs)
    : QToolButton(tabs)
    , m_tabs(tabs)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("tabListButton"));
    // A small downward triangle, as menu buttons show.
    setText(QString(QChar(0x25BE)));
    setToolTip(tr("全部标签"));
    setFocusPolicy(Qt::NoFocus);
    m_menu->setObjectName(QStringLiteral("tabListMenu"));
    m_menu->setStyleSheet(LumivaneStyle::menuStyleSheet());
    connect(this, &QToolButton::clicked, this, &TabListButton::showTabMenu);
}

QMenu *TabListButton::tabMenu() const
{
    return m_menu;
}

void TabListButton::showTabMenu()
{
    fillMenu();
    m_menu->popup(mapToGlobal(QPoint(width() - m_menu->sizeHint().width(), height())));
}

void TabListButton::fillMenu()
{
    m_menu->clear();
    for (int i = 0; i < m_tabs->count(); ++i) {
        // Menus read '&' as a mnemonic mark; a title shows as it is.
        QString title = m_tabs->tabText(i);
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = m_menu->addAction(title);
        entry->setCheckable(true);
        entry->setChecked(i == m_tabs->currentIndex());
        // The page, not the index, is kept: the tabs may change while the menu is open.
        QPointer<QWidget> page = m_tabs->widget(i);
        connect(entry, &QAction::triggered, this, [this, page]() {
            const int index = m_tabs->indexOf(page);
            if (index >= 0)
                m_tabs->setCurrentIndex(index);
        });
    }
}
