#include "tablewidgetex.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

// What the paints of a watched widget saw: how often it was painted, and its height and the
// place of a button of its own when it was.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget)
        : widget(widget)
    {
        widget->installEventFilter(this);
    }
    QAbstractButton *button = nullptr;
    int paints = 0;
    QList<int> heights;
    QList<QPoint> buttonPlaces;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget && event->type() == QEvent::Paint) {
            ++paints;
            heights << widget->height();
            if (button)
                buttonPlaces << button->pos();
        }
        return false;
    }

private:
    QWidget *widget;
};

class TestTableWidgetEx : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void closeButtonRequestsRemoval_data();
    void closeButtonRequestsRemoval();
    void closeButtonFollowsRemovedTabs();
    void addButtonPlacedAndRequestsTab_data();
    void addButtonPlacedAndRequestsTab();
    void removeAllEntry();
    void tabListButtonPlaced();
    void tabListMenuJumps_data();
    void tabListMenuJumps();
    void wheelScrollsStrip_data();
    void wheelScrollsStrip();
    void batchPaintsOnceInFinalPlace();

private:
    QAbstractButton *closeButton(int index) const { return tabs->closeButton(index); }
    void addTabsUpTo(int count);
    // The first tab shown whole: tab rectangles are in the bar's coordinates, scrolled.
    int firstWholeTab() const;
    // What the user sees of the strip: the bar, its arrows and each tab's place.
    QList<QRect> stripGeometry() const;

    TableWidgetEx *tabs = nullptr;
};

void TestTableWidgetEx::init()
{
    tabs = new TableWidgetEx(nullptr, TableWidgetLayer, QStringLiteral("OSD"));
    tabs->resize(800, 400);
    for (int n = 1; n <= 3; ++n) {
        tabs->setIndex(n);
        tabs->addTab(new QWidget, QStringLiteral("OSD%1").arg(n));
    }
    // The main window places the "+" button before it is shown.
    if (QByteArray(QTest::currentDataTag()) == "placed before show")
        tabs->setBMovedCornerButton(true);
    tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(tabs));
}

void TestTableWidgetEx::cleanup()
{
    delete tabs;
    tabs = nullptr;
}

void TestTableWidgetEx::closeButtonRequestsRemoval_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("last") << 2;
}

void TestTableWidgetEx::closeButtonRequestsRemoval()
{
    QFETCH(int, index);
    QSignalSpy spy(tabs, SIGNAL(signals_removeTable(int)));
    QAbstractButton *button = closeButton(index);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), index);
    // Only a request: the owner removes the page.
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(index), QStringLiteral("OSD%1").arg(index + 1));
}

void TestTableWidgetEx::closeButtonFollowsRemovedTabs()
{
    tabs->removeTab(0);
    QSignalSpy spy(tabs, SIGNAL(signals_removeTable(int)));
    QTest::mouseClick(closeButton(1), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(tabs->tabText(1), QStringLiteral("OSD3"));

    // A tab added after a clear gets its own working button.
    tabs->clear();
    tabs->addTab(new QWidget, QStringLiteral("OSD1"));
    QTest::mouseClick(closeButton(0), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
}

void TestTableWidgetEx::addButtonPlacedAndRequestsTab_data()
{
    QTest::addColumn<bool>("beforeShow");
    QTest::newRow("placed before show") << true;
    QTest::newRow("placed after show") << false;
}

void TestTableWidgetEx::addButtonPlacedAndRequestsTab()
{
    QFETCH(bool, beforeShow);
    QToolButton *plus = tabs->addButton();
    QVERIFY(plus);
    QCOMPARE(plus->isVisible(), beforeShow);

    tabs->setBMovedCornerButton(true);
    QVERIFY(plus->isVisible());
    QCOMPARE(plus->text(), QStringLiteral("+"));
    // Beside the last tab, inside the widget, on the tab row.
    const QRect lastTab = tabs->tabBar()->tabRect(2).translated(tabs->tabBar()->pos());
    QVERIFY2(plus->geometry().left() > lastTab.right(), "the + button overlaps the tabs");
    QVERIFY(plus->geometry().left() - lastTab.right() < 20);
    QVERIFY(tabs->rect().contains(plus->geometry()));
    QVERIFY(plus->geometry().intersects(QRect(0, lastTab.top(), tabs->width(), lastTab.height())));

    // It follows the strip as tabs come and go.
    tabs->addTab(new QWidget, QStringLiteral("OSD4"));
    QTRY_VERIFY(plus->geometry().left()
                > tabs->tabBar()->tabRect(3).translated(tabs->tabBar()->pos()).right());

    tabs->setIndex(7);
    QSignalSpy spy(tabs, SIGNAL(notifyAddTable(int)));
    QTest::mouseClick(plus, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    QCOMPARE(tabs->count(), 4);

    // Many tabs overflow the strip: the button stays visible inside the widget.
    for (int n = 5; n <= 40; ++n)
        tabs->addTab(new QWidget, QStringLiteral("OSD%1").arg(n));
    QTRY_VERIFY(tabs->rect().contains(plus->geometry()));
    QVERIFY(plus->isVisible());

    tabs->setBMovedCornerButton(false);
    QVERIFY(!plus->isVisible());
}

void TestTableWidgetEx::removeAllEntry()
{
    QMenu *menu = tabs->tabBarMenu();
    QVERIFY(menu);
    QAction *entry = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("删除全部"))
            entry = action;
    }
    QVERIFY(entry);
    QSignalSpy spy(tabs, SIGNAL(signal_removeAllTable()));
    entry->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(tabs->count(), 3);

    // A right click on the tab bar opens the menu.
    QTabBar *bar = tabs->tabBar();
    QContextMenuEvent event(QContextMenuEvent::Mouse, bar->tabRect(0).center(),
                            bar->mapToGlobal(bar->tabRect(0).center()));
    QCoreApplication::sendEvent(bar, &event);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

void TestTableWidgetEx::addTabsUpTo(int count)
{
    for (int n = tabs->count() + 1; n <= count; ++n)
        tabs->addTab(new QWidget, QStringLiteral("OSD%1").arg(n));
}

int TestTableWidgetEx::firstWholeTab() const
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabBar()->tabRect(i).left() >= 0)
            return i;
    }
    return -1;
}

QList<QRect> TestTableWidgetEx::stripGeometry() const
{
    QTabBar *bar = tabs->tabBar();
    QList<QRect> strip { bar->geometry() };
    for (const char *arrow : { "ScrollLeftButton", "ScrollRightButton" }) {
        auto *button = bar->findChild<QToolButton *>(QLatin1String(arrow));
        strip << (button && button->isVisible() ? button->geometry() : QRect());
    }
    for (int i = 0; i < bar->count(); ++i)
        strip << bar->tabRect(i);
    return strip;
}

void TestTableWidgetEx::tabListButtonPlaced()
{
    QToolButton *list = tabs->tabListButton();
    QVERIFY(list);
    QVERIFY(!list->isVisible());
    QVERIFY(!list->toolTip().isEmpty());

    // Hidden, the button leaves the strip as it is at its defaults, also when tabs overflow.
    tabs->setBMovedCornerButton(true);
    addTabsUpTo(8);
    tabs->setCurrentIndex(7);
    QTRY_VERIFY(firstWholeTab() > 0);
    const QList<QRect> plain = stripGeometry();
    tabs->setTabListButtonShown(true);
    QTRY_VERIFY(list->isVisible());
    tabs->setTabListButtonShown(false);
    QTRY_COMPARE(stripGeometry(), plain);

    // Shown, it sits at the end of the strip, after the "+", inside the widget.
    tabs->setTabListButtonShown(true);
    QTRY_VERIFY(list->geometry().left() > tabs->addButton()->geometry().right());
    QVERIFY(!list->geometry().intersects(tabs->tabBar()->geometry()));
    QVERIFY(tabs->rect().contains(list->geometry()));
    QCOMPARE(list->geometry().center().y(), tabs->addButton()->geometry().center().y());

    // In the dark look of the "+" beside it, its menu as dark as the tab bar's.
    const QImage plusLook = tabs->addButton()->grab().toImage();
    const QImage listLook = list->grab().toImage();
    for (const QPoint &at : { QPoint(0, 12), QPoint(3, 3), QPoint(3, 20) })
        QCOMPARE(QColor(listLook.pixel(at)), QColor(plusLook.pixel(at)));
    QVERIFY(qGray(listLook.pixel(3, 3)) < 100);
    QTest::mouseClick(list, Qt::LeftButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QImage menuLook = menu->grab().toImage();
    for (const QPoint &at : { QPoint(3, 3), QPoint(menuLook.width() - 4, menuLook.height() - 4) })
        QVERIFY(qGray(menuLook.pixel(at)) < 100);
    menu->close();

    tabs->setBMovedCornerButton(false);
    QTRY_VERIFY(list->geometry().left() > tabs->tabBar()->geometry().right());
    QVERIFY(tabs->rect().contains(list->geometry()));
}

void TestTableWidgetEx::tabListMenuJumps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("chosen");
    QTest::newRow("seventh of eight") << 8 << 7 << 6;
    QTest::newRow("first of three") << 3 << 2 << 0;
    QTest::newRow("the current one") << 5 << 1 << 1;
}

void TestTableWidgetEx::tabListMenuJumps()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, chosen);
    addTabsUpTo(count);
    // A title as it is, including a character that menus read as a mnemonic mark.
    tabs->setTabText(1, QStringLiteral("A&B"));
    tabs->setCurrentIndex(current);
    tabs->setTabListButtonShown(true);
    QSignalSpy changed(tabs, SIGNAL(currentChanged(int)));
    QSignalSpy added(tabs, SIGNAL(notifyAddTable(int)));

    QToolButton *list = tabs->tabListButton();
    QTest::mouseClick(list, Qt::LeftButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList entries;
    QList<int> checked;
    for (QAction *action : menu->actions()) {
        entries << action->text().replace(QLatin1String("&&"), QLatin1String("&"));
        if (action->isChecked())
            checked << entries.size() - 1;
    }
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(entries, titles);
    QCOMPARE(checked, QList<int> { current });

    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().at(chosen)).center());
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(tabs->currentIndex(), chosen);
    QCOMPARE(changed.count(), chosen == current ? 0 : 1);
    QCOMPARE(added.count(), 0);
    QCOMPARE(tabs->count(), count);

    // The menu shows the tabs as they are when it opens: one removed, the new current checked.
    tabs->removeTab(0);
    QTest::mouseClick(list, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), count - 1);
    QCOMPARE(menu->actions().at(tabs->currentIndex())->isChecked(), true);
    menu->close();
}

void TestTableWidgetEx::wheelScrollsStrip_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QPoint>>("turns");
    QTest::addColumn<int>("shift");
    const QPoint up(0, 120);
    const QPoint down(0, -120);
    QTest::newRow("one notch up") << 12 << QList<QPoint> { up } << -1;
    QTest::newRow("two notches up") << 12 << QList<QPoint> { up, up } << -2;
    QTest::newRow("past the first tab") << 12 << QVector<QPoint>(9, up).toList() << -99;
    QTest::newRow("up, then down") << 12 << QList<QPoint> { up, up, down } << -1;
    QTest::newRow("down at the end") << 12 << QList<QPoint> { down } << 0;
    QTest::newRow("half notches add up")
        << 12 << QList<QPoint> { QPoint(0, 60), QPoint(0, 60), QPoint(0, 60) } << -1;
    QTest::newRow("a half notch back drops the rest")
        << 12 << QList<QPoint> { QPoint(0, 60), QPoint(0, -60), QPoint(0, 60) } << 0;
    QTest::newRow("sideways wheel") << 12 << QList<QPoint> { QPoint(120, 0) } << -1;
    QTest::newRow("every tab fits") << 3 << QList<QPoint> { up, down, down } << 0;
}

void TestTableWidgetEx::wheelScrollsStrip()
{
    QFETCH(int, count);
    QFETCH(QList<QPoint>, turns);
    QFETCH(int, shift);
    tabs->setBMovedCornerButton(true);
    tabs->setTabListButtonShown(true);
    addTabsUpTo(count);
    const int current = count - 1;
    tabs->setCurrentIndex(current);
    QTabBar *bar = tabs->tabBar();
    QTRY_VERIFY(bar->tabRect(current).right() < bar->width());
    const int first = firstWholeTab();
    // Scrolled to the end, several tabs are hidden before the first one shown.
    QVERIFY(count < 12 || first > 2);
    const QList<QRect> before = stripGeometry();
    QSignalSpy changed(tabs, SIGNAL(currentChanged(int)));

    for (const QPoint &turn : turns) {
        const QPoint at = bar->tabRect(first).center();
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), turn, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
    QTRY_COMPARE(firstWholeTab(), qMax(0, first + shift));
    // Only the tabs move: the current tab, the bar, its arrows and every tab's size stay.
    QCOMPARE(tabs->currentIndex(), current);
    QCOMPARE(changed.count(), 0);
    const QList<QRect> after = stripGeometry();
    QCOMPARE(after.mid(0, 3), before.mid(0, 3));
    const int moved = after.at(3).left() - before.at(3).left();
    for (int i = 3; i < after.size(); ++i)
        QCOMPARE(after.at(i), before.at(i).translated(moved, 0));
}

void TestTableWidgetEx::batchPaintsOnceInFinalPlace()
{
    // So many tabs that the bar scrolls to show the last, which becomes current.
    tabs->setBMovedCornerButton(true);
    QCoreApplication::processEvents();
    auto *last = new QWidget;
    PaintWatch page(last);
    PaintWatch bar(tabs->tabBar());
    tabs->beginTabBatch();
    for (int n = 4; n <= 40; ++n) {
        tabs->setIndex(n);
        tabs->addTab(n == 40 ? last : new QWidget, QStringLiteral("OSD%1").arg(n));
    }
    tabs->setCurrentIndex(tabs->count() - 1);
    bar.button = closeButton(tabs->count() - 1);
    tabs->endTabBatch();

    QTRY_VERIFY(page.paints > 0 && bar.paints > 0);
    QCoreApplication::processEvents();
    // The page is painted only at its height beside the shown bar, and the bar once, with the
    // current tab's close button already at the right end of its tab.
    for (int height : page.heights)
        QCOMPARE(height, last->height());
    QVERIFY(last->height() <= tabs->height() - tabs->tabBar()->height());
    QCOMPARE(bar.paints, 1);
    const QRect tab = tabs->tabBar()->tabRect(tabs->count() - 1);
    QVERIFY(tabs->tabBar()->rect().contains(tab));
    QCOMPARE(bar.buttonPlaces.size(), 1);
    QCOMPARE(bar.buttonPlaces.first(), bar.button->pos());
    QVERIFY(tab.contains(QRect(bar.button->pos(), bar.button->size())));
}

QTEST_MAIN(TestTableWidgetEx)
#include "tst_tablewidgetex.moc"
