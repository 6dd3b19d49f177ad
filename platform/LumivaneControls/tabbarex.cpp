#include "tabbarex.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Room between a close button and the tab's right edge, and between the text and it.
constexpr int kButtonMargin = 6;

// One notch of a mouse wheel, in the eighths of a degree of QWheelEvent::angleDelta.
constexpr int kWheelNotch = 120;

// A button may go while its own click is being delivered (the tab it closes is removed from
// there), so it is deleted once control is back in the event loop, as QTabBar does.
void discard(QAbstractButton *button)
{
    if (!button)
        return;
    button->hide();
    button->deleteLater();
}

} // namespace

TabBarEx::TabBarEx(int closeButtonWidth, QWidget *parent)
    : QTabBar(parent)
    , m_closeButtonWidth(closeButtonWidth)
{
    connect(this, &QTabBar::tabMoved, this, [this](int from, int to) {
        if (from >= 0 && from < m_closeButtons.size() && to >= 0 && to < m_closeButtons.size())
            m_closeButtons.move(from, to);
        placeCloseButtons();
    });
    followCurrentTab();
}

void TabBarEx::followCurrentTab()
{
    // A new current tab may scroll the tabs; the buttons follow before the next paint, which
    // would otherwise move them while painting and so paint the bar a second time.
    connect(this, &QTabBar::currentChanged, this, &TabBarEx::placeCloseButtons);
}

QAbstractButton *TabBarEx::closeButton(int index) const
{
    return index >= 0 && index < m_closeButtons.size() ? m_closeButtons.at(index).data() : nullptr;
}

void TabBarEx::setCloseButton(int index, QAbstractButton *button)
{
    if (index < 0 || index >= m_closeButtons.size())
        return;
    discard(m_closeButtons.at(index).data());
    m_closeButtons[index] = button;
    if (button) {
        button->setParent(this);
        // Below the scroll buttons, as QTabBar keeps its own tab buttons.
        button->lower();
        button->show();
    }
    placeCloseButtons();
}

QSize TabBarEx::tabSizeHint(int index) const
{
    // A layout asks for every tab, so the lookup is by the text alone (no key to build), in
    // the table of the current tab or of the others.
    QHash<QString, QSize> &sizes = m_sizeHints[index == currentIndex() ? 1 : 0];
    const QString text = tabText(index);
    auto found = sizes.constFind(text);
    if (found == sizes.constEnd()) {
        found = sizes.insert(
            text, QTabBar::tabSizeHint(index) + QSize(m_closeButtonWidth + kButtonMargin, 0));
    }
    return found.value();
}

QSize TabBarEx::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void TabBarEx::tabInserted(int index)
{
    m_closeButtons.insert(qBound(0, index, m_closeButtons.size()), nullptr);
    QTabBar::tabInserted(index);
}

void TabBarEx::tabRemoved(int index)
{
    if (index >= 0 && index < m_closeButtons.size())
        discard(m_closeButtons.takeAt(index).data());
    QTabBar::tabRemoved(index);
    placeCloseButtons();
}

void TabBarEx::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    placeCloseButtons();
}

void TabBarEx::paintEvent(QPaintEvent *event)
{
    // Scrolling moves the tabs without a new layout.
    placeCloseButtons();
    QTabBar::paintEvent(event);
}

void TabBarEx::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        clearSizeHints();
    QTabBar::changeEvent(event);
}

void TabBarEx::wheelEvent(QWheelEvent *event)
{
    // QTabBar's own wheel handling makes the next tab current; here the wheel only scrolls.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    if ((delta > 0 && m_wheelRest < 0) || (delta < 0 && m_wheelRest > 0))
        m_wheelRest = 0;
    m_wheelRest += delta;
    const int notches = m_wheelRest / kWheelNotch;
    m_wheelRest -= notches * kWheelNotch;
    // Turning the wheel away from the user goes towards the first tab.
    scrollTabs(-notches);
    event->accept();
}

void TabBarEx::scrollTabs(int steps)
{
    // QTabBar keeps its scroll offset to itself; its arrows are the way to move it, each
    // click bringing the next hidden tab fully into view.
    auto *arrow = findChild<QToolButton *>(steps < 0 ? QStringLiteral("ScrollLeftButton")
                                                     : QStringLiteral("ScrollRightButton"),
                                           Qt::FindDirectChildrenOnly);
    if (!arrow)
        return;
    for (int i = 0; i < qAbs(steps) && arrow->isVisible() && arrow->isEnabled(); ++i)
        arrow->click();
}

// Showing and resizing the bar scroll it to the current tab after laying the tabs out; the
// buttons follow at once rather than in the next paint, which would paint the bar again.
void TabBarEx::showEvent(QShowEvent *event)
{
    QTabBar::showEvent(event);
    placeCloseButtons();
}

void TabBarEx::resizeEvent(QResizeEvent *event)
{
    QTabBar::resizeEvent(event);
    placeCloseButtons();
}

void TabBarEx::clearSizeHints()
{
    for (QHash<QString, QSize> &sizes : m_sizeHints)
        sizes.clear();
}

void TabBarEx::placeCloseButtons()
{
    if (!isVisible())
        return;
    for (int i = 0; i < m_closeButtons.size(); ++i) {
        QAbstractButton *button = m_closeButtons.at(i).data();
        if (!button)
            continue;
        const QRect tab = tabRect(i);
        const QPoint place(tab.right() + 1 - kButtonMargin - button->width(),
                           tab.top() + (tab.height() - button->height()) / 2);
        if (button->pos() != place)
            button->move(place);
    }
}
