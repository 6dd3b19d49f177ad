// The view of the whole composition in the main window: it shows every layer as the device
// does (order, crop, keyed pixels see-through, what lies outside the frame dimmed), follows the
// window's changes, moves layers by dragging (snapping, one undo step a drag) and by the arrow
// keys, selects a layer's tab, and exports a preview equal to the composition of the records.
#include "../exchange/projectfixtures.h"
#include "../shell/picturefixtures.h"
#include "../undo/undofixture.h"
#include "datamodelleftovers.h"
#include "modaldriver.h"
#include "resources/resources.h"

#include "chrome/viewzoom.h"
#include "composition/compositionscene.h"
#include "composition/compositionview.h"
#include "composition/compositionwindow.h"
#include "composition/layershape.h"
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace UndoFixture;

namespace {

const QColor kOrange(255, 128, 0);
const QColor kGreen(0, 255, 0);
const QColor kBackground(0, 0, 200);

QImage flat(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// What the device shows over the background, drawn from the records alone: each record's
// packed pixels at its location, cut to its crop where the switch is on, pixels of its fill
// colour left out where its key is on.
QImage composeRecords(const QList<const VideoControlOSD *> &records, const QSize &frame,
                      const QColor &background)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(background);
    QPainter painter(&out);
    for (const VideoControlOSD *r : records) {
        QImage image = unpackPixelsRgb32(LayerRecords::packedBytes(r), r->size().width(),
                                         r->size().height(), r->completionImageWidth());
        if (r->IsCanEnableCut() && !r->CutImageSize().isNull())
            image = image.copy(r->CutImageSize().intersected(image.rect()));
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (r->IsSelectColor() && r->selectColor().isValid()) {
            const QRgb key = r->selectColor().rgb() & RGB_MASK;
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if ((line[x] & RGB_MASK) == key)
                        line[x] = 0;
                }
            }
        }
        painter.drawImage(r->location(), image);
    }
    painter.end();
    return out;
}

} // namespace

class CompositionViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensByKeyAndMenu();
    void showsLayersAsDevice_data();
    void showsLayersAsDevice();
    void dimsOutsideFrame();
    void followsWindowChanges();
    void dragMovesLayerInOneStep();
    void dragOverFlattenedLayers();
    void deepStackOpensFlattened_data();
    void deepStackOpensFlattened();
    void arrowKeysMoveSelected_data();
    void arrowKeysMoveSelected();
    void dragSnaps_data();
    void dragSnaps();
    void clickSelectsTab();
    void previewEqualsRecords();
    void previewErrorShown();
    void frameKeptInSettings();
    void backgroundPicture_data();
    void backgroundPicture();
    void zoomSteps();
    void followsImport();

private:
    struct Window {
        LayerDesk desk;
        LayerDeskTestAccess access { desk };
        User user { access };
    };

    // A new layer from a picture file in a tab of its own (the first tab when it is empty).
    void addLayer(Window &w, const QImage &image, const QPoint &at);
    // Keys the colour at pixel of the current layer and turns "扣色启用" on.
    void keyAt(Window &w, const QPoint &pixel);
    CompositionWindow *openView(Window &w);
    // The view's picture of the given scene area, without the selection's outline.
    static QImage sceneArea(CompositionWindow *view, const QRect &area);
    // Presses on the layer at scenePoint and moves the pointer by each offset (in screen
    // pixels), then releases.
    static void drag(CompositionView *view, const QPointF &scenePoint, const QList<QPoint> &offsets,
                     Qt::KeyboardModifiers modifiers = {});
    static void chooseBackground(CompositionWindow *view, const QColor &colour);

    QTemporaryDir dir;
    int pictures = 0;
};

void CompositionViewTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("settings"));
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

void CompositionViewTest::init()
{
    // Every test starts from the default frame.
    QFile::remove(dir.filePath("settings/Orvella/layerdesk.ini"));
}

void CompositionViewTest::cleanup()
{
    freeDataModelLeftovers();
}

void CompositionViewTest::addLayer(Window &w, const QImage &image, const QPoint &at)
{
    if (!w.access.items(w.access.tabs()->currentIndex()).isEmpty())
        emit w.access.tabs()->notifyAddTable(0);
    const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(++pictures));
    QVERIFY(image.save(path));
    const int tab = w.access.tabs()->currentIndex();
    w.user.loadPicture(path);
    QTRY_COMPARE(w.access.items(tab).size(), 1);
    w.user.activate();
    for (const auto &[spin, value] : { std::make_pair(w.access.positionXSpin(), at.x()),
                                       std::make_pair(w.access.positionYSpin(), at.y()) }) {
        QTest::mouseClick(spin, Qt::LeftButton);
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }
    QCOMPARE(w.access.items(tab).first()->pos(), QPointF(at));
}

void CompositionViewTest::keyAt(Window &w, const QPoint &pixel)
{
    w.user.pickAt(w.user.layer()->pos().toPoint() + pixel);
    if (!w.access.keyEnableCheck()->isChecked())
        w.user.toggleKeyEnable();
    QVERIFY(w.access.keyEnableCheck()->isChecked());
    QVERIFY(w.user.layer()->osdRecord()->IsSelectColor());
}

CompositionWindow *CompositionViewTest::openView(Window &w)
{
    w.user.activate();
    QTest::keyClick(&w.desk, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    CompositionWindow *view = w.access.compositionWindow();
    if (view && !QTest::qWaitFor([view]() { return view->isVisible(); }))
        return nullptr;
    return view;
}

QImage CompositionViewTest::sceneArea(CompositionWindow *view, const QRect &area)
{
    view->scene()->clearSelection();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->scene()->render(&painter, QRectF(image.rect()), QRectF(area));
    painter.end();
    return image;
}

void CompositionViewTest::drag(CompositionView *view, const QPointF &scenePoint,
                               const QList<QPoint> &offsets, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = view->viewport();
    const QPoint start = view->mapFromScene(scenePoint);
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, start);
    QPoint at = start;
    for (const QPoint &offset : offsets) {
        at = start + offset;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, at);
}

void CompositionViewTest::chooseBackground(CompositionWindow *view, const QColor &colour)
{
    ModalDriver::whenModal([colour](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
    QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("backgroundColour")),
                      Qt::LeftButton);
}

void CompositionViewTest::opensByKeyAndMenu()
{
    Window w;
    w.user.show();
    QVERIFY(!w.access.compositionWindow());
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    QCOMPARE(view->scene()->frameRect(), QRect(0, 0, 1920, 1080));
    view->close();
    QTRY_VERIFY(!view->isVisible());

    // The tab strip's menu, after its own entry, opens the same window again.
    w.user.activate();
    QTabBar *bar = w.access.tabs()->tabBar();
    QTest::mouseClick(w.desk.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      bar->mapTo(&w.desk, bar->tabRect(0).center()));
    QMenu *menu = w.access.tabs()->tabBarMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("removeAllAction"));
    QAction *entry = w.access.compositionAction();
    QCOMPARE(menu->actions().last(), entry);
    QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(w.access.compositionWindow(), view);
}

void CompositionViewTest::showsLayersAsDevice_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");
    // Tab 0: orange 400 x 300 at (100, 100). Tab 1: 200 x 200 at (300, 200), orange with a
    // green square (40, 40)-(120, 120) keyed out. Tab 2: a cropped picture at (700, 100).
    QTest::newRow("bottom layer alone") << QPoint(150, 150) << kOrange;
    QTest::newRow("background beside the layers") << QPoint(50, 50) << kBackground;
    QTest::newRow("second tab over the first") << QPoint(310, 210) << QColor(255, 0, 255);
    QTest::newRow("keyed pixel shows the layer below") << QPoint(360, 260) << kOrange;
    QTest::newRow("keyed pixel shows the background") << QPoint(410, 410) << kBackground;
    QTest::newRow("unkeyed part of the second layer") << QPoint(490, 390) << QColor(255, 0, 255);
}

void CompositionViewTest::showsLayersAsDevice()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(400, 300), kOrange), QPoint(100, 100));
    QImage keyed = flat(QSize(200, 200), QColor(255, 0, 255));
    QPainter(&keyed).fillRect(QRect(40, 40, 80, 80), kGreen);
    addLayer(w, keyed, QPoint(300, 200));
    keyAt(w, QPoint(50, 50));

    CompositionWindow *view = openView(w);
    QVERIFY(view);
    chooseBackground(view, kBackground);
    QTRY_COMPARE(view->frame().colour(), kBackground);
    QCOMPARE(view->scene()->layerCount(), 2);
    QCOMPARE(sceneArea(view, QRect(pixel, QSize(1, 1))).pixelColor(0, 0), expected);
    // And so the view paints it on screen, at 100 %.
    view->zoomTo(100);
    view->view()->centerOn(QPointF(pixel));
    const QPoint onScreen = view->view()->mapFromScene(QPointF(pixel) + QPointF(0.5, 0.5));
    QCOMPARE(view->view()->viewport()->grab().toImage().pixelColor(onScreen), expected);
}

void CompositionViewTest::dimsOutsideFrame()
{
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(300, 200), kOrange), QPoint(1800, 950));
    // A cropped layer shows its crop only.
    QImage cropped(QSize(160, 120), QImage::Format_RGB32);
    cropped.fill(kGreen);
    addLayer(w, cropped, QPoint(100, 100));
    w.user.crop();
    const QRect crop = w.user.layer()->osdRecord()->CutImageSize();
    QVERIFY(!crop.isEmpty());
    QVERIFY(crop != QRect(0, 0, 160, 120));

    CompositionWindow *view = openView(w);
    QVERIFY(view);
    const QImage area = sceneArea(view, QRect(0, 0, 2200, 1300));
    QCOMPARE(area.pixelColor(1850, 1000), kOrange); // inside the frame: as it is
    const QColor dimmed = area.pixelColor(1950, 1100);
    QVERIFY2(dimmed.red() > 60 && dimmed.red() < 160 && dimmed.green() < 80 && dimmed.blue() == 0,
             qPrintable(dimmed.name()));
    QVERIFY(area.pixelColor(2150, 1100) != dimmed); // the backdrop beside it is not the layer
    QCOMPARE(area.pixelColor(100 + crop.width() / 2, 100 + crop.height() / 2), kGreen);
    QCOMPARE(area.pixelColor(100 + crop.width() + 1, 100 + crop.height() / 2), QColor(Qt::black));
}

void CompositionViewTest::followsWindowChanges()
{
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(160, 120), kOrange), QPoint(10, 20));
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    CompositionScene *scene = view->scene();
    QCOMPARE(scene->layerRect(0), QRect(10, 20, 160, 120));
    chooseBackground(view, kBackground);
    QTRY_COMPARE(view->frame().colour(), kBackground);

    // A typed position, and its undo.
    w.user.typeX(500);
    QTRY_COMPARE(scene->layerRect(0).topLeft(), QPoint(500, 20));
    w.user.undo();
    QTRY_COMPARE(scene->layerRect(0).topLeft(), QPoint(10, 20));

    // A new tab with a layer, keyed; then the key switched off again.
    QImage second = flat(QSize(50, 50), kGreen);
    QPainter(&second).fillRect(QRect(0, 0, 10, 10), Qt::white);
    addLayer(w, second, QPoint(300, 300));
    QTRY_COMPARE(scene->layerCount(), 2);
    QTRY_COMPARE(scene->layerRect(1), QRect(300, 300, 50, 50));
    keyAt(w, QPoint(30, 30));
    // Keyed: the background shows through.
    QTRY_COMPARE(sceneArea(view, QRect(330, 330, 1, 1)).pixelColor(0, 0), kBackground);
    QCOMPARE(sceneArea(view, QRect(305, 305, 1, 1)).pixelColor(0, 0), QColor(Qt::white));
    w.user.toggleKeyEnable();
    QTRY_VERIFY(!w.user.layer()->osdRecord()->IsSelectColor());
    // The keyed pixels keep the fill colour they were given, now shown as they are.
    QTRY_COMPARE(sceneArea(view, QRect(330, 330, 1, 1)).pixelColor(0, 0), QColor(Qt::black));

    // A crop of the first layer shows as the crop; undone, whole again.
    w.access.tabs()->setCurrentIndex(0);
    w.user.activate();
    w.user.crop();
    const QRect crop = w.access.items(0).first()->osdRecord()->CutImageSize();
    QVERIFY2(!crop.isEmpty() && crop.size() != QSize(160, 120),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(crop.x())
                            .arg(crop.y())
                            .arg(crop.width())
                            .arg(crop.height())));
    QTRY_COMPARE(scene->layerRect(0), QRect(QPoint(10, 20), crop.size()));
    w.user.undo();
    QTRY_COMPARE(scene->layerRect(0), QRect(10, 20, 160, 120));
    w.access.tabs()->setCurrentIndex(1);

    // The tab closed: its layer goes from the view.
    w.user.closeTab(1);
    QTRY_COMPARE(w.access.tabs()->count(), 1);
    QTRY_VERIFY(!scene->shape(1) || !scene->shape(1)->isVisible());
    w.user.undo();
    QTRY_COMPARE(w.access.tabs()->count(), 2);
    QTRY_COMPARE(scene->layerRect(1), QRect(300, 300, 50, 50));
}

void CompositionViewTest::dragMovesLayerInOneStep()
{
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(100, 80), kOrange), QPoint(200, 300));
    addLayer(w, flat(QSize(60, 60), kGreen), QPoint(700, 700));
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    view->zoomTo(50);
    QUndoStack *stack = w.access.history()->stack();
    const int steps = stack->count();

    // At 50 % a screen pixel is two picture pixels; Alt keeps the path free of snapping.
    drag(view->view(), QPointF(250, 340), { QPoint(5, 5), QPoint(20, 10), QPoint(40, 30) },
         Qt::AltModifier);
    QCOMPARE(w.access.tabs()->currentIndex(), 0);
    QCOMPARE(w.access.items(0).first()->pos(), QPointF(280, 360));
    QCOMPARE(w.access.positionXSpin()->value(), 280);
    QCOMPARE(w.access.positionYSpin()->value(), 360);
    QCOMPARE(view->scene()->layerRect(0).topLeft(), QPoint(280, 360));
    QCOMPARE(stack->count(), steps + 1);

    // A second drag is a step of its own.
    drag(view->view(), QPointF(300, 400), { QPoint(10, 0) }, Qt::AltModifier);
    QCOMPARE(w.access.items(0).first()->pos(), QPointF(300, 360));
    QCOMPARE(stack->count(), steps + 2);
    w.user.undo();
    QCOMPARE(w.access.items(0).first()->pos(), QPointF(280, 360));
    w.user.undo();
    QCOMPARE(w.access.items(0).first()->pos(), QPointF(200, 300));
    QTRY_COMPARE(view->scene()->layerRect(0).topLeft(), QPoint(200, 300));
    QCOMPARE(w.access.positionXSpin()->value(), 200);
    // A click without a move is no step.
    drag(view->view(), QPointF(250, 340), {});
    QCOMPARE(stack->index(), steps);
}

void CompositionViewTest::dragOverFlattenedLayers()
{
    Window w;
    w.user.show();
    // Four keyed layers on one place, each with its own see-through square, and an opaque one
    // between them (the third tab), reaching out beyond them where the pointer takes it: a
    // drag of that one flattens the two below it and the two above it into one picture each.
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            addLayer(w, flat(QSize(100, 100), Qt::white), QPoint(250, 250));
            continue;
        }
        // The two above it see-through at one place inside where it stood.
        const int square = i < 2 ? 10 + 40 * i : 160;
        QImage keyed = flat(QSize(200, 200), kOrange);
        QPainter(&keyed).fillRect(QRect(square, square, 30, 30), kGreen);
        addLayer(w, keyed, QPoint(100, 100));
        keyAt(w, QPoint(square + 10, square + 10));
    }
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    chooseBackground(view, kBackground);
    QTRY_COMPARE(view->frame().colour(), kBackground);
    view->zoomTo(100);
    CompositionView *v = view->view();
    v->centerOn(QPointF(250, 250));
    const QRect area(0, 0, 500, 500);
    const QImage before = sceneArea(view, area);

    QWidget *viewport = v->viewport();
    const QPoint press = v->mapFromScene(QPointF(320, 320));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::AltModifier, press);
    QCOMPARE(w.access.tabs()->currentIndex(), 2);
    const QPoint to = press + QPoint(90, 110);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::AltModifier);
    QApplication::sendEvent(viewport, &move);
    QVERIFY(view->scene()->isFlattened());
    const QImage dragging = sceneArea(view, area);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::AltModifier, to);
    QVERIFY(!view->scene()->isFlattened());
    QCOMPARE(w.access.items(2).first()->pos(), QPointF(340, 360));
    const QImage after = sceneArea(view, area);
    // While flattened the view shows what it shows after: the layers the moved one uncovered
    // (not a hole where it stood), each see-through square in place.
    QCOMPARE(dragging, after);
    QVERIFY(before != after);
    // Where it stood, through both layers above it, the layers below it show.
    QCOMPARE(after.pixelColor(270, 270), kOrange);
    QCOMPARE(after.pixelColor(120, 120), kOrange); // keyed in one, shown by the others
    QCOMPARE(after.pixelColor(95, 95), kBackground);
    QCOMPARE(after.pixelColor(400, 400), QColor(Qt::white));
}

void CompositionViewTest::deepStackOpensFlattened_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("50 %") << 0.5;
    QTest::newRow("37 %") << 0.37;
}

void CompositionViewTest::deepStackOpensFlattened()
{
    QFETCH(qreal, scale);
    // Eight keyed layers on nearly one place, each see-through in its own square (one of them a
    // crop, one keyed without a fill colour, so shown whole), and an opaque one between them:
    // many deep, the opening draws them from one picture.
    QList<CompositionRenderer::Layer> layers;
    for (int i = 0; i < 9; ++i) {
        CompositionRenderer::Layer layer;
        layer.image = flat(QSize(200, 150), QColor::fromHsv(i * 40, 255, 255));
        layer.location = QPoint(20 + 7 * i, 10 + 5 * i);
        if (i != 2) {
            QPainter(&layer.image).fillRect(QRect(10 + 18 * i, 20 + 12 * i, 40, 30), kGreen);
            layer.keyed = true;
            layer.fill = i == 5 ? QColor() : kGreen;
        }
        if (i == 4) {
            layer.cutEnabled = true;
            layer.cutRect = QRect(30, 10, 150, 120);
        }
        layers.append(layer);
    }
    CompositionScene scene;
    scene.setLayers(layers);
    QVERIFY(!scene.isWholeSplit());
    // The outline of the selected layer shows between the layers below and above it.
    scene.setSelectedLayer(2);
    QVERIFY(scene.isWholeSplit());
    const QRect area(0, 0, 300, 220);
    const auto shown = [&scene, &area, scale]() {
        QImage image((QSizeF(area.size()) * scale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), QRectF(area));
        painter.end();
        return image;
    };
    const auto keyedTiles = [&scene]() {
        int made = 0;
        for (int i = 0; i < scene.layerCount(); ++i)
            made += scene.shape(i)->hasKeyedTiles() ? 1 : 0;
        return made;
    };
    QVERIFY(scene.isWholeFlattened());
    const QImage flattened = shown();
    QCOMPARE(keyedTiles(), 0);
    if (scale == 1.0) {
        CompositionRenderer renderer;
        QImage device = renderer.render(layers).convertToFormat(QImage::Format_RGB32).copy(area);
        // The selected layer's outline aside, it is what the device shows.
        scene.clearSelection();
        QCOMPARE(shown(), device);
        scene.setSelectedLayer(2);
    }

    // Unchanged layers taken again keep the picture; a layer moved there and back drops it,
    // and each layer draws itself, showing the same pixels with the selection's outline.
    scene.setLayers(layers);
    QVERIFY(scene.isWholeFlattened());
    scene.moveLayer(2, layers.at(2).location + QPoint(1, 0));
    QVERIFY(!scene.isWholeFlattened());
    scene.moveLayer(2, layers.at(2).location);
    QCOMPARE(shown(), flattened);
    QVERIFY(keyedTiles() > 0);

    // A drag flattens the layers below and above the dragged one without making their tiles.
    CompositionScene dragged;
    dragged.setLayers(layers);
    dragged.beginDrag(2);
    QVERIFY(dragged.isFlattened());
    QVERIFY(!dragged.isWholeFlattened());
    for (int i = 0; i < dragged.layerCount(); ++i)
        QVERIFY(!dragged.shape(i)->hasKeyedTiles());
    dragged.endDrag();
}

void CompositionViewTest::arrowKeysMoveSelected_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << QPoint(1, 0);
    QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QPoint(-1, 0);
    QTest::newRow("up, Shift") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QPoint(0, -10);
    QTest::newRow("down, Shift") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPoint(0, 10);
}

void CompositionViewTest::arrowKeysMoveSelected()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, moved);
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(50, 50), kOrange), QPoint(100, 100));
    addLayer(w, flat(QSize(50, 50), kGreen), QPoint(400, 400));
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    view->zoomTo(100);
    // The click selects the first layer; three keys move it three times, as one step.
    drag(view->view(), QPointF(120, 120), {});
    QCOMPARE(w.access.tabs()->currentIndex(), 0);
    const int steps = w.access.history()->stack()->count();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QPointF expected = QPointF(100, 100) + 3 * QPointF(moved);
    QCOMPARE(w.access.items(0).first()->pos(), expected);
    QCOMPARE(w.access.items(1).first()->pos(), QPointF(400, 400));
    QTRY_COMPARE(view->scene()->layerRect(0).topLeft(), expected.toPoint());
    QCOMPARE(w.access.history()->stack()->count(), steps + 1);
}

void CompositionViewTest::dragSnaps_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QPoint>("offset"); // screen pixels
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("expected");
    // The dragged layer: 100 x 100 at (200, 200). The other: 300 x 50 at (600, 100), so its
    // right edge is the line x = 900.
    // Its centre 4 picture pixels short of the frame's centre lines (960, 540).
    QTest::newRow("centre, 100 %") << 100 << QPoint(706, 286) << 0 << QPoint(910, 490);
    QTest::newRow("centre, Alt") << 100 << QPoint(706, 286) << int(Qt::AltModifier)
                                 << QPoint(906, 486);
    // At 200 % six screen pixels are three picture pixels: 4 is too far.
    QTest::newRow("centre, 200 %: too far") << 200 << QPoint(1412, 572) << 0 << QPoint(906, 486);
    QTest::newRow("centre, 200 %: near") << 200 << QPoint(1416, 576) << 0 << QPoint(910, 490);
    // Its left edge 4 pixels past the other layer's right edge (its centre 6 short of the
    // frame's); its top 3 below the other's top.
    QTest::newRow("other layer's edges") << 100 << QPoint(704, -97) << 0 << QPoint(900, 100);
    QTest::newRow("frame's left and top") << 100 << QPoint(-195, -196) << 0 << QPoint(0, 0);
}

void CompositionViewTest::dragSnaps()
{
    QFETCH(int, percent);
    QFETCH(QPoint, offset);
    QFETCH(int, modifiers);
    QFETCH(QPoint, expected);
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(100, 100), kOrange), QPoint(200, 200));
    addLayer(w, flat(QSize(300, 50), kGreen), QPoint(600, 100));
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    view->zoomTo(percent);
    QCOMPARE(view->view()->zoom()->scale(), percent / 100.0);
    // The pointer ends where the layer would stand without snapping: one move there, as
    // a quick drag is.
    const QPointF press(250, 250);
    view->view()->centerOn(press);
    drag(view->view(), press, { offset / 2, offset }, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.access.items(0).first()->pos(), QPointF(expected));
    QCOMPARE(view->scene()->layerRect(0).topLeft(), expected);
}

void CompositionViewTest::clickSelectsTab()
{
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(100, 100), kOrange), QPoint(0, 0));
    addLayer(w, flat(QSize(100, 100), kGreen), QPoint(50, 50));
    addLayer(w, flat(QSize(100, 100), Qt::white), QPoint(500, 500));
    QCOMPARE(w.access.tabs()->currentIndex(), 2);
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    QCOMPARE(view->scene()->selectedLayer(), 2);
    view->zoomTo(100);
    // Where the first two overlap, the upper (the second tab) is hit.
    view->view()->centerOn(QPointF(300, 300));
    drag(view->view(), QPointF(75, 75), {});
    QCOMPARE(w.access.tabs()->currentIndex(), 1);
    QCOMPARE(view->scene()->selectedLayer(), 1);
    drag(view->view(), QPointF(25, 25), {});
    QCOMPARE(w.access.tabs()->currentIndex(), 0);
    QCOMPARE(view->scene()->selectedLayer(), 0);
    QCOMPARE(w.access.positionXSpin()->value(), 0);
    // A tab chosen in the window selects its layer in the view.
    w.access.tabs()->setCurrentIndex(2);
    QTRY_COMPARE(view->scene()->selectedLayer(), 2);
}

void CompositionViewTest::previewEqualsRecords()
{
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(400, 300), kOrange), QPoint(100, 100));
    // Keyed, larger than the view's tiles of 256 pixels, with see-through squares across them.
    QImage keyed = flat(QSize(600, 300), QColor(255, 0, 255));
    {
        QPainter painter(&keyed);
        for (const QPoint &at : { QPoint(40, 40), QPoint(240, 240), QPoint(500, 10) })
            painter.fillRect(QRect(at, QSize(40, 40)), kGreen);
    }
    addLayer(w, keyed, QPoint(300, 200));
    keyAt(w, QPoint(50, 50));
    addLayer(w, ProjectFixtures::patternImage(QSize(160, 120), 7), QPoint(700, 100));
    w.user.crop();
    addLayer(w, ProjectFixtures::patternImage(QSize(300, 200), 3), QPoint(1200, 600));

    CompositionWindow *view = openView(w);
    QVERIFY(view);
    chooseBackground(view, kBackground);
    QTRY_COMPARE(view->frame().colour(), kBackground);
    // The next size in the list, chosen with the keyboard.
    QComboBox *sizes = view->findChild<QComboBox *>("frameSizes");
    sizes->setFocus();
    QTest::keyClick(sizes, Qt::Key_Down);
    QCOMPARE(view->frame().size(), QSize(1280, 720));

    const QString path = dir.filePath("preview"); // ".png" is added
    ProjectFixtures::answerFileDialog(path, QDialogButtonBox::Save);
    QTest::mouseClick(view->findChild<QPushButton *>("exportPreview"), Qt::LeftButton);
    QImage saved;
    QTRY_VERIFY(saved.load(path + ".png"));

    w.access.collectLayerRecords();
    QList<const VideoControlOSD *> records;
    for (int i = 0; i < w.access.tabs()->count(); ++i)
        records << w.access.items(i).first()->osdRecord();
    QCOMPARE(records.at(1)->IsSelectColor(), true);
    QCOMPARE(records.at(2)->IsCanEnableCut(), true);
    const QImage expected = composeRecords(records, QSize(1280, 720), kBackground);
    QCOMPARE(saved.size(), QSize(1280, 720));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), expected);
    // And the view shows the same within the frame.
    QCOMPARE(sceneArea(view, QRect(0, 0, 1280, 720)), expected);
}

void CompositionViewTest::previewErrorShown()
{
    Window w;
    w.user.show();
    addLayer(w, flat(QSize(40, 40), kOrange), QPoint(0, 0));
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    QFile blocker(dir.filePath("not a folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto seen = std::make_shared<QString>();
    auto boxWait = std::make_shared<QPointer<QTimer>>();
    const QString path = dir.filePath("not a folder/preview.png");
    ModalDriver::whenModal([seen, boxWait, path](QWidget *modal) {
        if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        *boxWait = ModalDriver::whenModal(
            [seen](QWidget *box) {
                for (QLabel *label : box->findChildren<QLabel *>())
                    *seen += label->text();
                box->close();
            },
            3000, modal);
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Save);
    });
    QTest::mouseClick(view->findChild<QPushButton *>("exportPreview"), Qt::LeftButton);
    delete boxWait->data();
    QVERIFY2(seen->contains("preview.png") && seen->contains(QStringLiteral("无法保存预览")),
             qPrintable(*seen));
    QVERIFY(!QFileInfo::exists(path));
}

void CompositionViewTest::frameKeptInSettings()
{
    {
        Window w;
        w.user.show();
        CompositionWindow *view = openView(w);
        QVERIFY(view);
        QCOMPARE(view->frame().size(), QSize(1920, 1080));
        auto *width = view->findChild<TypedSpinBox *>("frameWidth");
        auto *height = view->findChild<TypedSpinBox *>("frameHeight");
        for (const auto &[field, value] :
             { std::make_pair(width, 1000), std::make_pair(height, 99999) }) {
            QTest::mouseClick(field, Qt::LeftButton);
            field->selectAll();
            QTest::keyClicks(field, QString::number(value));
            QTest::keyClick(field, Qt::Key_Return);
        }
        QCOMPARE(view->frame().size(), QSize(1000, 4320));
        QCOMPARE(view->scene()->frameRect(), QRect(0, 0, 1000, 4320));
        chooseBackground(view, QColor(10, 200, 30));
        QTRY_COMPARE(view->frame().colour(), QColor(10, 200, 30));
    }
    Window again;
    again.user.show();
    CompositionWindow *view = openView(again);
    QVERIFY(view);
    QCOMPARE(view->frame().size(), QSize(1000, 4320));
    QCOMPARE(view->frame().colour(), QColor(10, 200, 30));
    QCOMPARE(view->findChild<QComboBox *>("frameSizes")->currentIndex(), 3);
}

void CompositionViewTest::backgroundPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: the picture is taken
    QImage halves = flat(QSize(192, 108), kOrange);
    QPainter(&halves).fillRect(QRect(96, 0, 96, 108), kGreen);
    QTest::newRow("a picture") << PictureFixtures::encoded(halves, "PNG") << QString();
    QTest::newRow("not a picture")
        << QByteArray("no picture here", 15) << QStringLiteral("无法读取图片");
    QTest::newRow("header of a huge picture")
        << PictureFixtures::pngHeaderOnly(20000, 20000) << QStringLiteral("图片过大");
}

void CompositionViewTest::backgroundPicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QString path = dir.filePath(QStringLiteral("video frame %1.png").arg(++pictures));
    QVERIFY(ProjectFixtures::writeAll(path, bytes));
    {
        Window w;
        w.user.show();
        CompositionWindow *view = openView(w);
        QVERIFY(view);
        chooseBackground(view, kBackground);
        QTRY_COMPARE(view->frame().colour(), kBackground);

        // What an error box says; its wait ends with the click, box or not.
        auto seen = std::make_shared<QString>();
        auto boxWait = std::make_shared<QPointer<QTimer>>();
        ModalDriver::whenModal([seen, boxWait, path](QWidget *modal) {
            auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (edit)
                edit->setText(path);
            *boxWait = ModalDriver::whenModal(
                [seen](QWidget *box) {
                    for (QLabel *label : box->findChildren<QLabel *>())
                        *seen += label->text();
                    box->close();
                },
                3000, modal);
            ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Open);
        });
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("backgroundPicture")),
                          Qt::LeftButton);
        delete boxWait->data();
        const QImage frame = sceneArea(view, QRect(0, 0, 1920, 1080));
        if (!error.isEmpty()) {
            QVERIFY2(seen->contains(error) && seen->contains(QFileInfo(path).fileName()),
                     qPrintable(*seen));
            QCOMPARE(view->frame().picturePath(), QString());
            QCOMPARE(frame.pixelColor(960, 540), kBackground);
            return;
        }
        QVERIFY2(seen->isEmpty(), qPrintable(*seen));
        QCOMPARE(view->frame().picturePath(), path);
        QCOMPARE(frame.pixelColor(100, 500), kOrange);
        QCOMPARE(frame.pixelColor(1800, 500), kGreen);
        QCOMPARE(view->renderPreview().pixelColor(1800, 500), kGreen);
    }
    // The next run draws the same picture.
    Window again;
    again.user.show();
    CompositionWindow *view = openView(again);
    QVERIFY(view);
    QCOMPARE(view->frame().picturePath(), path);
    QCOMPARE(sceneArea(view, QRect(1800, 500, 1, 1)).pixelColor(0, 0), kGreen);
}

void CompositionViewTest::zoomSteps()
{
    Window w;
    w.user.show();
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    ViewZoom *zoom = view->view()->zoom();
    const auto press = [view](const char *name) {
        QTest::mouseClick(view->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    };
    press("zoom200");
    QCOMPARE(zoom->scale(), 2.0);
    press("zoom50");
    QCOMPARE(zoom->scale(), 0.5);
    press("zoom100");
    QCOMPARE(zoom->scale(), 1.0);
    press("zoomFit");
    // The whole frame in the view, touching it on one side.
    const QSize room = view->view()->viewport()->size();
    const QRect shown = view->view()->mapFromScene(QRectF(0, 0, 1920, 1080)).boundingRect();
    QVERIFY2(QRect(QPoint(0, 0), room).adjusted(-1, -1, 1, 1).contains(shown),
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(room.width())
                            .arg(room.height())));
    QVERIFY(qAbs(shown.width() - room.width()) <= 2 || qAbs(shown.height() - room.height()) <= 2);
}

void CompositionViewTest::followsImport()
{
    const QString project = dir.filePath("three.pic");
    QVERIFY(
        ProjectFixtures::saveProject(project, { QSize(40, 30), QSize(50, 20), QSize(10, 10) }, 5));
    Window w;
    w.user.show();
    CompositionWindow *view = openView(w);
    QVERIFY(view);
    QCOMPARE(view->scene()->layerCount(), 1);
    QVERIFY(!view->scene()->shape(0)->isVisible()); // the first tab, empty
    // The view shows the imported layers.
    ProjectFixtures::importFiles(w.access, { project });
    QTRY_COMPARE(w.access.tabs()->count(), 3);
    QTRY_COMPARE(view->scene()->layerCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const OSDItem *item = w.access.items(i).first();
        QTRY_COMPARE(view->scene()->layerRect(i),
                     QRect(item->pos().toPoint(), item->loadedImage().size()));
    }
}

QTEST_MAIN(CompositionViewTest)
#include "tst_compositionview.moc"
