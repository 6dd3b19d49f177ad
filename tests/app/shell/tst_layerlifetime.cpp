// What the window frees as a user works: replaced and deleted layers, removed tabs,
// resets and crops leave nothing behind and nothing reachable that was freed.
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "resources/resources.h"

#include "datamode.h"
#include "videocontrolosd.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test builds its own LayerDesk and drives it through LayerDeskTestAccess, then looks for two
// endings: QPointers that turn null once widgets, scenes and items are destroyed, and records that
// are gone from DataMode's list. That list sits in a singleton shared by the whole run, so
// cleanup() empties it after every test. The null checks use QTRY_VERIFY because it runs the event
// loop while it waits, which a deferred deletion needs before it can happen.
class LayerLifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void replacedLayerIsFreed();
    void deletedLayerIsFreed();
    void removedTabIsFreed();
    void resetFreesEveryTab();
    void colourTipOutlivesItsView();
    void cropFreesTheOldRecord();

private:
    QString picture(const QString &name, const QColor &colour);
    static bool modelLists(const VideoControlOSD *record);

    QTemporaryDir dir;
};

void LayerLifetimeTest::initTestCase()
{
    initLayerdeskResources();
    QVERIFY(dir.isValid());
}

void LayerLifetimeTest::cleanup()
{
    DataMode::getInstance()->clearDataModel();
}

QString LayerLifetimeTest::picture(const QString &name, const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    // No format is given to save(), so the suffix of the name picks it.
    image.save(path);
    return path;
}

// Compares addresses only and does not read through the pointer, so it may be asked about a record
// that has already been freed.
bool LayerLifetimeTest::modelLists(const VideoControlOSD *record)
{
    for (const VideoControlOSD *listed : DataMode::getInstance()->getOSDInfos()) {
        if (listed == record)
            return true;
    }
    return false;
}

void LayerLifetimeTest::replacedLayerIsFreed()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(picture("a.png", Qt::red)));
    QPointer<OSDItem> old = access.items(0).value(0);
    VideoControlOSD *oldRecord = old->osdRecord();
    access.collectLayerRecords();
    // The record has to be listed before the replacement, or its absence afterwards would prove
    // nothing.
    QVERIFY(modelLists(oldRecord));

    QVERIFY(access.loadPicture(picture("b.png", Qt::blue)));
    QVERIFY(!modelLists(oldRecord));
    // Records and source data are held in two separate lists; dropping the old entry from just one
    // of them would leave the sizes unequal.
    QCOMPARE(DataMode::getInstance()->getOSDInfos().size(),
             DataMode::getInstance()->getSourcedatList().size());
    QTRY_VERIFY(old.isNull());
    QCOMPARE(access.items(0).size(), 1);
}

void LayerLifetimeTest::deletedLayerIsFreed()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(picture("a.png", Qt::red)));
    QPointer<OSDItem> item = access.items(0).value(0);
    const std::unique_ptr<QMenu> menu(item->buildContextMenu());
    // The entry is found by its position, so it has to stay the last one in the menu for this test
    // to trigger the deletion.
    menu->actions().last()->trigger(); // "删除"
    QVERIFY(access.view(0)->scene()->items().isEmpty());
    QTRY_VERIFY(item.isNull());
    QCOMPARE(access.tabs()->tabText(0), QStringLiteral("OSD1"));
}

void LayerLifetimeTest::removedTabIsFreed()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    emit access.tabs()->notifyAddTable(0);
    QVERIFY(access.loadPicture(picture("a.png", Qt::green)));
    QPointer<QGraphicsView> view = access.view(1);
    QPointer<QGraphicsScene> scene = view->scene();
    // The added tab became the current one, so the picture went to index 1 and not to the tab the
    // window started with.
    QPointer<OSDItem> item = access.items(1).value(0);
    access.collectLayerRecords();
    const VideoControlOSD *record = item->osdRecord();

    // This is set up before the emission because the question is modal: the emit does not return
    // until a button has been clicked.
    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    emit access.tabs()->signals_removeTable(1);
    QCOMPARE(access.tabs()->count(), 1);
    // The list has to be right as soon as the emission returns, while the view, scene and item are
    // given time to go.
    QVERIFY(!modelLists(record));
    QTRY_VERIFY(view.isNull());
    QTRY_VERIFY(scene.isNull());
    QTRY_VERIFY(item.isNull());
}

void LayerLifetimeTest::resetFreesEveryTab()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    QList<QPointer<QGraphicsView>> views;
    for (int i = 0; i < 3; ++i) {
        // The first pass uses the tab the window starts with, so three passes end with three tabs.
        if (i > 0)
            emit access.tabs()->notifyAddTable(0);
        QVERIFY(access.loadPicture(picture(QString("p%1.png").arg(i), Qt::yellow)));
        views << access.view(i);
    }
    QPointer<QFrame> firstTip = access.colorTip();
    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    emit access.tabs()->signal_removeAllTable();
    QCOMPARE(access.tabs()->count(), 1);
    for (const auto &view : views)
        QTRY_VERIFY(view.isNull());
    // The reset replaces the tip together with its view: the old one is destroyed, and another
    // hangs on the new first view.
    QTRY_VERIFY(firstTip.isNull());
    QVERIFY(access.colorTip());
    QCOMPARE(access.colorTip()->parentWidget(), access.view(0));
}

void LayerLifetimeTest::colourTipOutlivesItsView()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    emit access.tabs()->notifyAddTable(0);
    QPointer<QFrame> tip = access.colorTip();
    QPointer<QGraphicsView> first = access.view(0);
    // Qt deletes children with their parent, so a tip still parented to the first view would be
    // destroyed along with it.
    QCOMPARE(tip->parentWidget(), first.data());

    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    emit access.tabs()->signals_removeTable(0);
    QTRY_VERIFY(first.isNull());
    QVERIFY(!tip.isNull());
    QCOMPARE(access.colorTip(), tip.data());
    QVERIFY(tip->isWindow());

    // The read-out still works on the remaining tab's layer.
    QVERIFY(access.loadPicture(picture("c.png", Qt::cyan)));
    // Removing index 0 moved the other tab down, so the remaining tab is now index 0.
    OSDItem *item = access.items(0).value(0);
    emit item->signal_itemHoverEnter(QPointF(1, 1));
    emit item->signal_imgLocateOnIterm(5, 5, 2, 2);
    // Cyan is red 0, green 255, blue 255, so this text can only match if the new layer's colour
    // was read.
    QCOMPARE(access.colorTipText()->text(), QStringLiteral("(0,255,255)"));
    emit item->signal_itemHoverLeave();
}

void LayerLifetimeTest::cropFreesTheOldRecord()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(picture("a.png", Qt::magenta)));
    OSDItem *item = access.items(0).value(0);
    access.collectLayerRecords();
    const VideoControlOSD *before = item->osdRecord();
    QVERIFY(modelLists(before));

    // Columns 2 to 11 and rows 3 to 10 lie inside the 40 by 30 picture, so copy() has nothing to
    // pad.
    const QRect rect(2, 3, 10, 8);
    item->slot_applyCutImage(item->loadedImage().copy(rect), rect);
    QVERIFY(item->osdRecord() != before);
    QVERIFY(!modelLists(before));
    QCOMPARE(item->osdRecord()->CutImageSize(), rect);
}

QTEST_MAIN(LayerLifetimeTest)
#include "tst_layerlifetime.moc"
