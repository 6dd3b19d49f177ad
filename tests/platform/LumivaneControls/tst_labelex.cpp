/*
 * Checks when LabelEx emits its click signal: a left press and release, both inside the label,
 * count once; any other pair in the rows counts as nothing. Press and release are sent separately
 * so that they can differ in place.
 */
#include "labelex.h"

#include <QSignalSpy>
#include <QTest>

class TestLabelEx : public QObject {
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
};

void TestLabelEx::clicks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("expected");
    QTest::newRow("left click") << int(Qt::LeftButton) << QPoint(20, 11) << 1;
    // The label is 40 wide, so x = 60 lies outside it: dragging off before letting go cancels the
    // click.
    QTest::newRow("released outside") << int(Qt::LeftButton) << QPoint(60, 11) << 0;
    QTest::newRow("right click") << int(Qt::RightButton) << QPoint(20, 11) << 0;
}

void TestLabelEx::clicks()
{
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, expected);

    LabelEx label(nullptr);
    label.setFixedSize(40, 22);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy spy(&label, SIGNAL(signal_mouseclicked()));
    QTest::mousePress(&label, Qt::MouseButton(button), Qt::NoModifier, QPoint(20, 11));
    QTest::mouseRelease(&label, Qt::MouseButton(button), Qt::NoModifier, releaseAt);
    QCOMPARE(spy.count(), expected);

    // A release without a press first is no click.
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 11));
    QCOMPARE(spy.count(), expected);
}

QTEST_MAIN(TestLabelEx)
#include "tst_labelex.moc"
