/*
 * Extends a tab widget with a close button per tab, an add button and a list button that follow
 * the end of the tab bar, and a context menu on the bar. Clicks on the close and add buttons and
 * the menu action only emit signals; changing the tabs is left to the receiver. The bar's geometry
 * drives the layout: the event filter and the show, resize and insert handlers all lead to
 * placeAddButton, while updateCornerReserve keeps room free at the right. Each beginTabBatch needs
 * its endTabBatch, as the bar may stay hidden in between.
 */
#include "tablewidgetex.h"

#include "lumivanestyle.h"
#include "tabbarex.h"
#include "tablistbutton.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace {

constexpr int kAddButtonSize = 24;
constexpr int kAddButtonGap = 4;
constexpr int kCloseButtonSize = 16;
// The list button beside the "+": narrower, and closer to it than the "+" is to the tabs.
constexpr int kListButtonWidth = 20;
constexpr int kListButtonGap = 2;

// Unselected tabs carry a 2px top border in their own background colour, so selecting one
// recolours the edge without shifting its text.
const char kTabStyle[]
    = "TableWidgetEx{background:rgb(69,69,69);}"
      "TableWidgetEx::pane{background:rgb(38,38,38);border:none;border-top:1px solid rgb(8,7,12);}"
      "TableWidgetEx::tab-bar{alignment:left;}"
      "QTabBar{background:rgb(69,69,69);}"
      "QTabBar::tab{background:rgb(69,69,69);color:rgb(170,170,170);height:30px;min-width:72px;"
      "padding-left:12px;padding-right:6px;border:none;border-right:1px solid rgb(8,7,12);"
      "border-top:2px solid rgb(69,69,69);}"
      "QTabBar::tab:hover:!selected{background:rgb(82,82,82);border-top-color:rgb(82,82,82);}"
      "QTabBar::tab:selected{background:rgb(38,38,38);color:rgb(220,220,220);"
      "border-top:2px solid rgb(222,89,15);}"
      "QTabBar QToolButton{background:rgb(69,69,69);border:1px solid rgb(8,7,12);}"
      "QToolButton#tabCloseButton{background:transparent;border:none;color:rgb(150,150,150);"
      "font-size:14px;padding:0px;}"
      "QToolButton#tabCloseButton:hover{color:rgb(222,89,15);}"
      "QToolButton#tabCloseButton:pressed{color:rgb(186,72,10);}"
      "QToolButton#addTableButton{background:rgb(69,69,69);color:rgb(220,220,220);font-size:18px;"
      "border:1px solid rgb(110,110,110);border-radius:4px;padding:0px;}"
      "QToolButton#addTableButton:hover{border-color:rgb(222,89,15);color:rgb(253,253,253);}"
      "QToolButton#addTableButton:pressed{background:rgb(26,26,26);border-color:rgb(222,89,15);}"
      "QToolButton#tabListButton{background:rgb(69,69,69);color:rgb(220,220,220);font-size:12px;"
      "border:1px solid rgb(110,110,110);border-radius:4px;padding:0px;}"
      "QToolButton#tabListButton:hover{border-color:rgb(222,89,15);color:rgb(253,253,253);}"
      "QToolButton#tabListButton:pressed{background:rgb(26,26,26);border-color:rgb(222,89,15);}";

} // namespace

TableWidgetEx::TableWidgetEx(QWidget *parent, TableWidgetType type, QString text)
    : QTabWidget(parent)
    , m_type(type)
    , m_text(text)
{
    // Has to come first: the settings below apply to the bar installed at that moment, QTabWidget
    // wants its bar replaced before any tab is added, and exBar() relies on its type.
    setTabBar(new TabBarEx(kCloseButtonSize, this));
    setObjectName(QStringLiteral("TableWidgetEx"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kTabStyle));
    tabBar()->setDrawBase(false);
    tabBar()->setUsesScrollButtons(true);
    tabBar()->setElideMode(Qt::ElideNone);

    // The tab bar's moves and resizes decide where the "+" button sits.
    tabBar()->installEventFilter(this);
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabBar(), SIGNAL(customContextMenuRequested(QPoint)), this,
            SLOT(slot_showTabBarMenu(QPoint)));

    m_addButton = new QToolButton(this);
    m_addButton->setObjectName(QStringLiteral("addTableButton"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setToolTip(tr("添加") + m_text);
    m_addButton->setFixedSize(kAddButtonSize, kAddButtonSize);
    m_addButton->setFocusPolicy(Qt::NoFocus);
    m_addButton->hide();
    connect(m_addButton, SIGNAL(clicked()), this, SLOT(slot_addButtonClicked()));

    auto *list = new TabListButton(this);
    list->setFixedSize(kListButtonWidth, kAddButtonSize);
    list->hide();

    createTabBarMenu();
}

TableWidgetEx::~TableWidgetEx() = default;

void TableWidgetEx::setIndex(int index)
{
    m_index = index;
}

int TableWidgetEx::index() const
{
    return m_index;
}

// Shows or hides the "+" button. The flag is stored first because both the reserve and the
// placement read it.
void TableWidgetEx::setBMovedCornerButton(bool moved)
{
    m_cornerButtonShown = moved;
    m_addButton->setVisible(moved);
    updateCornerReserve();
    placeAddButton();
}

void TableWidgetEx::setTabListButtonShown(bool shown)
{
    QToolButton *list = tabListButton();
    if (!list)
        return;
    list->setVisible(shown);
    updateCornerReserve();
    placeAddButton();
}

QToolButton *TableWidgetEx::tabListButton() const
{
    // The empty name matches any object name. Looking at direct children only keeps the search out
    // of the pages, which could hold a table widget with a list button of its own.
    return findChild<TabListButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void TableWidgetEx::updateCornerReserve()
{
    const QToolButton *list = tabListButton();
    // isVisibleTo() tells whether the button would show once this widget does, so the width is
    // right even before the window appears.
    const int width = cornerReserveWidth(m_cornerButtonShown, list && list->isVisibleTo(this));
    if (width > 0 && !m_cornerReserve) {
        // An empty corner widget keeps a strip free at the right, so the buttons still
        // have room when the tabs overflow and the bar shows its scroll buttons.
        m_cornerReserve = new QWidget(this);
        m_cornerReserve->setObjectName(QStringLiteral("addTableCorner"));
        auto *layout = new QHBoxLayout(m_cornerReserve);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(width);
        setCornerWidget(m_cornerReserve, Qt::TopRightCorner);
    } else if (m_cornerReserve && width > 0) {
        // Item 0 is the spacing added when the reserve was created. An unchanged width skips the
        // new layout.
        QSpacerItem *room = m_cornerReserve->layout()->itemAt(0)->spacerItem();
        if (room->sizeHint().width() != width) {
            room->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            m_cornerReserve->layout()->invalidate();
            // Setting the corner again lays the tab bar out beside its new width.
            setCornerWidget(m_cornerReserve, Qt::TopRightCorner);
        }
    }
    // At width 0 the reserve is hidden but kept, and a later call reuses it.
    if (m_cornerReserve)
        m_cornerReserve->setVisible(width > 0);
}

int TableWidgetEx::cornerReserveWidth(bool addButton, bool listButton)
{
    if (!addButton && !listButton)
        return 0;
    // Adds up the gaps and buttons from left to right, with a gap at each end. The "+" alone needs
    // 4 + 24 + 4 = 32, the list button alone 4 + 20 + 4 = 28, and both together 32 + 20 + 2 = 54.
    int width = kAddButtonGap;
    if (addButton)
        width += kAddButtonSize + kAddButtonGap;
    if (listButton)
        width += kListButtonWidth + (addButton ? kListButtonGap : kAddButtonGap);
    return width;
}

TableWidgetType TableWidgetEx::tableType() const
{
    return m_type;
}

QString TableWidgetEx::text() const
{
    return m_text;
}

QMenu *TableWidgetEx::tabBarMenu() const
{
    return m_tabBarMenu;
}

QToolButton *TableWidgetEx::addButton() const
{
    return m_addButton;
}

QAbstractButton *TableWidgetEx::closeButton(int index) const
{
    return exBar()->closeButton(index);
}

TabBarEx *TableWidgetEx::exBar() const
{
    // The unchecked cast holds because the constructor installs a TabBarEx; replacing the bar with
    // another type would break it.
    return static_cast<TabBarEx *>(tabBar());
}

void TableWidgetEx::beginTabBatch()
{
    TabBarEx::Batch &batch = exBar()->batch();
    // Only the outermost call hides the bar; nested ones just raise the depth.
    if (batch.depth++ > 0)
        return;
    // A hidden tab bar only marks its layout as stale; a shown one lays out every tab on
    // each change.
    batch.hidBar = tabBar()->isVisibleTo(this);
    if (batch.hidBar)
        tabBar()->hide();
}

void TableWidgetEx::endTabBatch()
{
    TabBarEx::Batch &batch = exBar()->batch();
    // An end without a begin is ignored, so the depth never goes below zero. With two nested
    // batches the first end only lowers it from 2 to 1, and the second shows the bar.
    if (batch.depth == 0 || --batch.depth > 0)
        return;
    // A bar that was already hidden when the batch began stays hidden.
    if (batch.hidBar) {
        tabBar()->show();
        // The pages take their room beside the bar now, before anything paints, rather than
        // being painted once at the height they had without it.
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    }
    batch.hidBar = false;
    placeAddButton();
}

bool TableWidgetEx::inTabBatch() const
{
    return exBar()->batch().depth > 0;
}

void TableWidgetEx::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    // Made in the bar that keeps it: a button moved there from no parent is styled twice.
    auto *close = new QToolButton(exBar());
    close->setObjectName(QStringLiteral("tabCloseButton"));
    close->setText(QString(QChar(0x00D7)));
    close->setToolTip(tr("删除"));
    close->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, SIGNAL(clicked()), this, SLOT(slot_closeButtonClicked()));
    // The bar received the tab before this hook runs, so its list already has an entry for the
    // index; setCloseButton ignores an index outside that list.
    exBar()->setCloseButton(index, close);
    // Stamps the tab with the index value held now. A later setIndex() does not change tabs that
    // already exist.
    tabBar()->setTabData(index, m_index);
    placeAddButton();
}

bool TableWidgetEx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            placeAddButton();
            break;
        default:
            break;
        }
    }
    // The events are only observed; the bar still receives them.
    return QTabWidget::eventFilter(watched, event);
}

void TableWidgetEx::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    placeAddButton();
}

void TableWidgetEx::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the bar first, so the buttons are placed against its new geometry.
    QTabWidget::resizeEvent(event);
    placeAddButton();
}

void TableWidgetEx::slot_closeButtonClicked()
{
    // The index is looked up at click time, so it stays right after tabs were
    // removed or moved.
    QObject *button = sender();
    for (int i = 0; i < tabBar()->count(); ++i) {
        if (exBar()->closeButton(i) == button) {
            // Returns straight after the signal, since a receiver may remove the tab and shift the
            // indices this loop walks.
            emit signals_removeTable(i);
            return;
        }
    }
}

void TableWidgetEx::slot_addButtonClicked()
{
    emit notifyAddTable(m_index);
}

void TableWidgetEx::slot_showTabBarMenu(const QPoint &pos)
{
    // The position comes in the bar's coordinates, while popup() takes global ones. It returns at
    // once, and the choice arrives later through the action's signal.
    m_tabBarMenu->popup(tabBar()->mapToGlobal(pos));
}

void TableWidgetEx::createTabBarMenu()
{
    m_tabBarMenu = new QMenu(this);
    m_tabBarMenu->setObjectName(QStringLiteral("tabBarMenu"));
    m_tabBarMenu->setStyleSheet(LumivaneStyle::menuStyleSheet());
    QAction *removeAll = m_tabBarMenu->addAction(tr("删除全部"));
    removeAll->setObjectName(QStringLiteral("removeAllAction"));
    connect(removeAll, SIGNAL(triggered()), this, SIGNAL(signal_removeAllTable()));
}

void TableWidgetEx::placeAddButton()
{
    // Holds the rectangle that the next button is placed against: the bar at first, then the "+"
    // button if it is shown. That is why the "+" has to be placed before the list button.
    QRect end = tabBar()->geometry();
    if (m_cornerButtonShown) {
        m_addButton->setGeometry(addButtonGeometry(end, m_addButton->size(), kAddButtonGap));
        // Keeps the button above sibling widgets that overlap it, such as the corner reserve.
        m_addButton->raise();
        end = m_addButton->geometry();
    }
    QToolButton *list = tabListButton();
    if (list && list->isVisibleTo(this)) {
        list->setGeometry(addButtonGeometry(end, list->size(),
                                            m_cornerButtonShown ? kListButtonGap : kAddButtonGap));
        list->raise();
    }
}

QRect TableWidgetEx::addButtonGeometry(const QRect &tabBar, const QSize &button, int gap)
{
    // Uses x plus width because QRect::right() is one pixel less. A bar at (0,0) sized 200 by 32
    // with a 24px button and a gap of 4 gives x = 204 and y = 4.
    const int x = tabBar.x() + tabBar.width() + gap;
    const int y = tabBar.y() + (tabBar.height() - button.height()) / 2;
    // A bar lower than the button can give a negative y: height 0 at the top gives -12, which is
    // raised to 0 so the button is not cut off.
    return QRect(QPoint(x, qMax(0, y)), button);
}
