// Layer tabs: adding with the limit, removal after the question, reset, numbering,
// taking a layer off its canvas, and the unkeyed images following their tabs.
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "resources/resources.h"

#include "datamode.h"
#include "videocontrolosd.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTest>

// Apart from removeAllAsks(), which shows the window and uses the mouse, the tests emit the tab
// widget's signals on a window that is not shown. The slots run inside the emission, so titles and
// counts can be compared on the next line. Questions and notices are modal and hold the emission
// up, so ModalDriver has to be set up before it. Titles are numbered from a set of used numbers
// and not from tab positions, so the two part ways after a removal.
class LayerTabsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void limitOfFifty();
    void removedNumberIsReused();
    void removalQuestion_data();
    void removalQuestion();
    void onlyTabIsNotRemoved();
    void resetLeavesOneTab();
    void removeAllAsks_data();
    void removeAllAsks();
    void takingLayerOffKeepsTab();
    void unkeyedImagesFollowTabs();

private:
    static QStringList titles(const LayerDeskTestAccess &access);
    static void addTabs(const LayerDeskTestAccess &access, int count);
};

void LayerTabsTest::initTestCase()
{
    initLayerdeskResources();
}

QStringList LayerTabsTest::titles(const LayerDeskTestAccess &access)
{
    QStringList list;
    for (int i = 0; i < access.tabs()->count(); ++i)
        list << access.tabs()->tabText(i);
    return list;
}

// The window starts with one tab, so the total becomes count + 1. Past the limit, an emission
// brings up a notice, which the caller has to arrange to close beforehand.
void LayerTabsTest::addTabs(const LayerDeskTestAccess &access, int count)
{
    for (int i = 0; i < count; ++i)
        emit access.tabs()->notifyAddTable(0);
}

void LayerTabsTest::limitOfFifty()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    addTabs(access, 48);
    // 1 + 48 = 49, one below the limit, so the next addition has to succeed without a notice.
    QCOMPARE(access.tabs()->count(), 49);
    addTabs(access, 1);
    QCOMPARE(access.tabs()->count(), 50);
    QCOMPARE(access.tabs()->tabText(49), QStringLiteral("OSD50"));
    QCOMPARE(access.tabs()->currentIndex(), 49);
    // An added tab has a 3000 by 3000 scene, whereas the tab left by a reset has one of 5000 by
    // 3000.
    QCOMPARE(access.view(49)->sceneRect(), QRectF(0, 0, 3000, 3000));
    QVERIFY(!(access.view(49)->renderHints() & QPainter::Antialiasing));

    QString shown;
    // Set up before the 51st tab is asked for, because the notice blocks until it is closed.
    ModalDriver::clickInModal(QStringLiteral("okButton"), &shown);
    addTabs(access, 1);
    QCOMPARE(access.tabs()->count(), 50);
    QVERIFY2(shown.contains(QStringLiteral("限制OSD数量为50,不能再添加.")), qPrintable(shown));
}

void LayerTabsTest::removedNumberIsReused()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    addTabs(access, 2);
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2", "OSD3" }));

    QString asked;
    ModalDriver::clickInModal(QStringLiteral("yesButton"), &asked);
    // The argument is a tab index counted from 0, while titles count from 1, so index 1 is OSD2.
    emit access.tabs()->signals_removeTable(1);
    QVERIFY2(asked.contains(QStringLiteral("是否要删除OSD2 ?")), qPrintable(asked));
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD3" }));
    // The bit position is the number in the title, so bit 2 has to be clear for OSD2 to be given
    // out again.
    QVERIFY(!access.usedNumbers().test(2));

    addTabs(access, 1);
    // The new tab goes to the end but takes the freed number 2 instead of 4, so titles need not be
    // in ascending order.
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD3", "OSD2" }));
}

void LayerTabsTest::removalQuestion_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("yes removes") << "yesButton" << QStringList({ "OSD1", "OSD3" });
    QTest::newRow("no keeps") << "noButton" << QStringList({ "OSD1", "OSD2", "OSD3" });
}

void LayerTabsTest::removalQuestion()
{
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    addTabs(access, 2);
    ModalDriver::clickInModal(button);
    emit access.tabs()->signals_removeTable(1);
    QCOMPARE(titles(access), expected);
}

void LayerTabsTest::onlyTabIsNotRemoved()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    bool asked = false;
    // The handler closes whatever modal appears, so an unexpected question fails the check below
    // and does not leave the test hanging.
    const QPointer<QTimer> wait = ModalDriver::whenModal([&asked](QWidget *modal) {
        asked = true;
        modal->close();
    });
    // A question is modal: it would have been shown and closed inside the emission.
    emit access.tabs()->signals_removeTable(0);
    // No question is expected, so the wait is still pending and has to be ended: it would
    // otherwise act on a later test's dialog and write to a local that no longer exists. If the
    // timer is already gone, the QPointer is null and the delete does nothing.
    delete wait.data();
    QVERIFY(!asked);
    QCOMPARE(titles(access), QStringList({ "OSD1" }));
}

void LayerTabsTest::resetLeavesOneTab()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    addTabs(access, 4);
    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    // With OSD1 removed, the first tab is OSD2, so a reset that merely kept the first tab would
    // end with the wrong title.
    emit access.tabs()->signals_removeTable(0);
    QCOMPARE(access.tabs()->tabText(0), QStringLiteral("OSD2"));

    auto *record = new VideoControlOSD;
    // Both lists and the image map get an entry first, so that finding them empty after the reset
    // means something.
    DataMode::getInstance()->setOSDInfos({ record });
    DataMode::getInstance()->setSourcedatList({ nullptr });
    access.unkeyedImages().insert(0, QImage(2, 2, QImage::Format_RGB32));

    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    emit access.tabs()->signal_removeAllTable();
    QCOMPARE(titles(access), QStringList({ "OSD1" }));
    // Two numbers are marked although one tab is open, so this count is one higher than the number
    // of tabs after a reset.
    QCOMPARE(int(access.usedNumbers().count()), 2);
    QVERIFY(DataMode::getInstance()->getOSDInfos().isEmpty());
    QVERIFY(DataMode::getInstance()->getSourcedatList().isEmpty());
    QVERIFY(access.unkeyedImages().isEmpty());
    QCOMPARE(access.view(0)->sceneRect(), QRectF(0, 0, 5000, 3000));
    QCOMPARE(access.colorTip()->parentWidget(), access.view(0));
    // The reset takes the record off the list, and the test, which created it, deletes it.
    delete record;
}

void LayerTabsTest::removeAllAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("yes removes all") << "yesButton" << QStringList({ "OSD1" });
    QTest::newRow("no keeps all") << "noButton" << QStringList({ "OSD1", "OSD2", "OSD3" });
}

// "删除全部" from the tab bar's context menu, chosen with the mouse, asks before it removes.
void LayerTabsTest::removeAllAsks()
{
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    addTabs(access, 2);
    QTabBar *bar = access.tabs()->tabBar();
    // The click goes to the window and not to the tab bar, so that it passes through Qt's own
    // event handling, which also produces the context menu event. The position therefore has to be
    // mapped to window coordinates.
    QTest::mouseClick(desk.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      bar->mapTo(&desk, bar->tabRect(0).center()));
    QMenu *menu = access.tabs()->tabBarMenu();
    QTRY_VERIFY(menu->isVisible());
    // Found by object name, so neither the entry's place in the menu nor its text matters here.
    auto *removeAll = menu->findChild<QAction *>(QStringLiteral("removeAllAction"));
    QVERIFY(removeAll);

    QString asked;
    // The question opens while the click on the entry is being handled, so the answer has to be
    // arranged before that click.
    ModalDriver::clickInModal(button, &asked);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(removeAll).center());
    QVERIFY2(asked.contains(QStringLiteral("是否要删除全部 ?")), qPrintable(asked));
    QCOMPARE(titles(access), expected);
}

void LayerTabsTest::takingLayerOffKeepsTab()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    addTabs(access, 1);
    auto *item = new OSDItem;
    access.addItemToTab(1, item);
    connect(item, &OSDItem::signal_closeAllOsdItem, &desk,
            [&desk]() { QMetaObject::invokeMethod(&desk, "slot_deleteItem"); });
    item->slot_removeAllImages();
    QVERIFY(access.view(1)->scene()->items().isEmpty());
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2" }));
    // A scene deletes the items it still holds; this one has left its scene, so the test deletes
    // it.
    delete item;
}

void LayerTabsTest::unkeyedImagesFollowTabs()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    addTabs(access, 3);
    for (int i = 0; i < 4; ++i) {
        QImage marker(1, 1, QImage::Format_RGB32);
        // Each image is painted with its own index, so its pixel still tells which tab it came
        // from after the keys have changed.
        marker.fill(qRgb(i, i, i));
        access.unkeyedImages().insert(i, marker);
    }
    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    emit access.tabs()->signals_removeTable(1);
    // Removing tab 1 drops key 1 and lowers the keys above it by one: 2 becomes 1 and 3 becomes 2.
    // The markers left are therefore 0, 2 and 3 under the keys 0, 1 and 2.
    QCOMPARE(access.unkeyedImages().keys(), QList<int>({ 0, 1, 2 }));
    QCOMPARE(access.unkeyedImages().value(0).pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(access.unkeyedImages().value(1).pixel(0, 0), qRgb(2, 2, 2));
    QCOMPARE(access.unkeyedImages().value(2).pixel(0, 0), qRgb(3, 3, 3));
}

QTEST_MAIN(LayerTabsTest)
#include "tst_layertabs.moc"
