// A canvas's zoom and Space-drag in a real X window (run under Xvfb on the xcb platform), with
// xdotool's pointer and keys as a user's: Ctrl+wheel zooms around the pointer, a click at
// 200 % keys the clicked picture pixel, and a drag with Space held moves the layer by half the
// pointer's way, as one step of the history and without a pick.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "resources/resources.h"
#include "xdotoolsteps.h"

#include "canvas/layerview.h"
#include "chrome/viewzoom.h"
#include "spinboxex.h"
#include "undo/undohistory.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QtMath>

using namespace XdotoolSteps;

namespace {

// Every pixel tells its own column and row.
QRgb coordinateColour(int x, int y)
{
    return qRgb(x & 0xff, y & 0xff, (x >> 8) | ((y >> 8) << 4));
}

QString colourText(QRgb colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

} // namespace

class CanvasHabitsX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void zoomPickAndDrag();

private:
    QTemporaryDir dir;
};

void CanvasHabitsX11Test::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X display (the xcb platform)");
    QVERIFY(dir.isValid());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

void CanvasHabitsX11Test::cleanup()
{
    freeDataModelLeftovers();
}

void CanvasHabitsX11Test::zoomPickAndDrag()
{
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = coordinateColour(x, y);
    }
    const QString picture = dir.filePath(QStringLiteral("coordinates.png"));
    QVERIFY(image.save(picture));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    desk.activateWindow();
    QTRY_VERIFY(desk.isActiveWindow());
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(picture));
    OSDItem *item = access.items(0).value(0);
    QVERIFY(item);
    // Away from the window's edges, where a press resizes the window.
    access.positionXSpin()->setValue(60);
    access.positionYSpin()->setValue(40);
    QCOMPARE(item->pos(), QPointF(60, 40));
    auto *view = qobject_cast<LayerView *>(access.view(0));
    QVERIFY(view);
    QWidget *viewport = view->viewport();
    const auto globalOf = [&](const QPointF &pixel) {
        return viewport->mapToGlobal(view->mapFromScene(item->mapToScene(pixel)));
    };
    // The picture point at the corner of the screen pixel at global, and its pixel.
    const auto pointAt = [&](const QPoint &global) {
        return item->mapFromScene(view->mapToScene(viewport->mapFromGlobal(global)));
    };
    const auto pixelAt = [&](const QPoint &global) {
        const QPointF at = pointAt(global);
        return QPoint(qFloor(at.x()), qFloor(at.y()));
    };

    // Ctrl+wheel over picture pixel (100, 60): one notch in, the pixel stays under the pointer.
    const QPoint overPixel = globalOf(QPointF(100.25, 60.25));
    QCOMPARE(pixelAt(overPixel), QPoint(100, 60));
    const QPointF before = pointAt(overPixel);
    QVERIFY(pointerTo(overPixel));
    QTRY_COMPARE(access.colorTipText()->text(), colourText(coordinateColour(100, 60)));
    QVERIFY(xdotool({ QStringLiteral("keydown"), QStringLiteral("ctrl") }));
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("4") }));
    QVERIFY(xdotool({ QStringLiteral("keyup"), QStringLiteral("ctrl") }));
    QTRY_VERIFY(qFuzzyCompare(view->zoom()->scale(), ViewZoom::kWheelFactor));
    // Within half a screen pixel: the scroll bars move by whole ones.
    const QPointF after = pointAt(overPixel);
    QVERIFY2(qAbs(after.x() - before.x()) <= 0.5 / ViewZoom::kWheelFactor
                 && qAbs(after.y() - before.y()) <= 0.5 / ViewZoom::kWheelFactor,
             qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));

    // 200 %, and a click on picture pixel (150, 90) keys its colour.
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+2") }));
    QTRY_VERIFY(qFuzzyCompare(view->zoom()->scale(), 2.0));
    const QPoint clicked = globalOf(QPointF(150.5, 90.5));
    QVERIFY(QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).contains(clicked));
    QCOMPARE(pixelAt(clicked), QPoint(150, 90));
    const QRgb colour = coordinateColour(150, 90);
    QVERIFY(pointerTo(clicked));
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_COMPARE(access.currentColorText()->text(), colourText(colour));
    QCOMPARE(access.keyRangeMin().rgb(), colour);
    QCOMPARE(access.keyRangeMax().rgb(), colour);
    QTRY_VERIFY(view->hasFocus());

    // Space held, a drag of 40 by 24 screen pixels: 20 by 12 picture pixels at 200 %.
    QUndoStack *stack = access.history()->stack();
    const int steps = stack->count();
    QVERIFY(xdotool({ QStringLiteral("keydown"), QStringLiteral("space") }));
    QTRY_COMPARE(viewport->cursor().shape(), Qt::OpenHandCursor);
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    QTRY_COMPARE(viewport->cursor().shape(), Qt::ClosedHandCursor);
    for (int step = 1; step <= 4; ++step)
        QVERIFY(pointerTo(clicked + QPoint(10, 6) * step));
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    QVERIFY(xdotool({ QStringLiteral("keyup"), QStringLiteral("space") }));
    QTRY_VERIFY(!viewport->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(item->pos(), QPointF(80, 52));
    QCOMPARE(access.positionXSpin()->value(), 80);
    QCOMPARE(access.positionYSpin()->value(), 52);
    QCOMPARE(stack->count(), steps + 1);
    // No pick on the way: the key is still the clicked colour.
    QVERIFY(!access.colorPickArmed());
    QCOMPARE(access.keyRangeMin().rgb(), colour);
    // The grabbed pixel is under the pointer again.
    QCOMPARE(pixelAt(clicked + QPoint(40, 24)), QPoint(150, 90));
    access.history()->undo();
    QCOMPARE(item->pos(), QPointF(60, 40));
}

QTEST_MAIN(CanvasHabitsX11Test)
#include "tst_canvashabitsx11.moc"
