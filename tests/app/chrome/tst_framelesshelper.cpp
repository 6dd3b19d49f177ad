/*
 * Drives FramelessHelper with simulated mouse events on real widgets and checks the resulting
 * geometry, cursor, rubber bands and widget attributes. Most tests attach a helper, place the
 * widget with showWidget() and then use press(), moveTo() and release(), which take global
 * positions. The expected rectangles are worked out from startGeometry, an edge width of 5 and a
 * drag band of 30 pixels. Those two sizes are static and shared by all helpers, so a test that
 * changes them has to put them back.
 */
#include "chrome/framelesshelper.h"

#include <QApplication>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <memory>

using Utils::FramelessHelper;

namespace {

// Covers x 100..499 and y 100..399, so the widget's own point (399, 299) is its last pixel, at
// global (499, 399).
const QRect startGeometry(100, 100, 400, 300);

// Counts the mouse presses that reach the widget itself.
class ProbeWidget : public QWidget {
public:
    // Stays at 0 as long as the helper consumes the presses before they get to mousePressEvent().
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Hidden bands are counted too, because topLevelWidgets() lists widgets whether or not they are
// shown. The list covers the whole application, so a band left over from one test would upset the
// counts in the next.
QList<QRubberBand *> rubberBands()
{
    QList<QRubberBand *> bands;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *band = qobject_cast<QRubberBand *>(widget))
            bands << band;
    }
    return bands;
}

// A window keeps a cursor of its own after unsetCursor(): the arrow.
bool hasResizeCursor(const QWidget &widget)
{
    // This shape is the diagonal from top left to bottom right, so a false result for the other
    // two corners says only that this one shape is not set.
    return widget.cursor().shape() == Qt::SizeFDiagCursor;
}

QRubberBand *visibleRubberBand()
{
    for (QRubberBand *band : rubberBands()) {
        if (band->isVisible())
            return band;
    }
    return nullptr;
}

// Mouse events go through the window, as the platform delivers them; positions are global so
// that they stay put while the helper moves the window.
void press(QWidget &widget, const QPoint &global, Qt::MouseButton button = Qt::LeftButton)
{
    // windowHandle() is null until the widget has a native window, so the widget must have been
    // shown before any of these three functions is called.
    QWindow *window = widget.windowHandle();
    QTest::mousePress(window, button, {}, window->mapFromGlobal(global));
}

void moveTo(QWidget &widget, const QPoint &global)
{
    QWindow *window = widget.windowHandle();
    // The mapping is made afresh on each call. Once a drag has moved the window by (60, 40), the
    // same global point has a different position inside it.
    QTest::mouseMove(window, window->mapFromGlobal(global));
}

void release(QWidget &widget, const QPoint &global, Qt::MouseButton button = Qt::LeftButton)
{
    QWindow *window = widget.windowHandle();
    QTest::mouseRelease(window, button, {}, window->mapFromGlobal(global));
}

} // namespace

class TestFramelessHelper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drag_data();
    void drag();
    void cursor_data();
    void cursor();
    void noCursorWhenMaximised_data();
    void noCursorWhenMaximised();
    void rightPressConsumed();
    void attachAndDetach();
    void rubberBandFollowsSettings();
    void widgetDestroyedFirst();
    void sizesIgnoreZero();

private:
    // Kept out of the slots section, since QTest would otherwise try to treat it as a test.
    void showWidget(QWidget &widget, bool framed = false);
};

// QTest runs this before the first test. The press positions in the tables hold only for these two
// defaults.
void TestFramelessHelper::initTestCase()
{
    QCOMPARE(FramelessHelper::edgeWidth(), 5);
    QCOMPARE(FramelessHelper::dragBandHeight(), 30);
}

// Shows the widget at startGeometry; a framed window keeps the platform's frame around it.
void TestFramelessHelper::showWidget(QWidget &widget, bool framed)
{
    // The flags are set before show(), because changing them on a visible widget hides it.
    widget.setWindowFlags(framed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint);
    // The minimum width of 350 is what the left edge rows in drag_data() run up against, starting
    // from a width of 400.
    widget.setMinimumSize(350, 200);
    widget.setGeometry(startGeometry);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The tables assume this exact position, so a platform that places the window elsewhere fails
    // here and not in some later comparison.
    QCOMPARE(widget.geometry(), startGeometry);
    if (framed)
        QCOMPARE(widget.frameGeometry(), startGeometry.marginsAdded(QMargins(2, 2, 2, 2)));
    else
        QCOMPARE(widget.frameGeometry(), widget.geometry());
    // Park the pointer on a spot no row uses: the platform drops a move to the last position.
    QTest::mouseMove(widget.windowHandle(), QPoint(211, 163));
}

// pressAt is relative to the widget. The during column is the geometry after the move with the
// button still down, and the after column is the geometry once it is released; they differ only
// where a rubber band stands in for the window.
void TestFramelessHelper::drag_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("resizeEnabled");
    QTest::addColumn<bool>("resizeRubberBand");
    QTest::addColumn<bool>("moveRubberBand");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("during");
    QTest::addColumn<QRect>("after");

    const QRect moved(160, 140, 400, 300);
    // The band is 30 pixels high and starts at y 0, so 29 is its last row and the next test row,
    // at 30, misses it.
    QTest::newRow("band at y 29 moves")
        << false << true << false << false << QPoint(200, 29) << QPoint(60, 40) << moved << moved;
    QTest::newRow("y 30 is below the band") << false << true << false << false << QPoint(200, 30)
                                            << QPoint(60, 40) << startGeometry << startGeometry;
    // The point lies both on the left edge and in the band, and the edge wins. Only the left side
    // is held, so x goes from 100 to 80, the width grows to 420 and the 40 pixels downwards are
    // ignored.
    QTest::newRow("edge inside the band resizes")
        << false << true << false << false << QPoint(0, 10) << QPoint(-20, 40)
        << QRect(80, 100, 420, 300) << QRect(80, 100, 420, 300);
    QTest::newRow("left edge within the minimum")
        << false << true << false << false << QPoint(0, 150) << QPoint(30, 0)
        << QRect(130, 100, 370, 300) << QRect(130, 100, 370, 300);
    // The left edge would go to 200 and leave a width of 300, less than the minimum of 350.
    QTest::newRow("left edge below the minimum stays")
        << false << true << false << false << QPoint(0, 150) << QPoint(100, 0) << startGeometry
        << startGeometry;
    // The pointer ends at global (469, 379), which gives a width of 469 - 100 + 1 = 370 and a
    // height of 280.
    QTest::newRow("resize rubber band applied on release")
        << false << true << true << false << QPoint(399, 299) << QPoint(-30, -20) << startGeometry
        << QRect(100, 100, 370, 280);
    QTest::newRow("move rubber band applied on release")
        << false << true << false << true << QPoint(200, 10) << QPoint(60, 40) << startGeometry
        << moved;
    // With resizing off, the edge no longer counts and the press falls through to the band. The
    // resize rubber band setting has no say in a move, so the window follows at once.
    QTest::newRow("resize off: an edge in the band moves and stays moved")
        << false << false << true << false << QPoint(0, 10) << QPoint(-20, 40)
        << QRect(80, 140, 400, 300) << QRect(80, 140, 400, 300);
    QTest::newRow("middle press does nothing") << false << true << true << true << QPoint(200, 150)
                                               << QPoint(60, 40) << startGeometry << startGeometry;

    // The offscreen platform draws a 2-pixel frame around framed windows. The band shows that
    // outer frame, the pointer drags its edge, and the widget keeps its margins inside.
    QTest::newRow("framed: edge click changes nothing")
        << true << true << true << false << QPoint(399, 299) << QPoint(0, 0) << startGeometry
        << startGeometry;
    // The frame starts at 98 and its right edge goes to 469, so it is 372 wide; less 2 pixels on
    // either side, the widget gets 368. The height works the same way: 282 - 4 = 278.
    QTest::newRow("framed: resize rubber band")
        << true << true << true << false << QPoint(399, 299) << QPoint(-30, -20) << startGeometry
        << QRect(100, 100, 368, 278);
    QTest::newRow("framed: move rubber band") << true << true << false << true << QPoint(200, 10)
                                              << QPoint(60, 40) << startGeometry << moved;
}

void TestFramelessHelper::drag()
{
    QFETCH(bool, framed);
    QFETCH(bool, resizeEnabled);
    QFETCH(bool, resizeRubberBand);
    QFETCH(bool, moveRubberBand);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, delta);
    QFETCH(QRect, during);
    QFETCH(QRect, after);

    QWidget widget;
    FramelessHelper helper(nullptr);
    helper.attachTo(&widget);
    helper.setResizeEnabled(resizeEnabled);
    helper.setResizeRubberBand(resizeRubberBand);
    helper.setMoveRubberBand(moveRubberBand);
    showWidget(widget, framed);
    const QRect frame = widget.frameGeometry();
    // Zero on all sides for a frameless widget and 2 for a framed one. Both rects use inclusive
    // right and bottom values, so the plain differences are correct.
    const QMargins margins(startGeometry.left() - frame.left(), startGeometry.top() - frame.top(),
                           frame.right() - startGeometry.right(),
                           frame.bottom() - startGeometry.bottom());

    // Taken once, before the press: after a move the same local point would map to another global
    // one.
    const QPoint start = widget.mapToGlobal(pressAt);
    press(widget, start);
    moveTo(widget, start + delta);
    QCOMPARE(widget.geometry(), during);
    // The band outlines the outer frame, so the margins are added to the expected widget geometry.
    // Rows that show no band skip this check.
    if (QRubberBand *band = visibleRubberBand())
        QCOMPARE(band->geometry(), after.marginsAdded(margins));

    release(widget, start + delta);
    QCOMPARE(widget.geometry(), after);
    QVERIFY(!visibleRubberBand());
}

// Each path is a list of points inside the widget, visited in turn with no button down. The longer
// paths show that the last point decides: leaving a corner takes the cursor away again.
void TestFramelessHelper::cursor_data()
{
    QTest::addColumn<QPolygon>("path");
    QTest::addColumn<bool>("resizeCursor");

    QTest::newRow("top-left corner") << QPolygon(QVector<QPoint> { QPoint(2, 3) }) << true;
    QTest::newRow("bottom-right corner") << QPolygon(QVector<QPoint> { QPoint(398, 297) }) << true;
    QTest::newRow("top-right corner") << QPolygon(QVector<QPoint> { QPoint(398, 2) }) << false;
    QTest::newRow("bottom-left corner") << QPolygon(QVector<QPoint> { QPoint(2, 298) }) << false;
    QTest::newRow("left side") << QPolygon(QVector<QPoint> { QPoint(2, 150) }) << false;
    QTest::newRow("bottom side") << QPolygon(QVector<QPoint> { QPoint(200, 298) }) << false;
    QTest::newRow("inside") << QPolygon(QVector<QPoint> { QPoint(200, 150) }) << false;
    QTest::newRow("corner, then inside")
        << QPolygon(QVector<QPoint> { QPoint(2, 2), QPoint(200, 150) }) << false;
    QTest::newRow("inside, then corner")
        << QPolygon(QVector<QPoint> { QPoint(200, 150), QPoint(398, 298) }) << true;
}

void TestFramelessHelper::cursor()
{
    QFETCH(QPolygon, path);
    QFETCH(bool, resizeCursor);

    QWidget widget;
    FramelessHelper helper(nullptr);
    helper.attachTo(&widget);
    showWidget(widget);

    for (const QPoint &point : path)
        moveTo(widget, widget.mapToGlobal(point));
    QCOMPARE(hasResizeCursor(widget), resizeCursor);
}

void TestFramelessHelper::noCursorWhenMaximised_data()
{
    QTest::addColumn<Qt::WindowState>("state");

    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void TestFramelessHelper::noCursorWhenMaximised()
{
    QFETCH(Qt::WindowState, state);

    QWidget widget;
    FramelessHelper helper(nullptr);
    helper.attachTo(&widget);
    showWidget(widget);

    // A cursor set before the state change is taken away by the next update.
    moveTo(widget, widget.mapToGlobal(QPoint(2, 2)));
    // Without this the later checks would pass even if the cursor had never been set.
    QVERIFY(hasResizeCursor(widget));

    widget.setWindowState(state);
    // The new state may take effect only after some events, so the geometry is polled. The points
    // below are then taken from the new frame, 2 pixels in and so within the edge width.
    QTRY_VERIFY(widget.geometry() != startGeometry);
    QVERIFY(widget.windowState() & state);
    moveTo(widget, widget.frameGeometry().topLeft() + QPoint(2, 2));
    QVERIFY(!hasResizeCursor(widget));
    moveTo(widget, widget.frameGeometry().bottomRight() - QPoint(2, 2));
    QVERIFY(!hasResizeCursor(widget));
}

void TestFramelessHelper::rightPressConsumed()
{
    ProbeWidget widget;
    FramelessHelper helper(nullptr);
    // Without a rubber band, a move wrongly started by the right button would change the geometry
    // directly.
    helper.setMoveRubberBand(false);
    helper.attachTo(&widget);
    showWidget(widget);

    const QPoint start = widget.mapToGlobal(QPoint(200, 10));
    press(widget, start, Qt::RightButton);
    moveTo(widget, start + QPoint(60, 40));
    release(widget, start + QPoint(60, 40), Qt::RightButton);
    QCOMPARE(widget.presses, 0);
    QCOMPARE(widget.geometry(), startGeometry);
    QVERIFY(!visibleRubberBand());

    // Once detached, the widget sees its presses again.
    helper.detachFrom(&widget);
    press(widget, start, Qt::RightButton);
    release(widget, start, Qt::RightButton);
    QCOMPARE(widget.presses, 1);
}

void TestFramelessHelper::attachAndDetach()
{
    QWidget window;
    const Qt::WindowFlags flags = window.windowFlags();
    auto *helper = new FramelessHelper(&window);
    helper->attachTo(&window);
    // Attaching twice must act as once. If the second call saved the attributes that the first had
    // already switched on, detaching would leave them on.
    helper->attachTo(&window);
    QVERIFY(window.testAttribute(Qt::WA_MouseTracking));
    QVERIFY(window.testAttribute(Qt::WA_Hover));
    QCOMPARE(window.windowFlags(), flags);
    QCOMPARE(rubberBands().size(), 1);

    // A caller that makes the window frameless after attaching gets its flags back on detach.
    window.setWindowFlags(flags | Qt::FramelessWindowHint);
    helper->detachFrom(&window);
    QVERIFY(!window.testAttribute(Qt::WA_MouseTracking));
    QVERIFY(!window.testAttribute(Qt::WA_Hover));
    QCOMPARE(window.windowFlags(), flags);
    QCOMPARE(rubberBands().size(), 0);

    // Destroying the helper restores the widgets it still tracks.
    helper->attachTo(&window);
    delete helper;
    QVERIFY(!window.testAttribute(Qt::WA_Hover));
    QCOMPARE(rubberBands().size(), 0);

    // As in the main window: the helper is a child of the window it tracks and dies with it.
    auto *owner = new QWidget;
    // The parent deletes its children while it is itself being destroyed, so the helper has to
    // cope with a tracked widget that is already partly gone.
    auto *child = new FramelessHelper(owner);
    child->attachTo(owner);
    QPointer<FramelessHelper> guard(child);
    delete owner;
    QVERIFY(guard.isNull());
    QCOMPARE(rubberBands().size(), 0);
}

// There is one band for each attached widget as long as either setting is on. Turning move off
// leaves both bands, turning resize off as well removes them, and turning move on again has to
// create them for widgets attached earlier.
void TestFramelessHelper::rubberBandFollowsSettings()
{
    QWidget first;
    QWidget second;
    FramelessHelper helper(nullptr);
    helper.attachTo(&first);
    helper.attachTo(&second);
    QCOMPARE(rubberBands().size(), 2);

    helper.setMoveRubberBand(false);
    QCOMPARE(rubberBands().size(), 2);
    helper.setResizeRubberBand(false);
    QCOMPARE(rubberBands().size(), 0);
    helper.setMoveRubberBand(true);
    QCOMPARE(rubberBands().size(), 2);
    QVERIFY(helper.isMoveRubberBand());
    QVERIFY(!helper.isResizeRubberBand());
}

void TestFramelessHelper::widgetDestroyedFirst()
{
    FramelessHelper helper(nullptr);
    auto *widget = new QWidget;
    helper.attachTo(widget);
    delete widget;
    QCOMPARE(rubberBands().size(), 0);

    // No stale entry is left behind: a new widget, often at the same address, is tracked.
    std::unique_ptr<QWidget> again(new QWidget);
    helper.attachTo(again.get());
    // If the old entry had remained and the address matched, attachTo() would take the widget for
    // a known one and leave this attribute unset.
    QVERIFY(again->testAttribute(Qt::WA_Hover));
}

// Zero leaves the previous size in place. The last two calls restore 5 and 30, which the other
// tests depend on.
void TestFramelessHelper::sizesIgnoreZero()
{
    FramelessHelper::setEdgeWidth(0);
    FramelessHelper::setDragBandHeight(0);
    QCOMPARE(FramelessHelper::edgeWidth(), 5);
    QCOMPARE(FramelessHelper::dragBandHeight(), 30);

    FramelessHelper::setEdgeWidth(8);
    FramelessHelper::setDragBandHeight(40);
    QCOMPARE(FramelessHelper::edgeWidth(), 8);
    QCOMPARE(FramelessHelper::dragBandHeight(), 40);
    FramelessHelper::setEdgeWidth(5);
    FramelessHelper::setDragBandHeight(30);
}

QTEST_MAIN(TestFramelessHelper)
#include "tst_framelesshelper.moc"
