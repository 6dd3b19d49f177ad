/*
 * Checks that the error mark and the text colour of SpinBoxEx are independent: setting or clearing
 * one must leave the other as it was. The mark is judged by the pixel drawn at the left edge, the
 * colour by the getter and the inner line edit's palette.
 */
#include "spinboxex.h"

#include <QLineEdit>
#include <QTest>

class TestSpinBoxEx : public QObject {
    Q_OBJECT

private slots:
    void errorBorder();
    void fontColor();

private:
    static QColor leftBorder(SpinBoxEx &spin)
    {
        // Half the height keeps the sample away from the corners; the point is scaled because a
        // grab has device pixels.
        const QImage image = spin.grab().toImage();
        return image.pixelColor(QPoint(0, spin.height() / 2) * image.devicePixelRatio());
    }
};

void TestSpinBoxEx::errorBorder()
{
    SpinBoxEx spin(nullptr);
    spin.setRange(0, 100);
    spin.setValue(10);
    spin.setMinimumSize(64, 24);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QVERIFY(!spin.borderErrorMsg());
    QVERIFY(leftBorder(spin) != QColor(255, 0, 0));

    spin.setBorderErrorMsg(true);
    QVERIFY(spin.borderErrorMsg());
    QCOMPARE(leftBorder(spin), QColor(255, 0, 0));

    // The text colour set while in error stays when the mark is cleared.
    spin.setFontColor(QColor(255, 0, 0));
    spin.setBorderErrorMsg(false);
    QVERIFY(!spin.borderErrorMsg());
    QVERIFY(leftBorder(spin) != QColor(255, 0, 0));
    QCOMPARE(spin.fontColor(), QColor(255, 0, 0));
    QCOMPARE(spin.value(), 10);
}

void TestSpinBoxEx::fontColor()
{
    SpinBoxEx spin(nullptr);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    spin.setFontColor(QColor(255, 0, 0));
    // The mark comes after the colour, so a mark that resets the text colour would show.
    spin.setBorderErrorMsg(true);
    QCOMPARE(spin.findChild<QLineEdit *>()->palette().color(QPalette::Text), QColor(255, 0, 0));
    spin.setFontColor(QColor(210, 210, 210));
    QCOMPARE(spin.findChild<QLineEdit *>()->palette().color(QPalette::Text), QColor(210, 210, 210));
    QVERIFY(spin.borderErrorMsg());
}

QTEST_MAIN(TestSpinBoxEx)
#include "tst_spinboxex.moc"
