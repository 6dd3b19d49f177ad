// The zoom of a graphics view: Ctrl+wheel keeps the picture point under the pointer, the
// steps stay in range, the plain wheel still scrolls, and a fit shows the whole rectangle.
#include "chrome/viewzoom.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>

#include <memory>

class ViewZoomTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after every test function and data row, so scroll
    // position and scale never carry over.
    void init();
    void cleanup();
    void ctrlWheelKeepsPointUnderPointer_data();
    void ctrlWheelKeepsPointUnderPointer();
    void scaleStaysInRange();
    void plainWheelScrolls();
    void fitShowsWholeRectangle();

private:
    void wheel(const QPoint &at, int delta, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<QGraphicsView> view;
    // Set anew by init() and not cleared by cleanup(), so it holds only between the two.
    ViewZoom *zoom = nullptr;
};

void ViewZoomTest::init()
{
    scene = std::make_unique<QGraphicsScene>(0, 0, 3000, 2000);
    view = std::make_unique<QGraphicsView>(scene.get());
    view->resize(400, 300);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    zoom = new ViewZoom(view.get());
}

void ViewZoomTest::cleanup()
{
    // The view goes first because it was built on the scene and still refers to it.
    view.reset();
    scene.reset();
}

void ViewZoomTest::wheel(const QPoint &at, int delta, Qt::KeyboardModifiers modifiers)
{
    // The pixel delta stays empty, so the handler has only the angle delta to go by; 120 is one
    // notch of a common wheel.
    QWheelEvent event(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so callers can check scale and scroll bars on the next
    // line.
    QApplication::sendEvent(view->viewport(), &event);
}

void ViewZoomTest::ctrlWheelKeepsPointUnderPointer_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("delta");
    // The expected scale is kWheelFactor to the power delta / 120: squared for 240, its inverse
    // for -120, cubed for 360.
    QTest::newRow("in, middle of the scene") << QPoint(800, 600) << QPoint(150, 100) << 240;
    QTest::newRow("out, middle of the scene") << QPoint(800, 600) << QPoint(250, 200) << -120;
    // With both scroll bars at 0, zooming in can still hold the point, since that only needs
    // larger scroll values.
    QTest::newRow("in, at the origin") << QPoint(0, 0) << QPoint(37, 41) << 360;
}

void ViewZoomTest::ctrlWheelKeepsPointUnderPointer()
{
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, pointer);
    QFETCH(int, delta);
    view->horizontalScrollBar()->setValue(scroll.x());
    view->verticalScrollBar()->setValue(scroll.y());
    const QPointF before = view->mapToScene(pointer);

    wheel(pointer, delta, Qt::ControlModifier);

    QCOMPARE(zoom->scale(), qPow(ViewZoom::kWheelFactor, delta / 120.0));
    const QPointF after = view->mapToScene(pointer);
    // Scroll bars take whole numbers, so the point may shift by a fraction; one scene unit is
    // allowed.
    QVERIFY2(qAbs(after.x() - before.x()) <= 1 && qAbs(after.y() - before.y()) <= 1,
             qPrintable(QStringLiteral("(%1, %2) moved to (%3, %4)")
                            .arg(before.x())
                            .arg(before.y())
                            .arg(after.x())
                            .arg(after.y())));
}

void ViewZoomTest::scaleStaysInRange()
{
    // Passes only if 40 notches are enough to reach kMaxScale and the scale then stops exactly
    // there.
    for (int i = 0; i < 40; ++i)
        wheel(QPoint(10, 10), 120, Qt::ControlModifier);
    QCOMPARE(zoom->scale(), ViewZoom::kMaxScale);
    zoom->setScale(0.001);
    QCOMPARE(zoom->scale(), ViewZoom::kMinScale);
    zoom->setScale(2.0);
    QCOMPARE(zoom->scale(), 2.0);
}

void ViewZoomTest::plainWheelScrolls()
{
    wheel(QPoint(100, 100), -120, Qt::NoModifier);
    QCOMPARE(zoom->scale(), 1.0);
    QVERIFY(view->verticalScrollBar()->value() > 0);
}

void ViewZoomTest::fitShowsWholeRectangle()
{
    const QRectF frame(0, 0, 1920, 1080);
    zoom->fit(frame);
    // A viewport at most 400 wide has to show 1920 units, so the scale cannot exceed 400 / 1920,
    // about 0.21.
    QVERIFY(zoom->scale() < 1.0);
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    // At that scale a pixel covers nearly five scene units, so a slack of 1 is less than one
    // pixel.
    QVERIFY2(shown.adjusted(-1, -1, 1, 1).contains(frame),
             qPrintable(QStringLiteral("shown %1 x %2").arg(shown.width()).arg(shown.height())));
    // The frame fills the viewport along one side.
    QVERIFY(qAbs(shown.width() - frame.width()) <= 2 || qAbs(shown.height() - frame.height()) <= 2);
}

QTEST_MAIN(ViewZoomTest)
#include "tst_viewzoom.moc"
