#include "tablewidgetex.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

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
    void batchPaintsOnceInFinalPlace();

private:
    QAbstractButton *closeButton(int index) const { return tabs->closeButton(index); }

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
