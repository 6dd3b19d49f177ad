// The floating colour read-out: a tool tip to the window manager (no entry in the window
// list), hidden as soon as the pointer leaves the canvas or a dialog opens over the window.
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "resources/resources.h"

#include "canvas/osditem.h"
#include "exchange/layerrecords.h"

#include "pushbuttonex.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPixmap>
#include <QTest>

namespace {

struct Fixture {
    LayerDesk desk;
    LayerDeskTestAccess access { desk };
    OSDItem *item = nullptr;

    Fixture()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(30, 60, 90));
        item = new OSDItem;
        item->setPixmap(QPixmap::fromImage(image));
        item->setLayerImage(image, true);
        item->setOsdRecord(LayerRecords::newPictureRecord(image, false)); // freed by the window
        access.connectPictureLayer(item);
        access.addItemToTab(0, item);
        desk.show();
    }

    // The pointer over the layer shows the read-out, as hovering does.
    bool hoverLayer()
    {
        QWidget *canvas = access.currentView()->viewport();
        QTest::mouseMove(canvas, QPoint(10, 10));
        emit item->signal_itemHoverEnter(QPointF(10, 10));
        return access.colorTip()->isVisible();
    }
};

} // namespace

class ColourTipTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initLayerdeskResources(); }
    void isAToolTip();
    void hidesWhenThePointerLeavesTheCanvas();
    void hidesWhenADialogOpens();
};

void ColourTipTest::isAToolTip()
{
    Fixture f;
    QCOMPARE(f.access.colorTip()->windowType(), Qt::ToolTip);
    QVERIFY(f.access.colorTip()->testAttribute(Qt::WA_ShowWithoutActivating));
}

void ColourTipTest::hidesWhenThePointerLeavesTheCanvas()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.desk));
    QVERIFY(f.hoverLayer());
    // Onto the property panel beside the canvas.
    QTest::mouseMove(f.access.propertyPanel(), QPoint(20, 20));
    QTRY_VERIFY(f.access.colorTip()->isHidden());
}

// The reset's notice opens over the window while the pointer stays where it was.
void ColourTipTest::hidesWhenADialogOpens()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.desk));
    QVERIFY(f.hoverLayer());
    bool hiddenWhileOpen = false;
    ModalDriver::whenModal([&](QWidget *modal) {
        hiddenWhileOpen = f.access.colorTip()->isHidden();
        if (auto *ok = modal->findChild<QAbstractButton *>(QStringLiteral("okButton")))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            modal->close();
    });
    QTest::mouseClick(f.access.resetButton(), Qt::LeftButton);
    QVERIFY(hiddenWhileOpen);
}

QTEST_MAIN(ColourTipTest)
#include "tst_colourtip.moc"
