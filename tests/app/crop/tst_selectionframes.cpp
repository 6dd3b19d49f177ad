// The selection frames: pictureedit with its overlay and frame, driven by real mouse events.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include "cropfixtures.h"

#include "crop/cutdialog.h"
#include "crop/photoshotdialog.h"
#include "crop/pictureedit.h"
#include "crop/selectiongeometry.h"
#include "resources/resources.h"

#include <QLabel>
#include <QPixmap>

#include <memory>

using CropFixtures::drag;

// Drives a real editor with synthetic mouse events and compares the frame's geometry, its cursor
// and the emitted selection rectangles with expected values. init() builds a new editor and signal
// spy for each test and data row, so nothing carries over. Most tests then call showPicture() to
// get the frame and send it events in the frame's own coordinates; zones() checks the geometry
// helpers without any widget events.
class tst_SelectionFrames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zones_data();
    void zones();
    void smallPictureStartsWithFullFrame();
    void dragStaysInside_data();
    void dragStaysInside();
    void resizeLeavingPicture_data();
    void resizeLeavingPicture();
    void cornerFollowsDiagonal_data();
    void cornerFollowsDiagonal();
    void rightButtonStartsNoDrag();
    void noSelectionShowsNoOverlay();

private:
    // Shows a picture of the given size in a fresh editor and returns its frame.
    CutDialog *showPicture(const QSize &size);

    std::unique_ptr<pictureedit> editor;
    // Watches editor. Declared after it, so it is also destroyed first if the test object goes
    // away without cleanup().
    std::unique_ptr<QSignalSpy> changes;
};

// Qt Test runs this once, ahead of the first init(), so the resources are set up before any editor
// is built.
void tst_SelectionFrames::initTestCase()
{
    initLayerdeskResources();
}

void tst_SelectionFrames::init()
{
    editor.reset(new pictureedit(nullptr));
    // The frame's own rules are those of a picture shown pixel for pixel.
    editor->setZoomMode(CropZoom::Mode::Actual);
    // Larger than every picture used here, the biggest being 300 x 200, so a picture shown pixel
    // for pixel fits whole.
    editor->resize(622, 432);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    // The spy can only be made once the editor exists. The signal is looked up by its text, so the
    // signature must match the editor's declaration; a spy that failed to connect would stay empty
    // and satisfy the isEmpty() checks.
    changes.reset(new QSignalSpy(editor.get(), SIGNAL(CutWindowsChangedEvent(QRect))));
}

// Takes things down in the reverse order of init(), so the spy never outlives the editor it
// watches.
void tst_SelectionFrames::cleanup()
{
    changes.reset();
    editor.reset();
}

// Passing false asks for a picture with a selection; true, as in noSelectionShowsNoOverlay(),
// shows it without one. The frame belongs to the editor, so callers must not delete it, and should
// fetch it again after another picture is set.
CutDialog *tst_SelectionFrames::showPicture(const QSize &size)
{
    editor->setEditPixmap(QPixmap::fromImage(CropFixtures::positionPicture(size)), false);
    return editor->findChild<CutDialog *>();
}

void tst_SelectionFrames::zones_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("cursor");

    QTest::newRow("inside") << QPoint(50, 50) << int(Qt::SizeAllCursor);
    // The left zone ends at x = 4, so x = 5 already moves the frame. On the right the last column
    // is 99 and the zone begins at 95, four pixels inside as well.
    QTest::newRow("just off the left edge") << QPoint(5, 50) << int(Qt::SizeAllCursor);
    QTest::newRow("left edge") << QPoint(4, 50) << int(Qt::SizeHorCursor);
    QTest::newRow("right edge") << QPoint(95, 50) << int(Qt::SizeHorCursor);
    QTest::newRow("just off the right edge") << QPoint(94, 50) << int(Qt::SizeAllCursor);
    QTest::newRow("top edge") << QPoint(50, 0) << int(Qt::SizeVerCursor);
    // The zones also reach outside the frame: y = 103 is four pixels below the last row, 99, and
    // still grips the bottom edge.
    QTest::newRow("bottom edge") << QPoint(50, 103) << int(Qt::SizeVerCursor);
    QTest::newRow("top-left") << QPoint(-4, 4) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << QPoint(99, 99) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(99, 2) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left") << QPoint(1, 98) << int(Qt::SizeBDiagCursor);
}

// The zone arithmetic alone, for a 100 x 100 frame.
void tst_SelectionFrames::zones()
{
    QFETCH(QPoint, pos);
    QFETCH(int, cursor);
    const auto edges = SelectionGeometry::hitEdges(pos, QSize(100, 100));
    QCOMPARE(int(SelectionGeometry::cursorFor(edges)), cursor);
}

void tst_SelectionFrames::smallPictureStartsWithFullFrame()
{
    CutDialog *frame = showPicture(QSize(50, 40));
    QVERIFY(frame);
    // The initial frame is 100 x 100 even where the picture is smaller; only the overlay has the
    // picture's size. The frame shrinks to the picture when setSelection() is called.
    QCOMPARE(frame->geometry(), QRect(0, 0, 100, 100));
    QCOMPARE(editor->findChild<PhotoShotDialog *>()->geometry(), QRect(0, 0, 50, 40));

    // The arguments are inclusive corners, so 0 to 49 and 0 to 39 give a selection of 50 x 40.
    editor->setSelection(0, 0, 49, 39);
    QCOMPARE(frame->geometry(), QRect(0, 0, 50, 40));
    QVERIFY(!changes->isEmpty());
    QCOMPARE(changes->last().at(0).toRect(), QRect(0, 0, 50, 40));
}

void tst_SelectionFrames::dragStaysInside_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("expected");

    const QRect middle(100, 50, 100, 100);
    QTest::newRow("inside") << middle << QPoint(30, -20) << QRect(130, 30, 100, 100);
    // The frame keeps its size and stops at the border: x would be 100 + 250 = 350 but is held at
    // 300 - 100 = 200, while y still moves freely from 50 to 60.
    QTest::newRow("past the right edge") << middle << QPoint(250, 10) << QRect(200, 60, 100, 100);
    QTest::newRow("past the bottom edge") << middle << QPoint(-10, 300) << QRect(90, 100, 100, 100);
    QTest::newRow("past the left edge") << middle << QPoint(-250, 5) << QRect(0, 55, 100, 100);
    QTest::newRow("past the top edge") << middle << QPoint(7, -150) << QRect(107, 0, 100, 100);
    QTest::newRow("past the top-left corner")
        << middle << QPoint(-200, -200) << QRect(0, 0, 100, 100);
}

void tst_SelectionFrames::dragStaysInside()
{
    QFETCH(QRect, start);
    QFETCH(QPoint, by);
    QFETCH(QRect, expected);

    CutDialog *frame = showPicture(QSize(300, 200));
    editor->setSelection(start.left(), start.top(), start.right(), start.bottom());
    // setSelection() reports a change too, so the spy is emptied to leave only what the drag
    // emits.
    changes->clear();

    const QPoint grip(50, 50);
    QTest::mouseMove(frame, grip);
    QCOMPARE(frame->cursor().shape(), Qt::SizeAllCursor);
    drag(frame, grip, grip + by);
    QCOMPARE(frame->geometry(), expected);
    QVERIFY(!changes->isEmpty());
    QCOMPARE(changes->last().at(0).toRect(), expected);
}

void tst_SelectionFrames::resizeLeavingPicture_data()
{
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<QPoint>("back");
    QTest::addColumn<QRect>("expected");

    // The frame sits at (0, 0), 100 x 100, on a 300 x 200 picture. For the right and bottom
    // edges, "back" is 10 pixels short of "outside": it only shrinks the frame if the press
    // point followed the pointer out of the picture.
    QTest::newRow("right edge") << QPoint(99, 50) << QPoint(350, 50) << QPoint(340, 50)
                                << QRect(0, 0, 90, 100);
    QTest::newRow("bottom edge") << QPoint(50, 99) << QPoint(50, 260) << QPoint(50, 250)
                                 << QRect(0, 0, 100, 90);
    // Here "back" is still outside the picture, at x = -10, so the frame must keep its full size.
    QTest::newRow("left edge") << QPoint(1, 50) << QPoint(-20, 50) << QPoint(-10, 50)
                               << QRect(0, 0, 100, 100);
    QTest::newRow("top edge") << QPoint(50, 1) << QPoint(50, -20) << QPoint(50, -10)
                              << QRect(0, 0, 100, 100);
}

void tst_SelectionFrames::resizeLeavingPicture()
{
    QFETCH(QPoint, grip);
    QFETCH(QPoint, outside);
    QFETCH(QPoint, back);
    QFETCH(QRect, expected);

    CutDialog *frame = showPicture(QSize(300, 200));
    QTest::mouseMove(frame, grip);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, grip);
    changes->clear();
    QTest::mouseMove(frame, outside);
    // A move that would take the edge out of the picture is dropped whole: the edge is not clamped
    // to the border and no change is reported.
    QCOMPARE(frame->geometry(), QRect(0, 0, 100, 100));
    QVERIFY(changes->isEmpty());
    QTest::mouseMove(frame, back);
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, back);
    // For the right edge, the pointer going from 350 back to 340 takes 10 off the width of 100,
    // leaving 90. Measured from the original press at 99, the edge would still have been far
    // outside.
    QCOMPARE(frame->geometry(), expected);
}

void tst_SelectionFrames::cornerFollowsDiagonal_data()
{
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QPoint>("across");
    QTest::addColumn<QPoint>("along");
    QTest::addColumn<QRect>("expected");

    // The frame sits at (100, 50), 100 x 100. "across" moves 10 pixels across the corner's
    // diagonal; "along" then moves 10 one way and 20 the other along it, which moves the
    // corner by 10 in both directions. The press point of a right or bottom corner follows
    // the pointer.
    QTest::newRow("top-left") << QPoint(1, 1) << int(Qt::SizeFDiagCursor) << QPoint(11, -9)
                              << QPoint(-9, -19) << QRect(QPoint(90, 40), QPoint(199, 149));
    QTest::newRow("top-right") << QPoint(98, 1) << int(Qt::SizeBDiagCursor) << QPoint(108, 11)
                               << QPoint(118, -9) << QRect(QPoint(100, 40), QPoint(209, 149));
    QTest::newRow("bottom-right") << QPoint(98, 98) << int(Qt::SizeFDiagCursor) << QPoint(108, 88)
                                  << QPoint(118, 108) << QRect(QPoint(100, 50), QPoint(209, 159));
    // The left side is measured from the press point, 1 to -9, so the edge goes from 100 to 90.
    // The bottom is measured from the previous pointer position, 88 to 98, so it goes from 149 to
    // 159.
    QTest::newRow("bottom-left") << QPoint(1, 98) << int(Qt::SizeBDiagCursor) << QPoint(-9, 88)
                                 << QPoint(-9, 98) << QRect(QPoint(90, 50), QPoint(199, 159));
}

void tst_SelectionFrames::cornerFollowsDiagonal()
{
    QFETCH(QPoint, grip);
    QFETCH(int, cursor);
    QFETCH(QPoint, across);
    QFETCH(QPoint, along);
    QFETCH(QRect, expected);

    CutDialog *frame = showPicture(QSize(300, 200));
    editor->setSelection(100, 50, 199, 149);
    QTest::mouseMove(frame, grip);
    QCOMPARE(int(frame->cursor().shape()), cursor);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(frame, across);
    // A move straight across the diagonal has no part along it, so the frame must not change.
    QCOMPARE(frame->geometry(), QRect(100, 50, 100, 100));
    QTest::mouseMove(frame, along);
    const QPoint origin = frame->pos();
    QCOMPARE(frame->geometry(), expected);
    QCOMPARE(expected.width() - expected.height(), 0);
    // "along" was given relative to the frame at (100, 50), but the frame may have moved since.
    // Converting it to the new origin releases at the same spot on screen: for the top-left corner
    // (-9, -19) + (100, 50) - (90, 40) = (1, 1).
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, along + QPoint(100, 50) - origin);
}

void tst_SelectionFrames::rightButtonStartsNoDrag()
{
    CutDialog *frame = showPicture(QSize(300, 200));
    changes->clear();
    QTest::mouseMove(frame, QPoint(50, 50));
    QTest::mousePress(frame, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(frame, QPoint(90, 80));
    QTest::mouseRelease(frame, Qt::RightButton, Qt::NoModifier, QPoint(90, 80));
    QCOMPARE(frame->geometry(), QRect(0, 0, 100, 100));
    // Neither the press, the move nor the release of the right button may report a change.
    QVERIFY(changes->isEmpty());

    // A later left drag from the same zone still works.
    drag(frame, QPoint(50, 50), QPoint(60, 70));
    QCOMPARE(frame->geometry(), QRect(10, 20, 100, 100));
}

void tst_SelectionFrames::noSelectionShowsNoOverlay()
{
    // A picture with a selection comes first, so that there is an overlay and a frame for the next
    // call to remove.
    QVERIFY(showPicture(QSize(300, 200)));
    const QPixmap picture = QPixmap::fromImage(CropFixtures::positionPicture(QSize(120, 80)));
    editor->setEditPixmap(picture, true);
    QVERIFY(!editor->findChild<PhotoShotDialog *>());
    QVERIFY(!editor->findChild<CutDialog *>());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue).size(),
             QSize(120, 80));

    changes->clear();
    // Without a frame there is nothing to select, so the call must pass quietly and emit nothing.
    editor->setSelection(0, 0, 63, 63);
    QVERIFY(changes->isEmpty());

    // A later picture with a selection gets a fresh frame again.
    CutDialog *frame = showPicture(QSize(300, 200));
    QVERIFY(frame);
    QCOMPARE(frame->geometry(), QRect(0, 0, 100, 100));
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_SelectionFrames)
#include "tst_selectionframes.moc"
