// The canvas of a tab zooms (keys, its corner menu, Ctrl+wheel around the pointer) while the
// colour read-out, a pick and the layer's position stay in picture pixels; Space and a drag
// move the layer as one step of the history, without keying.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "resources/resources.h"

#include "canvas/canvasmovetoggle.h"
#include "canvas/canvaszoombutton.h"
#include "canvas/layerview.h"
#include "chrome/viewzoom.h"
#include "spinboxex.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>
#include <QtMath>

#include "undo/undohistory.h"

namespace {

const QSize kPictureSize(300, 200);
const QPoint kLayerPosition(60, 50);

// Every pixel tells its own column and row: red and green their low bytes, blue the high
// bits of both.
QRgb coordinateColour(int x, int y)
{
    return qRgb(x & 0xff, y & 0xff, (x >> 8) | ((y >> 8) << 4));
}

QImage coordinatePicture()
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = coordinateColour(x, y);
    }
    return image;
}

QString colourText(QRgb colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

} // namespace

class CanvasHabitsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void startsAtFullSizeWithCornerButton();
    void zoomSteps_data();
    void zoomSteps();
    void fitShowsTheLayer();
    void zoomAndScrollKeptPerTab();
    void ctrlWheelKeepsPicturePoint_data();
    void ctrlWheelKeepsPicturePoint();
    void readOutAndPickAtZoom_data();
    void readOutAndPickAtZoom();
    void spaceDragMovesLayer_data();
    void spaceDragMovesLayer();
    void spaceReleasedMidDrag();

private:
    struct Fixture {
        LayerDesk desk;
        LayerDeskTestAccess access { desk };
        OSDItem *item = nullptr;
        LayerView *view = nullptr;
    };
    // A shown, active window whose first tab holds the coordinate picture at kLayerPosition.
    void open(Fixture &f);
    // The picture pixel under a point of the viewport, as the scene reports it to the layer.
    static QPoint pixelUnder(const Fixture &f, const QPoint &viewportPoint);
    static QPoint windowPoint(const Fixture &f, const QPoint &viewportPoint);
    static void wheel(QGraphicsView *view, const QPoint &at, int notches);

    QTemporaryDir dir;
    QString picture;
};

void CanvasHabitsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
    picture = dir.filePath(QStringLiteral("coordinates.png"));
    QVERIFY(coordinatePicture().save(picture));
}

void CanvasHabitsTest::cleanup()
{
    freeDataModelLeftovers();
}

void CanvasHabitsTest::open(Fixture &f)
{
    f.desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.desk));
    f.desk.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.desk));
    QVERIFY(f.access.loadPicture(picture));
    const QList<OSDItem *> items = f.access.items(0);
    QCOMPARE(items.size(), 1);
    f.item = items.first();
    f.access.positionXSpin()->setValue(kLayerPosition.x());
    f.access.positionYSpin()->setValue(kLayerPosition.y());
    QCOMPARE(f.item->pos(), QPointF(kLayerPosition));
    f.view = qobject_cast<LayerView *>(f.access.view(0));
    QVERIFY(f.view);
    f.view->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(f.view->hasFocus());
}

QPoint CanvasHabitsTest::pixelUnder(const Fixture &f, const QPoint &viewportPoint)
{
    const QPointF at = f.item->mapFromScene(f.view->mapToScene(viewportPoint));
    return { qFloor(at.x()), qFloor(at.y()) };
}

QPoint CanvasHabitsTest::windowPoint(const Fixture &f, const QPoint &viewportPoint)
{
    return f.view->viewport()->mapTo(&f.desk, viewportPoint);
}

void CanvasHabitsTest::wheel(QGraphicsView *view, const QPoint &at, int notches)
{
    QWheelEvent event(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}

// Every canvas, the first tab's and an added one's, starts at 100 % at its origin; the zoom
// button and the move switch sit over the canvas's top-right corner and never take the
// keyboard.
void CanvasHabitsTest::startsAtFullSizeWithCornerButton()
{
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    emit access.tabs()->notifyAddTable(0);
    QCOMPARE(access.tabs()->count(), 2);
    for (int tab = 0; tab < 2; ++tab) {
        access.tabs()->setCurrentIndex(tab);
        auto *view = qobject_cast<LayerView *>(access.view(tab));
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->transform().isIdentity());
        QTRY_COMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
        CanvasZoomButton *button = view->zoomButton();
        QCOMPARE(button->parentWidget(), view);
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("100%"));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        const QRect viewport = view->viewport()->geometry();
        QVERIFY(viewport.contains(button->geometry()));
        QVERIFY(button->geometry().right() > viewport.right() - 20);
        QVERIFY(button->geometry().top() < viewport.top() + 20);
        // The move switch just left of it, off.
        CanvasMoveToggle *toggle = view->moveToggle();
        QVERIFY(toggle->isVisible());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggle->focusPolicy(), Qt::NoFocus);
        QVERIFY(viewport.contains(toggle->geometry()));
        QVERIFY(toggle->geometry().right() < button->geometry().left());
        QCOMPARE(toggle->geometry().top(), button->geometry().top());
    }
}

void CanvasHabitsTest::zoomSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qreal>("scale");
    // "key:" a key sequence in the window, "menu:" an entry of the corner menu, "wheel:"
    // notches of Ctrl+wheel.
    QTest::newRow("Ctrl+2") << QStringList { "key:Ctrl+2" } << 2.0;
    QTest::newRow("Ctrl+2, Ctrl+1") << QStringList { "key:Ctrl+2", "key:Ctrl+1" } << 1.0;
    QTest::newRow("Ctrl+- halves") << QStringList { "key:Ctrl+-" } << 0.5;
    QTest::newRow("Ctrl+- twice") << QStringList { "key:Ctrl+-", "key:Ctrl+-" } << 0.25;
    QTest::newRow("Ctrl+= doubles") << QStringList { "key:Ctrl+=" } << 2.0;
    QTest::newRow("Ctrl++ doubles") << QStringList { "key:Ctrl++" } << 2.0;
    QTest::newRow("menu 50%") << QStringList { "menu:50%" } << 0.5;
    QTest::newRow("menu 200%, then 100%") << QStringList { "menu:200%", "menu:100%" } << 1.0;
    // Steps from a wheel's scale go to the next power of two.
    QTest::newRow("wheel, Ctrl+=") << QStringList { "wheel:1", "key:Ctrl+=" } << 2.0;
    QTest::newRow("wheel, Ctrl+-") << QStringList { "wheel:1", "key:Ctrl+-" } << 1.0;
    QTest::newRow("stops at 1600%")
        << QStringList(QVector<QString>(7, QStringLiteral("key:Ctrl+=")).toList()) << 16.0;
}

void CanvasHabitsTest::zoomSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(qreal, scale);
    Fixture f;
    open(f);
    for (const QString &step : steps) {
        const QString what = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("key:"))) {
            const QKeySequence key(what);
            QTest::keyClick(f.view, Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
        } else if (step.startsWith(QLatin1String("menu:"))) {
            QAction *entry = nullptr;
            for (QAction *action : f.view->zoomButton()->menu()->actions()) {
                if (action->text() == what)
                    entry = action;
            }
            QVERIFY2(entry, qPrintable(what));
            entry->trigger();
        } else {
            wheel(f.view, f.view->viewport()->rect().center(), what.toInt());
        }
    }
    QVERIFY2(qFuzzyCompare(f.view->zoom()->scale(), scale),
             qPrintable(QString::number(f.view->zoom()->scale())));
    QCOMPARE(f.view->zoomButton()->text(), QStringLiteral("%1%").arg(qRound(scale * 100)));
    // The picture and its place are untouched.
    QCOMPARE(f.item->pos(), QPointF(kLayerPosition));
    QCOMPARE(f.item->currentImage(), coordinatePicture());
}

// Ctrl+0 (or the menu's first entry) shows the whole layer as large as the canvas holds it.
void CanvasHabitsTest::fitShowsTheLayer()
{
    Fixture f;
    open(f);
    QTest::keyClick(f.view, Qt::Key_0, Qt::ControlModifier);
    const QSize room = f.view->viewport()->size();
    // A margin of CanvasZoomButton::kFitMargin pixels on every side.
    const int margin = 2 * CanvasZoomButton::kFitMargin;
    const qreal expected = qMin(qreal(room.width() - margin) / kPictureSize.width(),
                                qreal(room.height() - margin) / kPictureSize.height());
    QVERIFY(qFuzzyCompare(f.view->zoom()->scale(), expected));
    const QRect shown = f.view->mapFromScene(f.item->sceneBoundingRect()).boundingRect();
    QVERIFY2(f.view->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())));
    QTest::keyClick(f.view, Qt::Key_1, Qt::ControlModifier);
    f.view->zoomButton()->fitAction()->trigger();
    QVERIFY(qFuzzyCompare(f.view->zoom()->scale(), expected));
}

// Each tab's canvas has its own zoom; a visit to another tab keeps both the zoom and the
// place the canvas was scrolled to.
void CanvasHabitsTest::zoomAndScrollKeptPerTab()
{
    Fixture f;
    open(f);
    QTest::keyClick(f.view, Qt::Key_2, Qt::ControlModifier);
    f.view->centerOn(f.item->mapToScene(QPointF(200, 150)));
    const QPoint centre = f.view->viewport()->rect().center();
    const QPointF shown = f.view->mapToScene(centre);
    const int scroll = f.view->horizontalScrollBar()->value();

    emit f.access.tabs()->notifyAddTable(0);
    QCOMPARE(f.access.tabs()->currentIndex(), 1);
    auto *other = qobject_cast<LayerView *>(f.access.view(1));
    QTRY_VERIFY(other->isVisible());
    QVERIFY(other->transform().isIdentity());
    QCOMPARE(other->zoomButton()->text(), QStringLiteral("100%"));
    // The keys act on the canvas shown.
    other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(qFuzzyCompare(other->zoom()->scale(), 0.5));
    QVERIFY(qFuzzyCompare(f.view->zoom()->scale(), 2.0));

    f.access.tabs()->setCurrentIndex(0);
    QTRY_VERIFY(f.view->isVisible());
    QVERIFY(qFuzzyCompare(f.view->zoom()->scale(), 2.0));
    QCOMPARE(f.view->horizontalScrollBar()->value(), scroll);
    QCOMPARE(f.view->mapToScene(centre), shown);
    QCOMPARE(f.view->zoomButton()->text(), QStringLiteral("200%"));
}

void CanvasHabitsTest::ctrlWheelKeepsPicturePoint_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QList<int>>("notches");
    QTest::newRow("in once") << QPoint(40, 30) << QList<int> { 1 };
    QTest::newRow("in three times") << QPoint(200, 150) << QList<int> { 1, 1, 1 };
    // Out again, from a zoom in (below the start the scroll range ends at the origin).
    QTest::newRow("in twice, out") << QPoint(250, 20) << QList<int> { 2, -1 };
    QTest::newRow("in, out, in") << QPoint(10, 190) << QList<int> { 3, -2, 1 };
}

// The picture point under the pointer stays under it, in a real canvas with its layer.
void CanvasHabitsTest::ctrlWheelKeepsPicturePoint()
{
    QFETCH(QPoint, pixel);
    QFETCH(QList<int>, notches);
    Fixture f;
    open(f);
    // Scrolled away from the origin, so that the scroll range leaves room on every side.
    f.view->zoom()->setScale(1.0);
    f.view->horizontalScrollBar()->setValue(30);
    f.view->verticalScrollBar()->setValue(20);
    const QPointF target = f.item->mapToScene(QPointF(pixel) + QPointF(0.5, 0.5));
    const QPoint at = f.view->mapFromScene(target);
    QVERIFY(f.view->viewport()->rect().contains(at));
    const QPoint under = pixelUnder(f, at);
    qreal scale = 1.0;
    for (const int n : notches) {
        const QPointF before = f.view->mapToScene(at);
        wheel(f.view, at, n);
        scale *= qPow(ViewZoom::kWheelFactor, n);
        QVERIFY(qFuzzyCompare(f.view->zoom()->scale(), scale));
        const QPointF after = f.view->mapToScene(at);
        // Scroll bars move by whole pixels of the zoomed canvas: within half of one.
        QVERIFY2(qAbs(after.x() - before.x()) <= 0.5 / scale + 1e-9
                     && qAbs(after.y() - before.y()) <= 0.5 / scale + 1e-9,
                 qPrintable(QStringLiteral("%1,%2 instead of %3,%4")
                                .arg(after.x())
                                .arg(after.y())
                                .arg(before.x())
                                .arg(before.y())));
        QVERIFY((pixelUnder(f, at) - under).manhattanLength() <= 2);
    }
    QCOMPARE(f.view->zoomButton()->text(), QStringLiteral("%1%").arg(qRound(scale * 100)));
}

void CanvasHabitsTest::readOutAndPickAtZoom_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("200%") << 2.0 << QPoint(123, 77);
    QTest::newRow("200%, far corner") << 2.0 << QPoint(299, 199);
    QTest::newRow("50%") << 0.5 << QPoint(250, 41);
    QTest::newRow("125%") << 1.25 << QPoint(7, 150);
}

// The pointer over a picture pixel at a zoom: the read-out shows that pixel's colour beside
// the pointer, and a click keys exactly that colour.
void CanvasHabitsTest::readOutAndPickAtZoom()
{
    QFETCH(qreal, scale);
    QFETCH(QPoint, pixel);
    Fixture f;
    open(f);
    f.view->zoom()->setScale(scale);
    QVERIFY(qFuzzyCompare(f.view->zoom()->scale(), scale));
    f.view->centerOn(f.item->mapToScene(QPointF(pixel)));
    const QPoint at = f.view->mapFromScene(f.item->mapToScene(QPointF(pixel) + QPointF(0.5, 0.5)));
    const QPoint under = pixelUnder(f, at);
    // Below 100 % a screen pixel covers more than one picture pixel: the one at its corner.
    QVERIFY2((under - pixel).manhattanLength() <= (scale < 1 ? 2 : 0),
             qPrintable(QStringLiteral("%1,%2").arg(under.x()).arg(under.y())));
    const QRgb colour = coordinateColour(under.x(), under.y());

    QTest::mouseMove(f.desk.windowHandle(), windowPoint(f, at) + QPoint(1, 1));
    QTest::mouseMove(f.desk.windowHandle(), windowPoint(f, at));
    QTRY_COMPARE(f.access.colorTipText()->text(), colourText(colour));
    QFrame *tip = f.access.colorTip();
    QVERIFY(tip->isVisible());
    // The read-out stands below the pointer's place on the canvas, whatever the zoom.
    QCOMPARE(tip->pos(), f.desk.mapToParent(at) + QPoint(0, 122));

    QTest::mouseClick(f.desk.windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPoint(f, at));
    QVERIFY(!f.access.colorPickArmed());
    QCOMPARE(f.access.currentColorText()->text(), colourText(colour));
    QCOMPARE(f.access.keyRangeMin().rgb(), colour);
    QCOMPARE(f.access.keyRangeMax().rgb(), colour);
    // Only that pixel had that colour, so only it is keyed.
    QImage expected = coordinatePicture();
    expected.setPixel(under, qRgb(0, 0, 0));
    QCOMPARE(f.item->currentImage(), expected);
}

void CanvasHabitsTest::spaceDragMovesLayer_data()
{
    QTest::addColumn<bool>("withSwitch");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QPoint>("end");
    // withSwitch: the canvas's move switch instead of Space; grab: the picture pixel pressed;
    // drag: the pointer's way on screen.
    QTest::newRow("100%") << false << 1.0 << QPoint(20, 30) << QPoint(25, -10) << QPoint(85, 40);
    QTest::newRow("200%: half the way in picture pixels")
        << false << 2.0 << QPoint(100, 80) << QPoint(40, 30) << QPoint(80, 65);
    QTest::newRow("50%: twice the way")
        << false << 0.5 << QPoint(100, 80) << QPoint(10, 7) << QPoint(80, 64);
    QTest::newRow("kept inside the scene on the left")
        << false << 1.0 << QPoint(150, 100) << QPoint(-90, 12) << QPoint(0, 62);
    QTest::newRow("back where it was")
        << false << 1.0 << QPoint(150, 100) << QPoint(0, 0) << kLayerPosition;
    QTest::newRow("move switch, 100%")
        << true << 1.0 << QPoint(20, 30) << QPoint(25, -10) << QPoint(85, 40);
    QTest::newRow("move switch, 200%")
        << true << 2.0 << QPoint(100, 80) << QPoint(40, 30) << QPoint(80, 65);
}

void CanvasHabitsTest::spaceDragMovesLayer()
{
    QFETCH(bool, withSwitch);
    QFETCH(qreal, scale);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, drag);
    QFETCH(QPoint, end);
    Fixture f;
    open(f);
    f.view->zoom()->setScale(scale);
    f.view->centerOn(f.item->mapToScene(QPointF(grab)));
    QWidget *viewport = f.view->viewport();
    const QPoint at = f.view->mapFromScene(f.item->mapToScene(QPointF(grab) + QPointF(0.5, 0.5)));
    QVERIFY(viewport->rect().contains(at) && viewport->rect().contains(at + drag));
    QUndoStack *stack = f.access.history()->stack();
    const int steps = stack->count();
    QWindow *window = f.desk.windowHandle();
    CanvasMoveToggle *toggle = f.view->moveToggle();
    QVERIFY(!toggle->isChecked());

    if (withSwitch) {
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        // The switch leaves the keyboard with the canvas.
        QVERIFY(f.view->hasFocus());
    } else {
        QTest::keyPress(f.view, Qt::Key_Space);
    }
    QCOMPARE(viewport->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, windowPoint(f, at));
    QCOMPARE(viewport->cursor().shape(), Qt::ClosedHandCursor);
    // Half way the layer and the fields follow the pointer.
    const QPoint half(drag.x() / 2, drag.y() / 2);
    QTest::mouseMove(window, windowPoint(f, at + half));
    const QPointF halfway = f.item->pos();
    QCOMPARE(f.access.positionXSpin()->value(), int(halfway.x()));
    QCOMPARE(f.access.positionYSpin()->value(), int(halfway.y()));
    if (!half.isNull())
        QVERIFY(halfway != QPointF(kLayerPosition));
    QTest::mouseMove(window, windowPoint(f, at + drag));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, windowPoint(f, at + drag));
    if (withSwitch) {
        // Still on after the drag, until it is clicked off.
        QCOMPARE(viewport->cursor().shape(), Qt::OpenHandCursor);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isChecked());
    } else {
        QTest::keyRelease(f.view, Qt::Key_Space);
    }
    QVERIFY(!viewport->testAttribute(Qt::WA_SetCursor));

    QCOMPARE(f.item->pos(), QPointF(end));
    QCOMPARE(f.access.positionXSpin()->value(), end.x());
    QCOMPARE(f.access.positionYSpin()->value(), end.y());
    // No pick and no keying on the way.
    QVERIFY(!f.access.colorPickArmed());
    QCOMPARE(f.access.currentColorText()->text(), QStringLiteral("(--,--,--)"));
    QCOMPARE(f.access.keyRangeMin(), QColor(0, 0, 0));
    QCOMPARE(f.access.keyRangeMax(), QColor(255, 255, 255));
    QVERIFY(f.access.unkeyedImages().isEmpty());
    QCOMPARE(f.item->currentImage(), coordinatePicture());

    // One step for the whole drag, none for a drag that ends where it began.
    const bool moved = end != kLayerPosition;
    QCOMPARE(stack->count(), steps + (moved ? 1 : 0));
    if (moved) {
        f.access.history()->undo();
        QCOMPARE(f.item->pos(), QPointF(kLayerPosition));
        QCOMPARE(f.access.positionXSpin()->value(), kLayerPosition.x());
        f.access.history()->redo();
        QCOMPARE(f.item->pos(), QPointF(end));
        QCOMPARE(f.access.positionYSpin()->value(), end.y());
    }
}

// Space let go while the button is still down ends the drag there: the rest of the press
// neither moves the layer nor picks, and the canvas picks again with the next click.
void CanvasHabitsTest::spaceReleasedMidDrag()
{
    Fixture f;
    open(f);
    QWidget *viewport = f.view->viewport();
    QWindow *window = f.desk.windowHandle();
    const QPoint at = f.view->mapFromScene(f.item->mapToScene(QPointF(100.5, 80.5)));
    const QPoint grabbed = pixelUnder(f, at);
    QUndoStack *stack = f.access.history()->stack();
    const int steps = stack->count();

    QTest::keyPress(f.view, Qt::Key_Space);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, windowPoint(f, at));
    QTest::mouseMove(window, windowPoint(f, at + QPoint(30, 5)));
    QCOMPARE(f.item->pos(), QPointF(kLayerPosition + QPoint(30, 5)));
    QTest::keyRelease(f.view, Qt::Key_Space);
    QCOMPARE(stack->count(), steps + 1);
    QVERIFY(!viewport->testAttribute(Qt::WA_SetCursor));

    QTest::mouseMove(window, windowPoint(f, at + QPoint(80, 40)));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                        windowPoint(f, at + QPoint(80, 40)));
    QCOMPARE(f.item->pos(), QPointF(kLayerPosition + QPoint(30, 5)));
    QCOMPARE(stack->count(), steps + 1);
    QVERIFY(!f.access.colorPickArmed());
    QVERIFY(f.access.unkeyedImages().isEmpty());
    QCOMPARE(f.access.currentColorText()->text(), QStringLiteral("(--,--,--)"));

    // A plain click keys the pixel under it again.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, windowPoint(f, at));
    const QPoint under = pixelUnder(f, at);
    QCOMPARE(under, grabbed - QPoint(30, 5));
    QCOMPARE(f.access.currentColorText()->text(),
             colourText(coordinateColour(under.x(), under.y())));

    // Undo of the drag puts the layer back.
    while (stack->index() > steps)
        f.access.history()->undo();
    QCOMPARE(f.item->pos(), QPointF(kLayerPosition));
}

QTEST_MAIN(CanvasHabitsTest)
#include "tst_canvashabits.moc"
