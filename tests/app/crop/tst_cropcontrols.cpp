// The crop dialog's additions driven as a user does: the aspect lock with keys, drags and
// typed sizes, the grab squares, the size read-out and the zoom.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include "cropfixtures.h"

#include "crop/cropzoom.h"
#include "crop/cutdialog.h"
#include "crop/osdimagecutdll.h"
#include "crop/photoshotdialog.h"
#include "crop/pictureedit.h"
#include "crop/selectiongeometry.h"
#include "resources/resources.h"
#include "spinboxex.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using CropFixtures::drag;

namespace {

// Drives a real crop dialog with mouse, keyboard and clipboard, then compares its number fields,
// the selection frame and the rectangle sent out on OK. Each test opens a position-coded picture,
// picks list entries by their text and acts on child widgets found by type or object name.
// Selections are kept in picture pixels while the frame's geometry is in widget pixels, so most
// gesture tests choose 100 % first to make the two equal. The pure calculations of scale and
// read-out position are also checked against fixed numbers, without opening a picture.
class CropReceiver : public QObject {
    Q_OBJECT

public:
    // One entry for each applied crop, so an empty list proves that OK applied nothing.
    QList<QRect> rects;

public slots:
    // The parameter types must match the SLOT() text in init(), which is looked up at run time.
    void slot_applyCutImage(QImage, QRect rect) { rects.append(rect); }
};

// Opens the list's popup, moves to the entry and presses Return, as a user picks one.
void chooseEntry(QComboBox *combo, const QString &text)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // The row is looked up by its text in the column the list shows, so the order of the entries
    // does not matter.
    view->setCurrentIndex(combo->model()->index(combo->findText(text), combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

// Pastes a value into a field in one go and leaves the field with Tab, which confirms it.
void enter(SpinBoxEx *spin, int value)
{
    // The window is active again once a list's popup has closed.
    spin->activateWindow();
    // A failed check here leaves only this helper; the calling test runs on, though it is already
    // marked as failed.
    QVERIFY(QTest::qWaitForWindowActive(spin->window()));
    QTest::mouseClick(spin, Qt::LeftButton);
    // The keys below act on the focused field, so the click must have moved the focus first.
    QCOMPARE(QApplication::focusWidget(), spin);
    QGuiApplication::clipboard()->setText(QString::number(value));
    // Selecting everything makes the paste replace the old number, and the field never sees a
    // partial value such as 1 or 15 on the way to 150.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Tab);
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so no row inherits a selection, zoom
// or lock from the one before. A row calls open() itself, because the picture size differs between
// tests.
class tst_CropControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lockAndGestures_data();
    void lockAndGestures();
    void handlesAtZones();
    void sizeReadout();
    void readoutPosition_data();
    void readoutPosition();
    void zoom_data();
    void zoom();
    void zoomScale_data();
    void zoomScale();
    void zoomMapping_data();
    void zoomMapping();

private:
    void open(const QSize &size);
    // The name is the last letter of the object name: X, Y, W or H. Gesture rows use the same
    // letters, so their prefix can be passed straight in.
    SpinBoxEx *field(const char *name) const
    {
        return dialog->findChild<SpinBoxEx *>(QStringLiteral("spinBox_contrast_") + name);
    }
    QComboBox *list(const char *name) const
    {
        return dialog->findChild<QComboBox *>(QLatin1String(name));
    }
    CutDialog *frame() const { return dialog->findChild<CutDialog *>(); }
    // The selection as the four fields show it, in picture pixels at any zoom.
    QRect fields() const
    {
        return QRect(field("X")->value(), field("Y")->value(), field("W")->value(),
                     field("H")->value());
    }
    // The scroll area around the picture, which is the widget that holds the keyboard focus for
    // arrow keys.
    QWidget *picture() const
    {
        return dialog->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    }
    void pressOk();

    // Both are replaced for each row; pointers taken from the dialog's children are valid only
    // until cleanup().
    std::unique_ptr<OSDImageCutDLL> dialog;
    std::unique_ptr<CropReceiver> layer;
};

void tst_CropControls::initTestCase()
{
    initLayerdeskResources();
}

void tst_CropControls::init()
{
    dialog.reset(new OSDImageCutDLL(nullptr));
    layer.reset(new CropReceiver);
    // A connection by signature text fails only at run time, so its result is checked; otherwise a
    // changed signature would show up merely as missing crops.
    QVERIFY(connect(dialog.get(), SIGNAL(applyCutImage(QImage, QRect)), layer.get(),
                    SLOT(slot_applyCutImage(QImage, QRect))));
}

void tst_CropControls::cleanup()
{
    // The dialog goes first, while the receiver of its signal still exists.
    dialog.reset();
    layer.reset();
}

// Waits until the window is both exposed and active, because the later clicks and keys rely on
// real focus handling.
void tst_CropControls::open(const QSize &size)
{
    const QImage image = CropFixtures::positionPicture(size);
    dialog->setSourcePixmap(image.size(), QPixmap::fromImage(image));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
}

// The signal is delivered directly within the click, so the caller can read the receiver's list as
// soon as this returns.
void tst_CropControls::pressOk()
{
    auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("pushButton_ok"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

void tst_CropControls::lockAndGestures_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QRect>("start");
    // "key:<sequence>", "drag:<x>,<y>><x>,<y>" in the frame's coordinates, "W:<n>", "H:<n>",
    // or empty for the lock alone.
    QTest::addColumn<QString>("gesture");
    // The selection after the gesture, in picture pixels. In a refused row it is the selection
    // that must remain.
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("refused"); // the typed value is refused: its field shows red

    // A 300 x 200 picture at 100 %.
    const QRect square(10, 10, 100, 100);
    QTest::newRow("free: arrow moves by 1")
        << "自由" << square << "key:Right" << QRect(11, 10, 100, 100) << false;
    QTest::newRow("free: Shift+Down moves by 10")
        << "自由" << square << "key:Shift+Down" << QRect(10, 20, 100, 100) << false;
    // x would be 195 + 10 = 205, but a selection 100 wide can start at 200 at most in a picture
    // 300 wide.
    QTest::newRow("free: a move stops at the border")
        << "自由" << QRect(195, 10, 100, 100) << "key:Shift+Right" << QRect(200, 10, 100, 100)
        << false;
    QTest::newRow("free: Alt+Right widens")
        << "自由" << square << "key:Alt+Right" << QRect(10, 10, 101, 100) << false;
    QTest::newRow("free: Alt+Up lowers")
        << "自由" << square << "key:Alt+Up" << QRect(10, 10, 100, 99) << false;
    // 64 is the smallest side, so the key has no effect.
    QTest::newRow("free: Alt+Left stops at the minimum")
        << "自由" << QRect(10, 10, 64, 100) << "key:Alt+Left" << QRect(10, 10, 64, 100) << false;
    // A step of 10 would end at 5 + 200 = 205; the height stops at 195, where the bottom meets the
    // border at 200.
    QTest::newRow("free: Alt+Shift+Down grows to the border")
        << "自由" << QRect(0, 5, 100, 190) << "key:Alt+Shift+Down" << QRect(0, 5, 100, 195)
        << false;
    QTest::newRow("16:9 chosen keeps the width")
        << "16:9" << QRect(0, 0, 160, 100) << QString() << QRect(0, 0, 160, 90) << false;
    // A width of 100 would give a height of 56, below the minimum of 64. The height is raised to
    // 64 and the width follows: 64 x 16 / 9 = 113.8, rounded to 114.
    QTest::newRow("16:9 chosen on a narrow selection starts at the minimum")
        << "16:9" << QRect(0, 0, 100, 100) << QString() << QRect(0, 0, 114, 64) << false;
    // Choosing the ratio gives 160 x 90 first; the key makes the width 161, and 161 x 9 / 16 =
    // 90.6 rounds to 91.
    QTest::newRow("16:9 Alt+Right")
        << "16:9" << QRect(0, 0, 160, 100) << "key:Alt+Right" << QRect(0, 0, 161, 91) << false;
    QTest::newRow("16:9 arrow moves")
        << "16:9" << QRect(0, 0, 160, 100) << "key:Down" << QRect(0, 1, 160, 90) << false;
    // 200 x 9 / 16 = 112.5, which rounds up to 113.
    QTest::newRow("16:9 typed width")
        << "16:9" << QRect(0, 0, 160, 100) << "W:200" << QRect(0, 0, 200, 113) << false;
    // A height of 180 needs a width of 320, more than the picture has. The width is held at 300
    // and the height becomes 168.75, rounded to 169.
    QTest::newRow("16:9 typed height clamped to the picture")
        << "16:9" << QRect(0, 0, 160, 100) << "H:180" << QRect(0, 0, 300, 169) << false;
    QTest::newRow("16:9 typed x moves the selection")
        << "16:9" << QRect(0, 0, 160, 100) << "X:40" << QRect(40, 0, 160, 90) << false;
    // The drag points refer to the frame after the lock has made it 160 x 90. Moving the edge by
    // 30 gives 190, and 190 x 9 / 16 = 106.9 rounds to 107.
    QTest::newRow("16:9 right edge drag") << "16:9" << QRect(0, 0, 160, 100) << "drag:159,45>189,45"
                                          << QRect(0, 0, 190, 107) << false;
    // The height grows by 18 to 108 and now leads: 108 x 16 / 9 = 192.
    QTest::newRow("16:9 bottom edge drag")
        << "16:9" << QRect(0, 0, 160, 100) << "drag:80,89>80,107" << QRect(0, 0, 192, 108) << false;
    // The pointer adds 40 to the width but only 6 to the height; the width decides, and 200 gives
    // 113.
    QTest::newRow("16:9 corner drag") << "16:9" << QRect(0, 0, 160, 100) << "drag:159,89>199,95"
                                      << QRect(0, 0, 200, 113) << false;
    QTest::newRow("16:9 frame move keeps the size")
        << "16:9" << QRect(0, 0, 160, 100) << "drag:80,45>110,65" << QRect(30, 20, 160, 90)
        << false;
    // The lock turns 160 x 100 into 160 x 120; the key makes the height 121, and 121 x 4 / 3 =
    // 161.3 rounds to 161.
    QTest::newRow("4:3 Alt+Down") << "4:3" << QRect(0, 0, 160, 100) << "key:Alt+Down"
                                  << QRect(0, 0, 161, 121) << false;
    QTest::newRow("1:1 typed width")
        << "1:1" << square << "W:150" << QRect(10, 10, 150, 150) << false;
    // The square is limited by the shorter side of the picture, its height of 200.
    QTest::newRow("1:1 typed width clamped to the picture")
        << "1:1" << QRect(0, 0, 100, 100) << "W:250" << QRect(0, 0, 200, 200) << false;
    // Too small a value is refused, unlike too large a one, which is limited.
    QTest::newRow("1:1 typed width below the minimum")
        << "1:1" << QRect(0, 0, 100, 100) << "W:63" << QRect(0, 0, 100, 100) << true;
}

void tst_CropControls::lockAndGestures()
{
    QFETCH(QString, ratio);
    QFETCH(QRect, start);
    QFETCH(QString, gesture);
    QFETCH(QRect, expected);
    QFETCH(bool, refused);

    open(QSize(300, 200));
    chooseEntry(list("comboBox_zoom"), QStringLiteral("100%"));
    // The start: the frame moved there, then its size typed.
    if (start.topLeft() != QPoint(0, 0))
        drag(frame(), QPoint(50, 50), QPoint(50, 50) + start.topLeft());
    enter(field("W"), start.width());
    enter(field("H"), start.height());
    QCOMPARE(fields(), start);
    // The ratio comes last, so the start can be typed in any shape and the lock then reshapes it,
    // for example 160 x 100 to 160 x 90.
    chooseEntry(list("comboBox_aspect"), ratio);

    // The part before the first colon selects the branch below; an empty gesture matches none of
    // them, which leaves the effect of the lock alone.
    const QString kind = gesture.section(QLatin1Char(':'), 0, 0);
    const QString what = gesture.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("key")) {
        // Keys go to the picture, focused by a click on it (the window active again once
        // the lists' popups have closed).
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Without this click the focus would still be on a list or field, which would take the
        // arrow keys itself. Press and release at one point inside the frame move nothing.
        QTest::mouseClick(frame(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QCOMPARE(QApplication::focusWidget(), picture());
        const QKeySequence sequence(what);
        // Key and modifiers are packed into one number; the mask separates them for keyClick(), so
        // Alt+Shift+Down becomes Key_Down with two modifiers.
        const int code = sequence[0];
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(code & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
    } else if (kind == QLatin1String("drag")) {
        const QStringList ends = what.split(QLatin1Char('>'));
        const auto point = [](const QString &text) {
            return QPoint(text.section(QLatin1Char(','), 0, 0).toInt(),
                          text.section(QLatin1Char(','), 1).toInt());
        };
        drag(frame(), point(ends.at(0)), point(ends.at(1)));
    } else if (!kind.isEmpty()) {
        enter(field(qPrintable(kind)), what.toInt());
    }
    // A refused value is not compared through the fields; the red mark is checked instead, and the
    // selection below must be unchanged.
    if (refused)
        QVERIFY(field("W")->borderErrorMsg() || field("H")->borderErrorMsg());
    else
        QCOMPARE(fields(), expected);
    QCOMPARE(frame()->selectionRect(), expected);
    pressOk();
    // OK crops nothing while a field is refused.
    QCOMPARE(layer->rects, refused ? QList<QRect>() : QList<QRect>({ expected }));
}

// The eight squares of the grabbed dialog lie in the frame's corner and edge zones.
void tst_CropControls::handlesAtZones()
{
    open(QSize(300, 200));
    chooseEntry(list("comboBox_zoom"), QStringLiteral("100%"));
    CutDialog *cut = frame();
    // Moves the 100 x 100 frame by (40, 30), so that all of its corners and edges lie away from
    // the picture's top left corner.
    drag(cut, QPoint(50, 50), QPoint(90, 80));
    QCOMPARE(cut->geometry(), QRect(40, 30, 100, 100));
    const QImage shot = dialog->grab().toImage();
    const QRgb handleColour = qRgb(54, 158, 254);
    const QVector<QRect> handles = SelectionGeometry::handleRects(cut->size());
    QCOMPARE(handles.size(), 8);
    for (int i = 0; i < handles.size(); ++i) {
        const QPoint centre = handles.at(i).center();
        // The handle is known in the frame's coordinates, while the screenshot covers the whole
        // dialog.
        const QPoint at = cut->mapTo(dialog.get(), centre);
        // The mask drops the alpha byte, so only the colour is compared.
        QCOMPARE(shot.pixel(at) & 0xffffff, handleColour & 0xffffff);
        const SelectionGeometry::EdgeFlags zone = SelectionGeometry::hitEdges(centre, cut->size());
        // Corners first, then the middles of the edges: two zones, then one.
        QCOMPARE(int(zone.horizontal()) + int(zone.vertical()),
                 i < SelectionGeometry::kCornerHandles ? 2 : 1);
    }
    // Inside the frame, away from the squares, the picture shows undimmed.
    const QPoint inside = cut->mapTo(dialog.get(), QPoint(20, 20));
    // The point is picture pixel (60, 50), and the test picture stores x in red and y in green;
    // both are below 256, so blue is 0.
    QCOMPARE(shot.pixel(inside) & 0xffffff, qRgb(40 + 20, 30 + 20, 0) & 0xffffff);
}

// "W × H" stands beside the frame while it is dragged and for a moment after a key.
void tst_CropControls::sizeReadout()
{
    open(QSize(300, 200));
    chooseEntry(list("comboBox_zoom"), QStringLiteral("100%"));
    auto *overlay = dialog->findChild<PhotoShotDialog *>();
    QVERIFY(overlay);
    QVERIFY(!overlay->readoutShown());

    CutDialog *cut = frame();
    // The hover comes before the press so that the frame picks its zone. x = 99 is the last column
    // of the 100 wide frame, and moving it by 30 widens the frame to 130.
    QTest::mouseMove(cut, QPoint(99, 50));
    QTest::mousePress(cut, Qt::LeftButton, Qt::NoModifier, QPoint(99, 50));
    QTest::mouseMove(cut, QPoint(129, 50));
    QVERIFY(overlay->readoutShown());
    QCOMPARE(overlay->readoutText(), QStringLiteral("130 × 100"));
    // The read-out box is drawn below the frame, inside the picture.
    const QImage shot = overlay->grab().toImage();
    const QPoint box
        = SelectionGeometry::readoutPosition(cut->geometry(), QSize(10, 10), overlay->size())
        + QPoint(1, 1);
    QCOMPARE(shot.pixel(box) & 0xffffff, qRgb(24, 24, 24) & 0xffffff);
    QTest::mouseRelease(cut, Qt::LeftButton, Qt::NoModifier, QPoint(129, 50));
    QVERIFY(!overlay->readoutShown());

    QTest::keyClick(picture(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(overlay->readoutShown());
    QCOMPARE(overlay->readoutText(), QStringLiteral("130 × 101"));
    // No release ends a key's read-out as it does for a drag, so it has to disappear by itself;
    // this polls for up to 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->readoutShown(), 3000);
}

void tst_CropControls::readoutPosition_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");

    const QSize area(300, 200);
    // The box is 60 x 20 and keeps a gap of 4: the frame ends at y = 110, so the box starts at
    // 114.
    QTest::newRow("below") << QRect(10, 10, 100, 100) << QPoint(10, 114);
    // Below, it would end at 194 + 20 = 214, past 200; above, it starts at 90 - 4 - 20 = 66.
    QTest::newRow("above when no room below") << QRect(10, 90, 100, 100) << QPoint(10, 66);
    QTest::newRow("inside when no room either way") << QRect(10, 0, 100, 200) << QPoint(10, 4);
    // Starting at x = 280 it would reach 340, so it is shifted left to 300 - 60 = 240.
    QTest::newRow("kept off the right border") << QRect(280, 10, 20, 64) << QPoint(240, 78);
}

void tst_CropControls::readoutPosition()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(SelectionGeometry::readoutPosition(frame, QSize(60, 20), QSize(300, 200)), expected);
}

void tst_CropControls::zoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("whole"); // a whole factor of at least 1

    QTest::newRow("large picture fitted") << QSize(4000, 3000) << "适应" << false;
    QTest::newRow("small picture enlarged") << QSize(50, 40) << "适应" << true;
    QTest::newRow("medium picture enlarged") << QSize(300, 200) << "适应" << true;
    QTest::newRow("100 %") << QSize(300, 200) << "100%" << true;
    QTest::newRow("200 %") << QSize(300, 200) << "200%" << true;
}

// The picture is shown at the scale of the choice: fitted pictures need no scrolling; the
// fields stay in picture pixels.
void tst_CropControls::zoom()
{
    QFETCH(QSize, size);
    QFETCH(QString, choice);
    QFETCH(bool, whole);

    open(size);
    // The fit rows leave the list untouched, so they also check that the dialog opens with that
    // zoom.
    if (choice != QLatin1String("适应"))
        chooseEntry(list("comboBox_zoom"), choice);
    auto *area = dialog->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    auto *label = dialog->findChild<pictureedit *>()->findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(area && label);
    const QSize shown = label->pixmap(Qt::ReturnByValue).size();
    // The viewport size as it would be without scroll bars, so the expected scale does not depend
    // on whether bars are showing.
    const QSize viewport = area->maximumViewportSize();
    const CropZoom::Mode mode = choice == QLatin1String("100%") ? CropZoom::Mode::Actual
        : choice == QLatin1String("200%")                       ? CropZoom::Mode::Double
                                                                : CropZoom::Mode::Fit;
    // Taken from the same function the numbers in zoomScale_data() pin down; here the question is
    // whether the dialog really applies it.
    const qreal scale = CropZoom::scaleFor(mode, size, viewport);
    QCOMPARE(dialog->findChild<pictureedit *>()->scale(), scale);
    QCOMPARE(shown, CropZoom::shownSize(size, scale));
    if (whole) {
        QCOMPARE(scale, qreal(qRound(scale)));
        QVERIFY(scale >= 1 && scale <= 4);
    } else {
        QVERIFY(scale < 1);
    }
    if (mode == CropZoom::Mode::Fit) {
        QVERIFY(shown.width() <= viewport.width() && shown.height() <= viewport.height());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // Enlarged by the largest whole factor that fits, up to 4.
        if (whole && scale < 4) {
            // One step more must overflow in at least one direction. At a factor of 4 this is
            // skipped, since there the upper limit stops the growth and not the viewport.
            QVERIFY((scale + 1) * size.width() > viewport.width()
                    || (scale + 1) * size.height() > viewport.height());
        }
    }
    // The frame covers the selection at that scale; the fields keep picture pixels.
    const QRect initial(0, 0, qMin(size.width(), 100), qMin(size.height(), 100));
    QCOMPARE(frame()->selectionRect(), initial);
    QCOMPARE(frame()->geometry(), CropZoom::toWidget(initial, scale));
    QCOMPARE(fields(), initial);
}

void tst_CropControls::zoomScale_data()
{
    // The mode travels as an int, a type the test table can hold without further registration, and
    // is cast back in zoomScale().
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");

    const QSize area(800, 500);
    const int fit = int(CropZoom::Mode::Fit);
    // The tighter direction decides: 800 / 4000 = 0.2, but 500 / 3000 is about 0.167.
    QTest::newRow("fit: larger than the area") << fit << QSize(4000, 3000) << qreal(500) / 3000;
    QTest::newRow("fit: wider than the area") << fit << QSize(1600, 100) << qreal(0.5);
    QTest::newRow("fit: exactly the area") << fit << area << qreal(1);
    // The area would allow 2.5 times in height; enlarging uses whole factors only, so 2 remains.
    QTest::newRow("fit: twice fits") << fit << QSize(300, 200) << qreal(2);
    // 12 times would fit here, so only the upper limit of 4 explains the result.
    QTest::newRow("fit: enlarged at most 4 times") << fit << QSize(50, 40) << qreal(4);
    QTest::newRow("100 %") << int(CropZoom::Mode::Actual) << QSize(4000, 3000) << qreal(1);
    QTest::newRow("200 %") << int(CropZoom::Mode::Double) << QSize(300, 200) << qreal(2);
    QTest::newRow("200 % of a huge picture stays at 100 %")
        << int(CropZoom::Mode::Double) << QSize(4000, 3000) << qreal(1);
}

// The scale of each zoom for an area of 800 x 500.
void tst_CropControls::zoomScale()
{
    QFETCH(int, mode);
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QCOMPARE(CropZoom::scaleFor(CropZoom::Mode(mode), size, QSize(800, 500)), scale);
}

void tst_CropControls::zoomMapping_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("by"); // widget pixels
    QTest::addColumn<QPoint>("moved"); // picture pixels

    QTest::newRow("100 %") << "100%" << QSize(600, 400) << QPoint(40, 20) << QPoint(40, 20);
    QTest::newRow("200 %") << "200%" << QSize(600, 400) << QPoint(40, 20) << QPoint(20, 10);
    // The fitted scale depends on the size the viewport really gets, so no fixed number can stand
    // here; (-1, -1) marks the row.
    QTest::newRow("fitted 4000 x 3000") << "适应" << QSize(4000, 3000) << QPoint(40, 20)
                                        << QPoint(-1, -1); // 40 / scale, worked out below
}

// A drag of the whole frame by some widget pixels moves the selection by as many picture
// pixels as they show.
void tst_CropControls::zoomMapping()
{
    QFETCH(QString, choice);
    QFETCH(QSize, size);
    QFETCH(QPoint, by);
    QFETCH(QPoint, moved);

    open(size);
    if (choice != QLatin1String("适应"))
        chooseEntry(list("comboBox_zoom"), choice);
    const qreal scale = dialog->findChild<pictureedit *>()->scale();
    // The marker cannot be mistaken for a real result, as the rows drag to the right and down.
    if (moved == QPoint(-1, -1))
        moved = QPoint(qRound(by.x() / scale), qRound(by.y() / scale));
    CutDialog *cut = frame();
    // The middle of the frame is away from the edge zones, so the drag moves the frame and does
    // not resize it.
    const QPoint grip(cut->width() / 2, cut->height() / 2);
    drag(cut, grip, grip + by);
    QCOMPARE(fields(), QRect(moved, QSize(100, 100)));
    // The frame is placed from the rounded picture pixels, so in a fitted picture it may lie
    // slightly off the pointer's exact distance.
    QCOMPARE(cut->geometry(), CropZoom::toWidget(QRect(moved, QSize(100, 100)), scale));
    pressOk();
    QCOMPARE(layer->rects, QList<QRect>({ QRect(moved, QSize(100, 100)) }));
}

// Widgets, focus and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(tst_CropControls)
#include "tst_cropcontrols.moc"
