// The layer item: menus per kind, the crop switch, pointer reports, inert slots.
#include "canvas/osditem.h"
#include "crop/osdimagecutdll.h"
#include "resources/resources.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class OSDItemTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menuPerKind_data();
    void menuPerKind();
    void cropSwitchIconAndSignal();
    void menuEntriesEmit();
    void leftPressClicksWithoutDrag();
    void rightPressDoesNotMove();
    void hoverReportsViewAndItemPositions();
    void topAndBottomChangeNothing();
    void layerImageSetsAllImages();
    void cropDialogIsReusedAndStartsFromLoadedImage();

private:
    struct Canvas {
        QGraphicsScene scene;
        QGraphicsView view;
        OSDItem *item = nullptr;
    };
    static std::unique_ptr<Canvas> makeCanvas(const QPointF &itemPos);
};

void OSDItemTest::initTestCase()
{
    initLayerdeskResources();
}

std::unique_ptr<OSDItemTest::Canvas> OSDItemTest::makeCanvas(const QPointF &itemPos)
{
    auto canvas = std::make_unique<Canvas>();
    canvas->scene.setSceneRect(0, 0, 400, 300);
    canvas->view.setScene(&canvas->scene);
    canvas->view.resize(420, 320);
    canvas->item = new OSDItem;
    canvas->item->setFlag(QGraphicsItem::ItemIsMovable, false);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    canvas->item->setLayerImage(image, true);
    canvas->item->setPixmap(QPixmap::fromImage(image));
    canvas->item->setPos(itemPos);
    canvas->scene.addItem(canvas->item);
    canvas->view.show();
    if (!QTest::qWaitForWindowExposed(&canvas->view))
        qWarning("view not exposed");
    return canvas;
}

void OSDItemTest::menuPerKind_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("picture") << true << QStringList({ "截取", "OSD截取开关", "删除" });
    QTest::newRow("text") << false << QStringList({ "载入", "删除" });
}

void OSDItemTest::menuPerKind()
{
    QFETCH(bool, picture);
    QFETCH(QStringList, entries);
    OSDItem item;
    item.setLayerImage(QImage(4, 4, QImage::Format_RGB32), picture);
    const std::unique_ptr<QMenu> menu(item.buildContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        QCOMPARE(action->parent(), &item);
        QVERIFY(!action->isCheckable());
    }
    QCOMPARE(texts, entries);
}

void OSDItemTest::cropSwitchIconAndSignal()
{
    OSDItem item;
    item.setLayerImage(QImage(4, 4, QImage::Format_RGB32), true);
    QSignalSpy shown(&item, &OSDItem::signal_displayCutImg);
    auto switchAction = [](QMenu *menu) { return menu->actions().at(1); };

    for (bool expected : { true, false }) {
        const std::unique_ptr<QMenu> menu(item.buildContextMenu());
        QCOMPARE(switchAction(menu.get())->icon().isNull(), !item.isCutEnabled());
        switchAction(menu.get())->trigger();
        QCOMPARE(item.isCutEnabled(), expected);
        QCOMPARE(shown.takeFirst().at(0).toBool(), expected);
    }
    const std::unique_ptr<QMenu> menu(item.buildContextMenu());
    QVERIFY(switchAction(menu.get())->icon().isNull());
    QCOMPARE(shown.count(), 0);
}

void OSDItemTest::menuEntriesEmit()
{
    OSDItem text;
    text.setLayerImage(QImage(4, 4, QImage::Format_RGB32), false);
    QSignalSpy load(&text, &OSDItem::signal_readBackOsdInfo);
    QSignalSpy remove(&text, &OSDItem::signal_closeAllOsdItem);
    const std::unique_ptr<QMenu> menu(text.buildContextMenu());
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    QCOMPARE(load.count(), 1);
    QCOMPARE(remove.count(), 1);

    OSDItem picture;
    QSignalSpy cut(&picture, &OSDItem::signal_changeImgbyCut);
    QImage cropped(3, 2, QImage::Format_RGB32);
    cropped.fill(Qt::red);
    picture.slot_applyCutImage(cropped, QRect(1, 2, 3, 2));
    QCOMPARE(cut.count(), 1);
    QCOMPARE(cut.at(0).at(1).toRect(), QRect(1, 2, 3, 2));
    QCOMPARE(picture.currentImage(), cropped);
}

void OSDItemTest::leftPressClicksWithoutDrag()
{
    auto canvas = makeCanvas(QPointF(20, 30));
    QSignalSpy clicked(canvas->item, &OSDItem::signal_mouseClicked);
    const QPoint at = canvas->view.mapFromScene(QPointF(60, 60));
    QWidget *viewport = canvas->view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(viewport, at + QPoint(40, 30));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 30));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(canvas->item->pos(), QPointF(20, 30));
}

void OSDItemTest::rightPressDoesNotMove()
{
    auto canvas = makeCanvas(QPointF(20, 30));
    QSignalSpy clicked(canvas->item, &OSDItem::signal_mouseClicked);
    const QPoint at = canvas->view.mapFromScene(QPointF(60, 60));
    QWidget *viewport = canvas->view.viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseMove(viewport, at + QPoint(25, 25));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at + QPoint(25, 25));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(canvas->item->pos(), QPointF(20, 30));
}

void OSDItemTest::hoverReportsViewAndItemPositions()
{
    auto canvas = makeCanvas(QPointF(20, 30));
    QSignalSpy entered(canvas->item, &OSDItem::signal_itemHoverEnter);
    QSignalSpy located(canvas->item, &OSDItem::signal_imgLocateOnIterm);
    QSignalSpy left(canvas->item, &OSDItem::signal_itemHoverLeave);
    QWidget *viewport = canvas->view.viewport();

    QTest::mouseMove(viewport, canvas->view.mapFromScene(QPointF(5, 5)));
    const QPoint inside = canvas->view.mapFromScene(QPointF(27, 41));
    QTest::mouseMove(viewport, inside);
    QTest::mouseMove(viewport, inside + QPoint(1, 0));
    QTRY_VERIFY(located.count() >= 1);
    QCOMPARE(entered.count(), 1);
    const QList<QVariant> last = located.last();
    QCOMPARE(last.at(0).toDouble(), double(inside.x() + 1));
    QCOMPARE(last.at(1).toDouble(), double(inside.y()));
    QCOMPARE(int(last.at(2).toDouble()), 8);
    QCOMPARE(int(last.at(3).toDouble()), 11);

    QTest::mouseMove(viewport, canvas->view.mapFromScene(QPointF(300, 250)));
    QTRY_COMPARE(left.count(), 1);
}

void OSDItemTest::topAndBottomChangeNothing()
{
    QGraphicsScene scene;
    auto *lower = new OSDItem;
    auto *upper = new OSDItem;
    scene.addItem(lower);
    scene.addItem(upper);
    const QList<QGraphicsItem *> before = scene.items();
    lower->slot_setTop();
    upper->slot_setBottom();
    QCOMPARE(scene.items(), before);
    QCOMPARE(lower->zValue(), 0.0);
    QCOMPARE(upper->zValue(), 0.0);
}

void OSDItemTest::layerImageSetsAllImages()
{
    OSDItem item;
    QVERIFY(item.acceptHoverEvents());
    QVERIFY(!item.isPicture());
    QVERIFY(!item.isCutEnabled());
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 4));
    item.setLayerImage(image, true);
    QCOMPARE(item.currentImage(), image);
    QCOMPARE(item.loadedImage(), image);
    QCOMPARE(item.cutImage(), image);
    QVERIFY(item.isPicture());
    QVERIFY(item.pixmap().isNull());
}

void OSDItemTest::cropDialogIsReusedAndStartsFromLoadedImage()
{
    auto item = std::make_unique<OSDItem>();
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    item->setLayerImage(image, true);
    QSignalSpy cropped(item.get(), &OSDItem::signal_changeImgbyCut);

    auto openDialog = []() -> OSDImageCutDLL * {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<OSDImageCutDLL *>(w))
                return dialog;
        }
        return nullptr;
    };

    item->slot_osdCutout();
    OSDImageCutDLL *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QTest::mouseClick(dialog->findChild<QAbstractButton *>("pushButton_ok"), Qt::LeftButton);
    QCOMPARE(cropped.count(), 1);
    QCOMPARE(cropped.at(0).at(1).toRect(), QRect(0, 0, 100, 100));
    QCOMPARE(item->currentImage().size(), QSize(100, 100));
    QCOMPARE(item->loadedImage().size(), QSize(300, 200));

    // The second opening reuses the dialog and starts again from the whole picture.
    item->slot_osdCutout();
    QCOMPARE(openDialog(), dialog);
    QTest::mouseClick(dialog->findChild<QAbstractButton *>("pushButton_ok"), Qt::LeftButton);
    QCOMPARE(cropped.count(), 2);
    QCOMPARE(cropped.at(1).at(1).toRect(), QRect(0, 0, 100, 100));

    // The dialog goes with its item.
    QPointer<OSDImageCutDLL> guard(dialog);
    item.reset();
    QVERIFY(guard.isNull());
}

QTEST_MAIN(OSDItemTest)
#include "tst_osditem.moc"
