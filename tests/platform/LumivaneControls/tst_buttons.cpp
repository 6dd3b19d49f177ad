/*
 * Drives four button widgets as a user would and checks what they show and emit. Each test builds
 * its own widgets, shows them and waits until the window is exposed before it clicks or grabs, as
 * a widget that is not yet on screen may not handle or draw as expected. Results are read in two
 * ways: signal spies count and decode what a click emitted, and grabbed images are compared pixel
 * by pixel. The functions ending in _data supply the rows that the test of the same name runs
 * through.
 */
#include "checkboxex.h"
#include "pushbuttonex.h"
#include "radiobuttonex.h"
#include "toolbuttonex.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

class TestButtons : public QObject {
    Q_OBJECT

private slots:
    void pushButtonPaintsStyleSheet_data();
    void pushButtonPaintsStyleSheet();
    void pushButtonClicks();
    void toolButtonCaptions_data();
    void toolButtonCaptions();
    void checkBoxTogglesOnClick();
    void radioButtonsAreExclusive();
};

void TestButtons::pushButtonPaintsStyleSheet_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal") << false << QColor(0, 200, 0);
    QTest::newRow("pressed") << true << QColor(0, 0, 200);
}

void TestButtons::pushButtonPaintsStyleSheet()
{
    QFETCH(bool, down);
    QFETCH(QColor, expected);

    QWidget window;
    auto *button = new PushButtonEx(&window, BtnNormal);
    button->setText(QStringLiteral("重置"));
    button->setGeometry(10, 10, 60, 28);
    button->setStyleSheet(
        QStringLiteral("PushButtonEx{background-color:rgb(0,200,0);border:2px solid rgb(200,0,0);"
                       "border-radius:4px;color:rgb(255,255,255);}"
                       "PushButtonEx:pressed{background-color:rgb(0,0,200);}"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pressed state is set directly, so the button holds its :pressed colours during the grab
    // without a mouse press that would need a release.
    button->setDown(down);

    const QImage image = button->grab().toImage();
    // A grab has device pixels, so the logical points below are scaled by the ratio: at ratio 2
    // the point (5, 14) is read at (10, 28).
    const qreal ratio = image.devicePixelRatio();
    // Away from the centred text: background; on the left edge: border.
    QCOMPARE(image.pixelColor(QPoint(5, 14) * ratio), expected);
    // Column 0 lies within the 2 pixel border, and row 14 is half of the height 28, clear of the
    // rounded corners.
    QCOMPARE(image.pixelColor(QPoint(0, 14) * ratio), QColor(200, 0, 0));
    // The text is drawn (white pixels in the middle).
    bool textSeen = false;
    // Glyph shapes depend on the installed fonts, so one light pixel anywhere in the middle is
    // enough. The backgrounds cannot pass for text: (0, 200, 0) and (0, 0, 200) both have a
    // lightness near 100, white has 255.
    for (int x = 15; x < 45 && !textSeen; ++x) {
        for (int y = 6; y < 22 && !textSeen; ++y)
            textSeen = image.pixelColor(QPoint(x, y) * ratio).lightness() > 200;
    }
    QVERIFY(textSeen);
}

void TestButtons::pushButtonClicks()
{
    PushButtonEx button(nullptr, BtnNormal);
    button.setText(QStringLiteral("重置"));
    button.resize(60, 28);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy spy(&button, SIGNAL(clicked()));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QVERIFY(button.sizeHint().width() >= 46);
}

void TestButtons::toolButtonCaptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    // An empty given text asks for the caption that belongs to the type; a text of the caller's
    // own wins over it. The last row shows that a normal button gets no caption at all.
    QTest::newRow("confirm default") << int(ButtonConfirm) << ""
                                     << "确定";
    QTest::newRow("cancel default") << int(ButtonCancel) << ""
                                    << "取消";
    QTest::newRow("confirm own text") << int(ButtonConfirm) << "是"
                                      << "是";
    QTest::newRow("cancel own text") << int(ButtonCancel) << "否"
                                     << "否";
    QTest::newRow("normal stays empty") << int(ButtonNormal) << ""
                                        << "";
}

void TestButtons::toolButtonCaptions()
{
    QFETCH(int, type);
    QFETCH(QString, given);
    QFETCH(QString, shown);

    ToolButtonEx button(nullptr, ButtonType(type), given, QString());
    QCOMPARE(button.text(), shown);
    QCOMPARE(int(button.buttonType()), type);
    // The minimum size leaves the click something to hit even in the row whose caption is empty.
    button.setMinimumSize(70, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy spy(&button, SIGNAL(clicked()));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestButtons::checkBoxTogglesOnClick()
{
    CheckBoxEx box(nullptr);
    box.setText(QStringLiteral("扣色启用"));
    box.setFontColor(QColor(220, 220, 220));
    QCOMPARE(box.fontColor(), QColor(220, 220, 220));
    box.setFixedSize(75, 22);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.isChecked());

    QSignalSpy toggled(&box, SIGNAL(toggled(bool)));
    // Grabbed before the click, so that the later comparison proves the check mark is drawn and
    // not just stored.
    const QImage unchecked = box.grab().toImage();
    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(box.isChecked());
    QVERIFY(box.grab().toImage() != unchecked);
    // Clicking on the text toggles too.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 11));
    QVERIFY(!box.isChecked());
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

void TestButtons::radioButtonsAreExclusive()
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *first = new RadioButtonEx(&window);
    auto *second = new RadioButtonEx(&window);
    first->setText(QStringLiteral("A"));
    second->setText(QStringLiteral("B"));
    row->addWidget(first);
    row->addWidget(second);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy clicked(second, SIGNAL(clicked(bool)));
    // The first button is clicked before the second so that it has a check to lose; otherwise it
    // would be unchecked from the start and exclusivity would go untested.
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(!first->isChecked());
    QVERIFY(second->isChecked());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
    // A checked radio button stays checked when clicked again.
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(second->isChecked());
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
