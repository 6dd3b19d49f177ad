// The crop dialog: its fields against the frame, OK, Cancel and reuse, as a layer uses it.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include "cropfixtures.h"

#include "crop/cutdialog.h"
#include "crop/osdimagecutdll.h"
#include "resources/resources.h"
#include "spinboxex.h"
#include "toolbuttonex.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <memory>

using CropFixtures::drag;

namespace {

const QColor kRefusedColour(255, 0, 0);
const QColor kAcceptedColour(210, 210, 210);

// Stands in for the layer item: receives the result through a signature connection.
class CropReceiver : public QObject {
    Q_OBJECT

public:
    QList<QPair<QImage, QRect>> results;

public slots:
    void slot_applyCutImage(QImage image, QRect rect) { results.append({ image, rect }); }
};

} // namespace

class tst_OSDImageCutDLL : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAndResources();
    void fieldEntry_data();
    void fieldEntry();
    void widthFieldCapped();
    void typedErrorClears();
    void typedDigitByDigit_data();
    void typedDigitByDigit();
    void keys_data();
    void keys();
    void okRefusedWhileRefused_data();
    void okRefusedWhileRefused();
    void frameDrag_data();
    void frameDrag();
    void cancelThenReopenStartsAfresh();

private:
    void open(const QSize &size);
    SpinBoxEx *field(const QString &name) const;
    CutDialog *frame() const { return dialog->findChild<CutDialog *>(); }
    void pressOk();
    void checkCrop(const QRect &selection);
    void checkOkRefused();
    QLabel *hint() const
    {
        return dialog->findChild<QLabel *>(QStringLiteral("label_minimumHint"));
    }

    std::unique_ptr<OSDImageCutDLL> dialog;
    std::unique_ptr<CropReceiver> layer;
    QImage picture;
};

void tst_OSDImageCutDLL::initTestCase()
{
    initLayerdeskResources();
}

void tst_OSDImageCutDLL::init()
{
    dialog.reset(new OSDImageCutDLL(nullptr));
    // Gestures below are in picture pixels: the picture is shown at 100 %, as a user picks.
    auto *zoom = dialog->findChild<QComboBox *>(QStringLiteral("comboBox_zoom"));
    QVERIFY(zoom);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
    QMetaObject::invokeMethod(zoom, "activated", Q_ARG(int, zoom->currentIndex()));
    layer.reset(new CropReceiver);
    QVERIFY(connect(dialog.get(), SIGNAL(applyCutImage(QImage, QRect)), layer.get(),
                    SLOT(slot_applyCutImage(QImage, QRect))));
}

void tst_OSDImageCutDLL::cleanup()
{
    dialog.reset();
    layer.reset();
}

// Opens the dialog on a fresh picture the way a layer item does.
void tst_OSDImageCutDLL::open(const QSize &size)
{
    picture = CropFixtures::positionPicture(size);
    dialog->setSourcePixmap(picture.size(), QPixmap::fromImage(picture));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
}

SpinBoxEx *tst_OSDImageCutDLL::field(const QString &name) const
{
    return dialog->findChild<SpinBoxEx *>(QStringLiteral("spinBox_contrast_") + name);
}

void tst_OSDImageCutDLL::pressOk()
{
    auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("pushButton_ok"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// OK has cropped exactly selection out of the picture and closed the window.
void tst_OSDImageCutDLL::checkCrop(const QRect &selection)
{
    QVERIFY(!dialog->isVisible());
    QCOMPARE(layer->results.size(), 1);
    QCOMPARE(layer->results.at(0).second, selection);
    const QImage result = layer->results.at(0).first.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(result.size(), selection.size());
    QCOMPARE(result, picture.copy(selection));
}

// OK was pressed with a field refused: nothing cropped, the window open, the hint says why.
void tst_OSDImageCutDLL::checkOkRefused()
{
    QVERIFY(dialog->isVisible());
    QVERIFY(layer->results.isEmpty());
    QVERIFY(hint()->isVisible());
    QVERIFY2(hint()->text().contains(QStringLiteral("红框")), qPrintable(hint()->text()));
}

// Pastes a value into a field in one go and leaves the field with Tab, which confirms it.
static void enter(SpinBoxEx *spin, int value)
{
    // The window is active again once a list's popup has closed.
    spin->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(spin->window()));
    QTest::mouseClick(spin, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), spin);
    QGuiApplication::clipboard()->setText(QString::number(value));
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Tab);
}

// A key as the user presses it: to the widget that has the keyboard focus.
static void press(Qt::Key key)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, key);
}

void tst_OSDImageCutDLL::windowAndResources()
{
    open(QSize(300, 200));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("选择OSD显示区域"));
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog->windowIcon().isNull());
    auto *ok = dialog->findChild<ToolButtonEx *>(QStringLiteral("pushButton_ok"));
    auto *cancel = dialog->findChild<ToolButtonEx *>(QStringLiteral("pushButton_cancel"));
    QVERIFY(ok && cancel);
    QCOMPARE(int(ok->buttonType()), 5);
    QCOMPARE(int(cancel->buttonType()), 6);
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    for (const char *name : { "topnormal", "tophover", "bottomnormal", "bottomhover", "leftnormal",
                              "lefthover", "rightnormal", "righthover" }) {
        const QString path = QStringLiteral(":/Resource/Images/ScrollBar/operArea/%1.png")
                                 .arg(QLatin1String(name));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    QVERIFY(!QImage(QStringLiteral(":/Resource/Images/icon/ICON_16.png")).isNull());
}

void tst_OSDImageCutDLL::fieldEntry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QRect>("selection");

    const QSize small(50, 40);
    const QSize wide(300, 200);
    const QRect first(0, 0, 100, 100);
    QTest::newRow("small untouched") << small << QString() << 0 << false << QRect(0, 0, 50, 40);
    QTest::newRow("small width 49") << small << "W" << 49 << true << QRect(0, 0, 50, 40);
    QTest::newRow("small height 39") << small << "H" << 39 << true << QRect(0, 0, 50, 40);
    QTest::newRow("untouched") << wide << QString() << 0 << false << first;
    QTest::newRow("width 250") << wide << "W" << 250 << false << QRect(0, 0, 250, 100);
    QTest::newRow("height 64") << wide << "H" << 64 << false << QRect(0, 0, 100, 64);
    QTest::newRow("height 63") << wide << "H" << 63 << true << first;
    QTest::newRow("x 250 with width 100") << wide << "X" << 250 << true << first;
    QTest::newRow("y 120 with height 100") << wide << "Y" << 120 << true << first;
    QTest::newRow("x 30 moves the left edge only")
        << wide << "X" << 30 << false << QRect(QPoint(30, 0), QPoint(99, 99));
    // A start beyond the opposite edge would invert the selection and crop nothing.
    QTest::newRow("x 150 past the right edge") << wide << "X" << 150 << true << first;
    QTest::newRow("y 150 past the bottom edge") << QSize(300, 300) << "Y" << 150 << true << first;
}

void tst_OSDImageCutDLL::fieldEntry()
{
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(bool, refused);
    QFETCH(QRect, selection);

    open(size);
    const QRect initial(0, 0, qMin(size.width(), 100), qMin(size.height(), 100));
    QCOMPARE(field("X")->value(), 0);
    QCOMPARE(field("Y")->value(), 0);
    QCOMPARE(field("W")->value(), initial.width());
    QCOMPARE(field("H")->value(), initial.height());
    QCOMPARE(frame()->geometry(), initial);

    if (!name.isEmpty()) {
        SpinBoxEx *spin = field(name);
        enter(spin, value);
        QCOMPARE(spin->value(), value);
        QCOMPARE(spin->borderErrorMsg(), refused);
        QCOMPARE(spin->fontColor(), refused ? kRefusedColour : kAcceptedColour);
        QCOMPARE(frame()->geometry(), selection);
    }
    pressOk();
    if (refused)
        checkOkRefused();
    else
        checkCrop(selection);
}

void tst_OSDImageCutDLL::widthFieldCapped()
{
    open(QSize(300, 200));
    SpinBoxEx *width = field("W");
    QCOMPARE(width->maximum(), 300);
    QCOMPARE(field("H")->maximum(), 200);
    // A number beyond the maximum stands while typed and becomes the maximum when confirmed.
    enter(width, 301);
    QCOMPARE(width->value(), 300);
    QVERIFY(!width->borderErrorMsg());
    QCOMPARE(frame()->geometry(), QRect(0, 0, 300, 100));
}

// Typed key by key and confirmed: 63 is refused with the error border, 64 clears it.
void tst_OSDImageCutDLL::typedErrorClears()
{
    open(QSize(300, 200));
    SpinBoxEx *width = field("W");
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, QStringLiteral("63"));
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(width->value(), 63);
    QVERIFY(width->borderErrorMsg());
    QCOMPARE(width->fontColor(), kRefusedColour);
    QCOMPARE(frame()->geometry(), QRect(0, 0, 100, 100));
    // The minimum is said in the field's tooltip and beside the fields while the border shows.
    QVERIFY2(width->toolTip().contains(QStringLiteral("64")), qPrintable(width->toolTip()));
    auto *hint = dialog->findChild<QLabel *>(QStringLiteral("label_minimumHint"));
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QVERIFY2(hint->text().contains(QStringLiteral("64")), qPrintable(hint->text()));

    QTest::keyClick(width, Qt::Key_End);
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClick(width, Qt::Key_4);
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(width->value(), 64);
    QVERIFY(!width->borderErrorMsg());
    QCOMPARE(width->fontColor(), kAcceptedColour);
    QVERIFY(!hint->isVisible());
    QCOMPARE(frame()->geometry(), QRect(0, 0, 64, 100));
    pressOk();
    checkCrop(QRect(0, 0, 64, 100));
}

void tst_OSDImageCutDLL::typedDigitByDigit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("confirm"); // the key that completes the value
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("selection");

    const QSize wide(800, 400);
    const int enter = Qt::Key_Return;
    QTest::newRow("width 500") << wide << "W"
                               << "500" << enter << 500 << QRect(0, 0, 500, 100);
    QTest::newRow("height 300, keypad Enter")
        << wide << "H"
        << "300" << int(Qt::Key_Enter) << 300 << QRect(0, 0, 100, 300);
    QTest::newRow("width 250, focus out")
        << wide << "W"
        << "250" << int(Qt::Key_Tab) << 250 << QRect(0, 0, 250, 100);
    QTest::newRow("x 30") << wide << "X"
                          << "30" << enter << 30 << QRect(QPoint(30, 0), QPoint(99, 99));
    // Beyond the picture for a moment while typed; confirmed, the nearest end.
    QTest::newRow("width 500 of 300") << QSize(300, 200) << "W"
                                      << "500" << enter << 300 << QRect(0, 0, 300, 100);
}

// Digits typed one by one stand as typed and are judged only when the value is complete.
void tst_OSDImageCutDLL::typedDigitByDigit()
{
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, confirm);
    QFETCH(int, value);
    QFETCH(QRect, selection);

    open(size);
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    SpinBoxEx *spin = field(name);
    QTest::mouseClick(spin, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), spin);
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QString shown;
    for (const QChar digit : typed) {
        QTest::keyClicks(spin, QString(digit));
        shown += digit;
        QCOMPARE(spin->text(), shown);
        QVERIFY(!spin->borderErrorMsg());
        QVERIFY(!hint()->isVisible());
        QCOMPARE(frame()->geometry(), QRect(0, 0, qMin(size.width(), 100), 100));
    }
    QTest::keyClick(spin, Qt::Key(confirm));
    QCOMPARE(spin->value(), value);
    QVERIFY(!spin->borderErrorMsg());
    QCOMPARE(frame()->geometry(), selection);
    // Confirming the typed value leaves the window open for a look at the frame.
    QVERIFY(dialog->isVisible());
    pressOk();
    checkCrop(selection);
}

void tst_OSDImageCutDLL::keys_data()
{
    QTest::addColumn<QString>("focus"); // a field, or empty for the picture
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QRect>("crop"); // null: closed without a crop

    const QRect first(0, 0, 100, 100);
    QTest::newRow("Esc on the picture")
        << QString() << QString() << QList<int> { Qt::Key_Escape } << QRect();
    QTest::newRow("Return on the picture")
        << QString() << QString() << QList<int> { Qt::Key_Return } << first;
    QTest::newRow("keypad Enter on the picture")
        << QString() << QString() << QList<int> { Qt::Key_Enter } << first;
    QTest::newRow("Esc in a field") << "X" << QString() << QList<int> { Qt::Key_Escape } << QRect();
    QTest::newRow("Return in an untouched field")
        << "W" << QString() << QList<int> { Qt::Key_Return } << first;
    // The first Return confirms the typed value, the second the crop.
    QTest::newRow("typed width, Return twice")
        << "W"
        << "150" << QList<int> { Qt::Key_Return, Qt::Key_Return } << QRect(0, 0, 150, 100);
    QTest::newRow("typed width, Esc")
        << "W"
        << "150" << QList<int> { Qt::Key_Return, Qt::Key_Escape } << QRect();
}

// Esc cancels and Return or Enter confirms, wherever the focus is in the window.
void tst_OSDImageCutDLL::keys()
{
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QRect, crop);

    open(QSize(300, 200));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    if (!focus.isEmpty()) {
        QTest::mouseClick(field(focus), Qt::LeftButton);
        QTest::keyClick(field(focus), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field(focus), typed);
    }
    QVERIFY(QApplication::focusWidget());
    for (int i = 0; i < keys.size(); ++i) {
        QVERIFY2(dialog->isVisible(), "closed before its last key");
        press(Qt::Key(keys.at(i)));
    }
    if (crop.isNull()) {
        QVERIFY(!dialog->isVisible());
        QVERIFY(layer->results.isEmpty());
    } else {
        checkCrop(crop);
    }
}

void tst_OSDImageCutDLL::okRefusedWhileRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("byKey");

    QTest::newRow("width 30 confirmed, OK clicked") << "W"
                                                    << "30" << true << false;
    QTest::newRow("width 30 confirmed, Return") << "W"
                                                << "30" << true << true;
    // Still being typed when OK is clicked (the button takes no focus): judged first.
    QTest::newRow("width 30 typed, OK clicked") << "W"
                                                << "30" << false << false;
    QTest::newRow("x 250 typed, OK clicked") << "X"
                                             << "250" << false << false;
}

// OK with a refused (red) field crops nothing and says why; once mended, OK crops.
void tst_OSDImageCutDLL::okRefusedWhileRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(bool, byKey);

    open(QSize(300, 200));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    SpinBoxEx *spin = field(name);
    QTest::mouseClick(spin, Qt::LeftButton);
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, typed);
    if (confirmed) {
        QTest::keyClick(spin, Qt::Key_Return);
        QVERIFY(spin->borderErrorMsg());
    }
    if (byKey)
        press(Qt::Key_Return);
    else
        pressOk();
    QVERIFY(spin->borderErrorMsg());
    checkOkRefused();

    enter(spin, name == QLatin1String("W") ? 120 : 10);
    QVERIFY(!spin->borderErrorMsg());
    QVERIFY(!hint()->isVisible());
    pressOk();
    checkCrop(name == QLatin1String("W") ? QRect(0, 0, 120, 100)
                                         : QRect(QPoint(10, 0), QPoint(99, 99)));
}

void tst_OSDImageCutDLL::frameDrag_data()
{
    QTest::addColumn<QPoint>("from1");
    QTest::addColumn<QPoint>("to1");
    QTest::addColumn<QPoint>("from2");
    QTest::addColumn<QPoint>("to2");
    QTest::addColumn<QRect>("frameAfter");
    QTest::addColumn<QRect>("selection");

    // A 300 x 200 picture; the frame starts at (0, 0), 100 x 100; a null second gesture is
    // left out. Points are in the frame's coordinates at the start of each gesture.
    const QPoint none;
    QTest::newRow("move") << QPoint(50, 50) << QPoint(80, 70) << none << none
                          << QRect(30, 20, 100, 100) << QRect(30, 20, 100, 100);
    QTest::newRow("jump past the old right edge")
        << QPoint(50, 50) << QPoint(200, 60) << none << none << QRect(150, 10, 100, 100)
        << QRect(150, 10, 100, 100);
    QTest::newRow("right edge wider") << QPoint(99, 50) << QPoint(149, 50) << none << none
                                      << QRect(0, 0, 150, 100) << QRect(0, 0, 150, 100);
    QTest::newRow("bottom edge too low") << QPoint(50, 99) << QPoint(50, 49) << none << none
                                         << QRect(0, 0, 100, 50) << QRect(0, 0, 100, 100);
    // A frame narrower than the fields accept, moved past its old right edge: the fields
    // cannot take it, and the frame returns to the last accepted selection.
    QTest::newRow("narrow frame jumps")
        << QPoint(99, 50) << QPoint(49, 50) << QPoint(25, 50) << QPoint(175, 50)
        << QRect(0, 0, 100, 100) << QRect(0, 0, 100, 100);
}

void tst_OSDImageCutDLL::frameDrag()
{
    QFETCH(QPoint, from1);
    QFETCH(QPoint, to1);
    QFETCH(QPoint, from2);
    QFETCH(QPoint, to2);
    QFETCH(QRect, frameAfter);
    QFETCH(QRect, selection);

    open(QSize(300, 200));
    drag(frame(), from1, to1);
    if (!from2.isNull())
        drag(frame(), from2, to2);
    QCOMPARE(frame()->geometry(), frameAfter);
    QCOMPARE(field("X")->value(), frameAfter.x());
    QCOMPARE(field("Y")->value(), frameAfter.y());
    QCOMPARE(field("W")->value(), frameAfter.width());
    QCOMPARE(field("H")->value(), frameAfter.height());
    QCOMPARE(field("W")->borderErrorMsg(), frameAfter.width() < 64);
    QCOMPARE(field("H")->borderErrorMsg(), frameAfter.height() < 64);
    pressOk();
    if (frameAfter.width() < 64 || frameAfter.height() < 64)
        checkOkRefused();
    else
        checkCrop(selection);
}

void tst_OSDImageCutDLL::cancelThenReopenStartsAfresh()
{
    open(QSize(300, 200));
    drag(frame(), QPoint(50, 50), QPoint(100, 80));
    QCOMPARE(frame()->geometry(), QRect(50, 30, 100, 100));
    enter(field("W"), 63);
    QVERIFY(field("W")->borderErrorMsg());

    auto *cancel = dialog->findChild<QAbstractButton *>(QStringLiteral("pushButton_cancel"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(layer->results.isEmpty());

    // The same dialog, reopened on the same picture, starts from the first selection.
    OSDImageCutDLL *same = dialog.get();
    open(QSize(300, 200));
    QCOMPARE(dialog.get(), same);
    QCOMPARE(frame()->geometry(), QRect(0, 0, 100, 100));
    QCOMPARE(field("X")->value(), 0);
    QCOMPARE(field("Y")->value(), 0);
    QCOMPARE(field("W")->value(), 100);
    QCOMPARE(field("H")->value(), 100);
    QVERIFY(!field("W")->borderErrorMsg());

    // The window's close button reports nothing either.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QVERIFY(layer->results.isEmpty());
}

QTEST_MAIN(tst_OSDImageCutDLL)
#include "tst_osdimagecutdll.moc"
