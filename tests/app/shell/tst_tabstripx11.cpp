// The layer tabs in a real X window (run under Xvfb on the xcb platform), with xdotool's
// pointer and wheel as a user's: eight tabs added with "+", the button at the end of the
// strip lists them and its seventh entry makes "OSD7" current; the wheel over the tabs, also
// over a tab's close button, scrolls them one tab per notch and leaves the current tab.
#include "layerdesktestaccess.h"
#include "resources/resources.h"
#include "xdotoolsteps.h"

#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace XdotoolSteps;

namespace {

// The first tab shown whole (tab rectangles are in the bar's coordinates, scrolled).
int firstWholeTab(const QTabBar *bar)
{
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabRect(i).left() >= 0)
            return i;
    }
    return -1;
}

} // namespace

class TabStripX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listJumpsAndWheelScrolls();
};

void TabStripX11Test::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X display (the xcb platform)");
    initLayerdeskResources();
}

void TabStripX11Test::listJumpsAndWheelScrolls()
{
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    desk.activateWindow();
    QTRY_VERIFY(desk.isActiveWindow());
    LayerDeskTestAccess access(desk);
    TableWidgetEx *tabs = access.tabs();
    QTabBar *bar = tabs->tabBar();

    for (int count = 2; count <= 8; ++count) {
        QVERIFY(clickOn(tabs->addButton()));
        QTRY_COMPARE(tabs->count(), count);
    }
    QCOMPARE(tabs->currentIndex(), 7);
    // The last tab is shown whole at the end, the first ones are scrolled out of view.
    QTRY_VERIFY(bar->tabRect(7).right() < bar->width() && firstWholeTab(bar) > 2);

    QToolButton *list = tabs->tabListButton();
    QVERIFY(list->isVisible());
    QVERIFY(!list->toolTip().isEmpty());
    QVERIFY(clickOn(list));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << action->text();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(entries, titles);
    QVERIFY(menu->actions().at(7)->isChecked());

    QVERIFY(buttonAt(menu->mapToGlobal(menu->actionGeometry(menu->actions().at(6)).center())));
    QTRY_COMPARE(tabs->currentIndex(), 6);
    QCOMPARE(tabs->tabText(6), QStringLiteral("OSD7"));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(access.currentView(), access.view(6));

    // The wheel: the strip's place and arrows stay, the tabs move by one per notch.
    const int first = firstWholeTab(bar);
    const QRect strip = bar->geometry();
    QVERIFY(buttonAt(bar->mapToGlobal(bar->tabRect(first).center()), 4));
    QTRY_COMPARE(firstWholeTab(bar), first - 1);
    QVERIFY(buttonAt(access.tabs()->closeButton(first)->mapToGlobal(QPoint(4, 4)), 4));
    QTRY_COMPARE(firstWholeTab(bar), first - 2);
    QVERIFY(buttonAt(bar->mapToGlobal(bar->tabRect(first).center()), 5));
    QTRY_COMPARE(firstWholeTab(bar), first - 1);
    QCOMPARE(tabs->currentIndex(), 6);
    QCOMPARE(access.currentView(), access.view(6));
    QCOMPARE(bar->geometry(), strip);
}

QTEST_MAIN(TabStripX11Test)
#include "tst_tabstripx11.moc"
