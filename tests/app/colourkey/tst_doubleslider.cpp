/*
 * Checks a slider with two handles that pick the lower and upper end of an interval in 0..255. The
 * pure geometry functions are tested straight from tables of numbers, and the widget is driven
 * with synthetic mouse and key events, then judged by its two values, its log of signals or its
 * grabbed pixels. Widget tests that press the mouse first go through prepare(), since the handles
 * are hit-tested where the last painting put them. Signal tests attach recordSignals() only after
 * the starting interval is set, so the log holds just what the tested action emitted.
 */
#include "colourkey/doubleslider.h"
#include "colourkey/doubleslidergeometry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace DoubleSliderGeometry;

namespace {

// At this width an x coordinate and its value are the same number, so the tables below can use one
// for the other. Only handles near the ends are drawn off their value, because they are kept
// inside the widget.
constexpr int SliderWidth = 255; // one pixel per value

// Sends a press or a move at x on the groove's row, as the window system would.
void sendMouse(QWidget *w, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    // A move is not caused by a button, so Qt expects NoButton here; the buttons held during it
    // travel separately in the buttons argument.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Row 10 lies inside the handles, which cover rows 4 to 19, so x alone decides whether a
    // handle is hit.
    QMouseEvent event(type, QPointF(x, 10), w->mapToGlobal(QPoint(x, 10)), button, buttons,
                      Qt::NoModifier);
    // sendEvent() delivers before it returns, so the event may live on the stack and the caller
    // can check the slider at once.
    QApplication::sendEvent(w, &event);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Public so that a test can set it back to 0 after the first showing and count only what
    // follows.
    int paints = 0;
    // Must be installed on the watched widget with installEventFilter().
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the widget; true would swallow the paint and
        // leave the widget undrawn.
        return false;
    }
};

// Records every signal of a slider as text, in the order of emission.
void recordSignals(DoubleSlider *slider, QStringList *log)
{
    // The slider is also the context object, so the connections end with it. The log is held by
    // bare pointer and must outlive the last emission.
    QObject::connect(slider, &DoubleSlider::minValueChanged, slider,
                     [log](int v) { log->append(QString("min %1").arg(v)); });
    // The text forms "min v", "max v" and "range a b" are what the expected logs in the tables are
    // compared with, so a change here must be made there too.
    QObject::connect(slider, &DoubleSlider::maxValueChanged, slider,
                     [log](int v) { log->append(QString("max %1").arg(v)); });
    QObject::connect(slider, &DoubleSlider::signal_valueChanged, slider,
                     [log](int a, int b) { log->append(QString("range %1 %2").arg(a).arg(b)); });
}

// A slider of width 255 with the given interval, painted once so that its handles
// are where they are hit-tested.
void prepare(DoubleSlider &slider, int minValue, int maxValue)
{
    // Size and values have to be in place before the grab, which paints even a widget that was
    // never shown. The silent setters keep this preparation from emitting anything.
    slider.resize(SliderWidth, 24);
    slider.setMinValueNosignal(minValue);
    slider.setMaxValueNosignal(maxValue);
    slider.grab();
}

// Names the setters so that a data table can choose one per row; the tables store them as int,
// which needs no metatype registration.
enum Setter {
    SetMin,
    SetMax,
    SetMinNosignal,
    SetMaxNosignal,
    SetMinAndUpdate,
    SetMaxAndUpdate,
    SetMinNosignalAndUpdate,
    SetMaxNosignalAndUpdate,
    SetLabel
};

// Calls the one setter that the row names. setLabel takes text, so it gets the number written out.
void callSetter(DoubleSlider &slider, int setter, int value)
{
    switch (setter) {
    case SetMin:
        slider.setMinValue(value);
        break;
    case SetMax:
        slider.setMaxValue(value);
        break;
    case SetMinNosignal:
        slider.setMinValueNosignal(value);
        break;
    case SetMaxNosignal:
        slider.setMaxValueNosignal(value);
        break;
    case SetMinAndUpdate:
        slider.setMinValueAndUpdate(value);
        break;
    case SetMaxAndUpdate:
        slider.setMaxValueAndUpdate(value);
        break;
    case SetMinNosignalAndUpdate:
        slider.setMinValueNosignalAndUpdate(value);
        break;
    case SetMaxNosignalAndUpdate:
        slider.setMaxValueNosignalAndUpdate(value);
        break;
    case SetLabel:
        slider.setLabel(QString::number(value));
        break;
    }
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot with the suffix _data fills the
// table for the slot of the same name, which then runs once per row; painting and keysFollowFocus
// have no table and run once.
class TestDoubleSlider : public QObject {
    Q_OBJECT

private slots:
    void handlePositions_data();
    void handlePositions();
    void pressedHandle_data();
    void pressedHandle();
    void drag_data();
    void drag();
    void setters_data();
    void setters();
    void repaints_data();
    void repaints();
    void arrowKeys_data();
    void arrowKeys();
    void painting();
    void nearerHandle_data();
    void nearerHandle();
    void splitHandle_data();
    void splitHandle();
    void grooveClick_data();
    void grooveClick();
    void coincidingSplit_data();
    void coincidingSplit();
    void keysFollowFocus();
};

// The two handles have different limits: the lower stays within 4 and width - 8, the upper within
// 5 and width - 10.
void TestDoubleSlider::handlePositions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("lowerX");
    QTest::addColumn<int>("upperX");

    QTest::newRow("0") << 255 << 0 << 4 << 5;
    QTest::newRow("4") << 255 << 4 << 4 << 5;
    // 5 is the first value that the upper handle shows at its own place; the lower one already
    // does so at 4.
    QTest::newRow("5") << 255 << 5 << 5 << 5;
    QTest::newRow("6") << 255 << 6 << 6 << 6;
    // 250 is past both limits, so the lower handle stops at 255 - 8 = 247 and the upper at 255 -
    // 10 = 245.
    QTest::newRow("250") << 255 << 250 << 247 << 245;
    QTest::newRow("255") << 255 << 255 << 247 << 245;
    // 255 * 120 / 255 = 120, which is then held back to 120 - 8 = 112 and 120 - 10 = 110.
    QTest::newRow("255 of 120") << 120 << 255 << 112 << 110;
    QTest::newRow("truncated") << 100 << 128 << 50 << 50; // 128 * 100 / 255 = 50.2
    // A value below the range is drawn at the left limits, as 0 is.
    QTest::newRow("below range") << 255 << -20 << 4 << 5;
}

void TestDoubleSlider::handlePositions()
{
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(int, lowerX);
    QFETCH(int, upperX);

    QCOMPARE(lowerHandleX(value, 0, 255, width), lowerX);
    QCOMPARE(upperHandleX(value, 0, 255, width), upperX);
    // The rectangle starts at the handle's x, not centred on it, and has a fixed size: 10 columns
    // and rows 4 to 19.
    QCOMPARE(handleRect(lowerX), QRect(lowerX, 4, 10, 16));
}

// The handle rectangles stay at 50 and 55 in all rows, whatever the values say. The values matter
// only where both handles sit at the same end of the range.
void TestDoubleSlider::pressedHandle_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("handle");

    // Handles painted at 50..59 and 55..64 overlap in 55..59.
    QTest::newRow("lower") << QPoint(50, 4) << 10 << 20 << int(LowerHandle);
    // x 57 is inside both rectangles and the lower handle wins. Row 19 is the last one that still
    // hits.
    QTest::newRow("overlap") << QPoint(57, 19) << 10 << 20 << int(LowerHandle);
    QTest::newRow("upper") << QPoint(64, 10) << 10 << 20 << int(UpperHandle);
    // The upper handle's last column is 55 + 10 - 1 = 64, so 65 is the first miss.
    QTest::newRow("beside") << QPoint(65, 10) << 10 << 20 << int(NoHandle);
    QTest::newRow("below") << QPoint(52, 20) << 10 << 20 << int(NoHandle);
    // With both ends at 0 only the upper handle has room to move, so it is returned wherever the
    // press falls, even outside both rectangles.
    QTest::newRow("both at 0, anywhere") << QPoint(200, 30) << 0 << 0 << int(UpperHandle);
    QTest::newRow("both at 0, on lower") << QPoint(52, 10) << 0 << 0 << int(UpperHandle);
    // The mirror case: at 255 only the lower handle can still move.
    QTest::newRow("both at 255, anywhere") << QPoint(200, 30) << 255 << 255 << int(LowerHandle);
    QTest::newRow("both at 255, on upper") << QPoint(62, 10) << 255 << 255 << int(LowerHandle);
    // Away from the ends of the range the rectangles decide again: 62 is beyond the lower handle's
    // last column, 59, and inside the upper's 55..64.
    QTest::newRow("both at 100, on upper") << QPoint(62, 10) << 100 << 100 << int(UpperHandle);
}

void TestDoubleSlider::pressedHandle()
{
    QFETCH(QPoint, pos);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, handle);

    // The qualification is needed because this test method has the same name and would hide the
    // namespace's function.
    QCOMPARE(int(DoubleSliderGeometry::pressedHandle(pos, handleRect(50), handleRect(55), minValue,
                                                     maxValue, 0, 255)),
             handle);
}

// The value follows the pointer itself. A press at 52, two pixels into the handle at 50, and a
// move to 70 give 70, not 68.
void TestDoubleSlider::drag_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("moveX");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");

    const Qt::MouseButtons left = Qt::LeftButton;
    QTest::newRow("lower") << 50 << 100 << 52 << 70 << left << 70 << 100;
    // The handles cannot cross: the lower one stops at the upper's value, 100, and does not push
    // it along.
    QTest::newRow("lower past upper") << 50 << 100 << 52 << 200 << left << 100 << 100;
    QTest::newRow("upper") << 50 << 100 << 102 << 180 << left << 50 << 180;
    QTest::newRow("upper below lower") << 50 << 100 << 102 << 10 << left << 50 << 50;
    // Positions outside the widget are held to the range, so -40 gives 0 and, in the next row, 400
    // gives 255.
    QTest::newRow("lower left of widget") << 50 << 100 << 52 << -40 << left << 0 << 100;
    QTest::newRow("upper right of widget") << 50 << 100 << 102 << 400 << left << 50 << 255;
    // The press has chosen a handle, yet a move without the left button held must leave the
    // interval as it is.
    QTest::newRow("button not held") << 50 << 100 << 52 << 70 << Qt::MouseButtons() << 50 << 100;
    QTest::newRow("right button held")
        << 50 << 100 << 52 << 70 << Qt::MouseButtons(Qt::RightButton) << 50 << 100;
    // Handles stuck together at one end: the one that can move follows.
    QTest::newRow("both at 0") << 0 << 0 << 8 << 90 << left << 0 << 90;
    // The handles are drawn at 247 and 245, so 250 lies on both. The lower one follows, as the
    // upper has no room to the right.
    QTest::newRow("both at 255") << 255 << 255 << 250 << 90 << left << 90 << 255;
}

// One press and one move, without a release, since the values change during the move.
void TestDoubleSlider::drag()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, pressX);
    QFETCH(int, moveX);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);

    DoubleSlider slider(nullptr, Qt::red);
    prepare(slider, minValue, maxValue);
    QStringList log;
    recordSignals(&slider, &log);

    sendMouse(&slider, QEvent::MouseButtonPress, pressX, Qt::LeftButton);
    sendMouse(&slider, QEvent::MouseMove, moveX, buttons);

    QCOMPARE(slider.minValue(), expectedMin);
    QCOMPARE(slider.maxValue(), expectedMax);
    // The expected log is derived from the values: the end that changed reports first, then the
    // whole range. If nothing changed, no signal may come, and the press on a handle must add none
    // either.
    QStringList expectedLog;
    if (expectedMin != minValue)
        expectedLog << QString("min %1").arg(expectedMin);
    if (expectedMax != maxValue)
        expectedLog << QString("max %1").arg(expectedMax);
    if (!expectedLog.isEmpty())
        expectedLog << QString("range %1 %2").arg(expectedMin).arg(expectedMax);
    QCOMPARE(log, expectedLog);
}

// The signalling setters are silent when given the value already held, and otherwise emit the
// single end first, then the range.
void TestDoubleSlider::setters_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");
    QTest::addColumn<QStringList>("expectedLog");

    // The slider starts at 10..200.
    QTest::newRow("min equal") << int(SetMin) << 10 << 10 << 200 << QStringList();
    QTest::newRow("min changed") << int(SetMin) << 30 << 30 << 200
                                 << QStringList { "min 30", "range 30 200" };
    QTest::newRow("max equal") << int(SetMax) << 200 << 10 << 200 << QStringList();
    QTest::newRow("max changed") << int(SetMax) << 99 << 10 << 99
                                 << QStringList { "max 99", "range 10 99" };
    QTest::newRow("min and update")
        << int(SetMinAndUpdate) << 0 << 0 << 200 << QStringList { "min 0", "range 0 200" };
    QTest::newRow("max and update")
        << int(SetMaxAndUpdate) << 255 << 10 << 255 << QStringList { "max 255", "range 10 255" };
    QTest::newRow("min silent") << int(SetMinNosignal) << 7 << 7 << 200 << QStringList();
    // The silent setter does not compare the two ends: 7 is stored as the maximum although the
    // minimum is 10, so callers must keep the order themselves.
    QTest::newRow("max silent") << int(SetMaxNosignal) << 7 << 10 << 7 << QStringList();
    QTest::newRow("min silent and update")
        << int(SetMinNosignalAndUpdate) << 40 << 40 << 200 << QStringList();
    QTest::newRow("max silent and update")
        << int(SetMaxNosignalAndUpdate) << 40 << 10 << 40 << QStringList();
}

// The slider is neither shown nor painted here, as the setters need no handle positions.
void TestDoubleSlider::setters()
{
    QFETCH(int, setter);
    QFETCH(int, value);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);
    QFETCH(QStringList, expectedLog);

    DoubleSlider slider(nullptr, Qt::green);
    slider.setMinValueNosignal(10);
    slider.setMaxValueNosignal(200);
    QStringList log;
    recordSignals(&slider, &log);

    callSetter(slider, setter, value);

    QCOMPARE(slider.minValue(), expectedMin);
    QCOMPARE(slider.maxValue(), expectedMax);
    QCOMPARE(log, expectedLog);
}

// Only the setters with AndUpdate in their name, and setLabel, bring about a repaint. After the
// others a caller has to ask for one itself to see the new value.
void TestDoubleSlider::repaints_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<bool>("repaints");

    QTest::newRow("setMinValue") << int(SetMin) << false;
    QTest::newRow("setMaxValue") << int(SetMax) << false;
    QTest::newRow("setMinValueNosignal") << int(SetMinNosignal) << false;
    QTest::newRow("setMaxValueNosignal") << int(SetMaxNosignal) << false;
    QTest::newRow("setMinValueAndUpdate") << int(SetMinAndUpdate) << true;
    QTest::newRow("setMaxValueAndUpdate") << int(SetMaxAndUpdate) << true;
    QTest::newRow("setMinValueNosignalAndUpdate") << int(SetMinNosignalAndUpdate) << true;
    QTest::newRow("setMaxValueNosignalAndUpdate") << int(SetMaxNosignalAndUpdate) << true;
    QTest::newRow("setLabel") << int(SetLabel) << true;
}

void TestDoubleSlider::repaints()
{
    QFETCH(int, setter);
    QFETCH(bool, repaints);

    DoubleSlider slider(nullptr, Qt::blue);
    slider.resize(SliderWidth, 24);
    PaintCounter counter;
    // Installed before show() so that the first painting is counted too, which the wait below
    // relies on.
    slider.installEventFilter(&counter);
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QTRY_VERIFY(counter.paints > 0);
    // Handles events left over from showing the window, so that a late paint is not taken for the
    // setter's work once the counter is reset.
    QCoreApplication::processEvents();
    counter.paints = 0;

    callSetter(slider, setter, 77);
    // A repaint asked for with update() is only queued and arrives when events are processed. The
    // second round takes up what the first one queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // Only whether a paint came is compared, as the platform may split or merge paints.
    QCOMPARE(counter.paints > 0, repaints);
}

// An arrow key moves the handle chosen by the last press by 1: Right and Up add, Left and Down
// subtract. Without a press no handle is chosen and the key changes nothing.
void TestDoubleSlider::arrowKeys_data()
{
    QTest::addColumn<int>("pressX"); // -1: no press
    QTest::addColumn<bool>("leave");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");

    // The slider starts at 50..100; the lower handle spans 50..59, the upper 100..109.
    QTest::newRow("no press") << -1 << false << int(Qt::Key_Right) << 50 << 100;
    QTest::newRow("lower right") << 52 << false << int(Qt::Key_Right) << 51 << 100;
    QTest::newRow("lower up") << 52 << false << int(Qt::Key_Up) << 51 << 100;
    QTest::newRow("lower left") << 52 << false << int(Qt::Key_Left) << 49 << 100;
    QTest::newRow("lower down") << 52 << false << int(Qt::Key_Down) << 49 << 100;
    QTest::newRow("upper right") << 102 << false << int(Qt::Key_Right) << 50 << 101;
    QTest::newRow("upper down") << 102 << false << int(Qt::Key_Down) << 50 << 99;
    QTest::newRow("other key") << 52 << false << int(Qt::Key_PageUp) << 50 << 100;
    // A press on the groove brings the nearer handle there, and the keys move it on.
    QTest::newRow("press on the groove") << 150 << false << int(Qt::Key_Right) << 50 << 151;
    // The keys follow the handle chosen, not the pointer.
    QTest::newRow("after the pointer left") << 52 << true << int(Qt::Key_Right) << 51 << 100;
}

void TestDoubleSlider::arrowKeys()
{
    QFETCH(int, pressX);
    QFETCH(bool, leave);
    QFETCH(int, key);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);

    DoubleSlider slider(nullptr, Qt::red);
    prepare(slider, 50, 100);
    if (pressX >= 0)
        sendMouse(&slider, QEvent::MouseButtonPress, pressX, Qt::LeftButton);
    if (leave) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&slider, &event);
    }
    // The key is sent straight to the slider, with no window shown; keysFollowFocus covers the way
    // through real keyboard focus.
    QTest::keyClick(&slider, Qt::Key(key));

    QCOMPARE(slider.minValue(), expectedMin);
    QCOMPARE(slider.maxValue(), expectedMax);
}

void TestDoubleSlider::painting()
{
    const QColor colour(0, 0, 255);
    DoubleSlider slider(nullptr, colour);
    // The full range puts the handles at both ends, so the groove between them is all in the
    // slider's colour.
    prepare(slider, 0, 255);
    // Pixels are read at widget coordinates, which match the grabbed image only at a device pixel
    // ratio of 1.
    QImage idle = slider.grab().toImage();

    // Handle centres at 4 + 5 and W - 10 + 5, the groove's rows 9 to 12.
    QCOMPARE(idle.pixelColor(9, 11), QColor(Qt::darkGray));
    QCOMPARE(idle.pixelColor(SliderWidth - 5, 11), QColor(Qt::darkGray));
    // Row 10 is inside the groove, while rows 7 and 14, checked next, are outside its rows 9 to 12
    // and must not have the colour.
    QCOMPARE(idle.pixelColor(128, 10), colour);
    QVERIFY(idle.pixelColor(128, 7) != colour);
    QVERIFY(idle.pixelColor(128, 14) != colour);

    // A narrower interval shows the plain groove outside it; a press colours its handle.
    slider.setMinValueNosignal(100);
    // x 250 hits the upper handle, drawn at 245..254. No release follows, so it is still the
    // active one when the next image is taken.
    sendMouse(&slider, QEvent::MouseButtonPress, SliderWidth - 5, Qt::LeftButton);
    QImage active = slider.grab().toImage();
    QCOMPARE(active.pixelColor(50, 10), QColor(Qt::gray));
    // 105 is the centre of the lower handle, now at 100. It was not pressed, so it keeps its idle
    // grey.
    QCOMPARE(active.pixelColor(105, 11), QColor(Qt::darkGray));
    QCOMPARE(active.pixelColor(SliderWidth - 5, 11), colour);
}

// Distances are compared in values, not pixels, and equal distances go to the lower handle.
void TestDoubleSlider::nearerHandle_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("handle");

    QTest::newRow("below both") << 10 << 50 << 100 << int(LowerHandle);
    QTest::newRow("on the lower") << 50 << 50 << 100 << int(LowerHandle);
    QTest::newRow("nearer the lower") << 74 << 50 << 100 << int(LowerHandle);
    // 75 is 25 away from both 50 and 100, so this row fixes the tie; 74 and 76 around it show the
    // change of side.
    QTest::newRow("half way") << 75 << 50 << 100 << int(LowerHandle);
    QTest::newRow("nearer the upper") << 76 << 50 << 100 << int(UpperHandle);
    QTest::newRow("on the upper") << 100 << 50 << 100 << int(UpperHandle);
    QTest::newRow("above both") << 200 << 50 << 100 << int(UpperHandle);
    // With both handles on one value the distances are always equal, so the side of the press
    // decides instead of the tie rule.
    QTest::newRow("coinciding, left") << 99 << 100 << 100 << int(LowerHandle);
    QTest::newRow("coinciding, right") << 101 << 100 << 100 << int(UpperHandle);
    // Pressed exactly on the shared value there is no side to go by; the choice is left to
    // splitHandle() once the drag has a direction.
    QTest::newRow("coinciding, on them") << 100 << 100 << 100 << int(NoHandle);
    // 2^31 below, 2^31 - 1 above: computed without overflow.
    QTest::newRow("extreme ends") << 0 << -2147483647 - 1 << 2147483647 << int(UpperHandle);
}

void TestDoubleSlider::nearerHandle()
{
    QFETCH(int, value);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, handle);
    QCOMPARE(int(DoubleSliderGeometry::nearerHandle(value, minValue, maxValue)), handle);
}

// Compares the value at the press with the present one, to choose between handles that lie on each
// other.
void TestDoubleSlider::splitHandle_data()
{
    QTest::addColumn<int>("pressValue");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("handle");

    QTest::newRow("right") << 100 << 101 << int(UpperHandle);
    QTest::newRow("left") << 100 << 99 << int(LowerHandle);
    // No movement yet means no choice, so a caller has to ask again at the next move.
    QTest::newRow("still on the value") << 100 << 100 << int(NoHandle);
}

void TestDoubleSlider::splitHandle()
{
    QFETCH(int, pressValue);
    QFETCH(int, value);
    QFETCH(int, handle);
    QCOMPARE(int(DoubleSliderGeometry::splitHandle(pressValue, value)), handle);
}

// The press alone already changes a value and emits. Pressed positions must miss both handles,
// which are 10 pixels wide, or the press would only pick one up.
void TestDoubleSlider::grooveClick_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("moveX"); // -1: no drag after the press
    QTest::addColumn<QStringList>("expectedLog");

    QTest::newRow("right of both")
        << 50 << 100 << 150 << -1 << QStringList { "max 150", "range 50 150" };
    QTest::newRow("left of both") << 50 << 100 << 20 << -1
                                  << QStringList { "min 20", "range 20 100" };
    // 62 is just past the lower handle's 50..59, and 12 from 50 against 38 from 100.
    QTest::newRow("between, nearer the lower")
        << 50 << 100 << 62 << -1 << QStringList { "min 62", "range 62 100" };
    QTest::newRow("between, nearer the upper")
        << 50 << 100 << 90 << -1 << QStringList { "max 90", "range 50 90" };
    // The handle brought there follows the drag that goes on from the press.
    QTest::newRow("then dragged") << 50 << 100 << 150 << 200
                                  << QStringList { "max 150", "range 50 150", "max 200",
                                                   "range 50 200" };
    // The press chooses the upper handle for the whole drag, so it stops at the lower's value, 50,
    // and the lower one does not take over at 20.
    QTest::newRow("then dragged below the lower")
        << 50 << 100 << 150 << 20
        << QStringList { "max 150", "range 50 150", "max 50", "range 50 50" };
    // From 0 the upper handle goes to the press; in the next row, from 255, the lower one does.
    QTest::newRow("both at 0") << 0 << 0 << 200 << -1 << QStringList { "max 200", "range 0 200" };
    QTest::newRow("both at 255") << 255 << 255 << 20 << -1
                                 << QStringList { "min 20", "range 20 255" };
}

// A press on the groove, away from the handles, moves the nearer handle there.
void TestDoubleSlider::grooveClick()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, pressX);
    QFETCH(int, moveX);
    QFETCH(QStringList, expectedLog);

    DoubleSlider slider(nullptr, Qt::red);
    prepare(slider, minValue, maxValue);
    QStringList log;
    recordSignals(&slider, &log);
    sendMouse(&slider, QEvent::MouseButtonPress, pressX, Qt::LeftButton);
    // A negative moveX stands for no move, so such a row checks the press by itself.
    if (moveX >= 0)
        sendMouse(&slider, QEvent::MouseMove, moveX, Qt::LeftButton);
    QCOMPARE(log, expectedLog);
}

// The table holds whole lists of moves because the outcome depends on the path, not just on the
// last position.
void TestDoubleSlider::coincidingSplit_data()
{
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");

    // Both handles at 100, drawn over each other at 100..109; pressed at 100.
    QTest::newRow("dragged right") << QList<int> { 130 } << 100 << 130;
    QTest::newRow("dragged left") << QList<int> { 70 } << 70 << 100;
    // The first move stays on 100 and must not settle the choice; the second, to 130, then pulls
    // out the upper handle.
    QTest::newRow("on the value first") << QList<int> { 100, 130 } << 100 << 130;
    // The choice is made once per drag. 130 takes the upper handle, and going back to 60 brings it
    // only to the lower's 100; the lower is not pulled out to 60.
    QTest::newRow("right, then back past the lower") << QList<int> { 130, 60 } << 100 << 100;
}

// After a pick both handles sit on one value: the drag's direction pulls out one of them.
void TestDoubleSlider::coincidingSplit()
{
    QFETCH(QList<int>, moves);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);

    DoubleSlider slider(nullptr, Qt::red);
    prepare(slider, 100, 100);
    // x 100 stands for the value 100 that both handles share, so this press gives no direction and
    // leaves the choice to the moves.
    sendMouse(&slider, QEvent::MouseButtonPress, 100, Qt::LeftButton);
    for (int x : moves)
        sendMouse(&slider, QEvent::MouseMove, x, Qt::LeftButton);
    QCOMPARE(slider.minValue(), expectedMin);
    QCOMPARE(slider.maxValue(), expectedMax);
}

// Tab reaches each handle in turn, the arrow keys move the one with the focus frame, wherever
// the pointer is.
void TestDoubleSlider::keysFollowFocus()
{
    QWidget panel;
    // Gives the focus a place to start from, so that the first Tab enters the slider from outside.
    // Tab order follows the order of creation here: before, first, second.
    auto *before = new QLineEdit(&panel);
    auto *first = new DoubleSlider(&panel, Qt::red);
    auto *second = new DoubleSlider(&panel, Qt::green);
    before->setGeometry(0, 0, 100, 22);
    first->setGeometry(0, 30, SliderWidth, 24);
    second->setGeometry(0, 60, SliderWidth, 24);
    for (DoubleSlider *slider : { first, second }) {
        slider->setMinValueNosignal(50);
        slider->setMaxValueNosignal(100);
    }
    panel.show();
    // Keyboard focus exists only in an active window; without the wait focusWidget() could be null
    // when the first key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    before->setFocus();
    // Looks up the focus widget at each key, because a Tab may have moved the focus to another
    // slider.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    // The frame's colour on the frame's left column, beside the handle's middle row.
    const auto framed = [](DoubleSlider *slider, int handleX) {
        // The frame is one pixel outside the handle, hence handleX - 1. The caller must pass the
        // handle's present position, which changes as the keys move it.
        return slider->grab().toImage().pixelColor(handleX - 1, 11) == QColor(240, 240, 240);
    };

    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(framed(first, 50));
    QVERIFY(!framed(first, 100));
    // The pointer leaving does not take the keys away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(first, &leave);
    press(Qt::Key_Right);
    QCOMPARE(first->minValue(), 51);

    // This Tab stays in the same widget and passes the frame from the lower to the upper handle;
    // only the next one leaves for the second slider.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(framed(first, 100));
    QVERIFY(!framed(first, 51));
    press(Qt::Key_Right);
    QCOMPARE(first->maxValue(), 101);
    QCOMPARE(first->minValue(), 51);

    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
    QVERIFY(!framed(first, 101));
    press(Qt::Key_Left);
    QCOMPARE(second->minValue(), 49);

    // Going backwards enters the first slider at its upper handle, so Left takes the maximum from
    // 101 to 100.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), first);
    press(Qt::Key_Left);
    QCOMPARE(first->maxValue(), 100);
    // One more step back reaches the lower handle of the same slider, and Left takes it from 51 to
    // 50.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Left);
    QCOMPARE(first->minValue(), 50);
    // Still 49 from its own key press: the keys sent to the first slider did not reach the second.
    QCOMPARE(second->minValue(), 49);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestDoubleSlider)
#include "tst_doubleslider.moc"
