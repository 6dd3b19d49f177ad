// Snapping of a dragged layer: to the frame's edges and centre lines and to other layers'
// edges, within a threshold in picture pixels that follows the zoom.
#include "composition/snapguide.h"

#include <QTest>

// Places a moving rectangle near lines of a 1920 x 1080 frame and of other rectangles, and checks
// where it lands and which guide line is reported. The two axes are judged separately, so a row
// may snap in one, both or neither. A second table checks how the snapping distance shrinks as the
// picture is enlarged.
class SnapGuideTest : public QObject {
    Q_OBJECT

private slots:
    void snap_data();
    void snap();
    void thresholdAt_data();
    void thresholdAt();
};

void SnapGuideTest::snap_data()
{
    QTest::addColumn<QRect>("moving");
    QTest::addColumn<QList<QRect>>("others");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<bool>("snappedX");
    QTest::addColumn<int>("guideX");
    QTest::addColumn<bool>("snappedY");
    QTest::addColumn<int>("guideY");

    const QList<QRect> none;
    // Frame 1920 x 1080: centre lines at 960 and 540.
    QTest::newRow("nothing near") << QRect(300, 300, 100, 100) << none << 6 << QPoint(300, 300)
                                  << false << 0 << false << 0;
    QTest::newRow("left edge to frame edge")
        << QRect(4, 300, 100, 100) << none << 6 << QPoint(0, 300) << true << 0 << false << 0;
    // The left edge is 7 from the frame's edge, one more than the threshold of 6.
    QTest::newRow("just beyond the threshold")
        << QRect(7, 300, 100, 100) << none << 6 << QPoint(7, 300) << false << 0 << false << 0;
    // The right edge counts as x + width: 1815 + 100 = 1915, 5 short of 1920, so x becomes 1820.
    QTest::newRow("right edge to frame edge") << QRect(1815, 300, 100, 100) << none << 6
                                              << QPoint(1820, 300) << true << 1920 << false << 0;
    // The bottom edge is at 985 + 100 = 1085, 5 past the frame, so the layer is pulled back up.
    QTest::newRow("bottom edge, negative side")
        << QRect(300, 985, 100, 100) << none << 6 << QPoint(300, 980) << false << 0 << true << 1080;
    // The centre is at (963, 537), 3 off each centre line, so x drops by 3 and y rises by 3.
    QTest::newRow("centre to both centre lines")
        << QRect(913, 487, 100, 100) << none << 6 << QPoint(910, 490) << true << 960 << true << 540;
    QTest::newRow("left edge to another's right edge")
        << QRect(503, 700, 50, 50) << QList<QRect> { QRect(400, 100, 100, 100) } << 6
        << QPoint(500, 700) << true << 500 << false << 0;
    QTest::newRow("top to another's top")
        << QRect(700, 98, 50, 50) << QList<QRect> { QRect(400, 100, 100, 100) } << 6
        << QPoint(700, 100) << false << 0 << true << 100;
    // The right edges of the others are at 600 and 605; the left edge at 604 is 4 from one and 1
    // from the other.
    QTest::newRow("nearest of two wins")
        << QRect(604, 700, 50, 50)
        << QList<QRect> { QRect(400, 100, 200, 10), QRect(400, 300, 205, 10) } << 6
        << QPoint(605, 700) << true << 605 << false << 0;
    // The limit is inclusive: distance 0 in y still snaps at threshold 0, distance 1 in x does
    // not.
    QTest::newRow("zero threshold snaps only exact lines")
        << QRect(1, 0, 10, 10) << none << 0 << QPoint(1, 0) << false << 0 << true << 0;
}

void SnapGuideTest::snap()
{
    QFETCH(QRect, moving);
    QFETCH(QList<QRect>, others);
    QFETCH(int, threshold);
    QFETCH(QPoint, expected);
    QFETCH(bool, snappedX);
    QFETCH(int, guideX);
    QFETCH(bool, snappedY);
    QFETCH(int, guideY);

    SnapGuide guide;
    guide.setFrame(QSize(1920, 1080));
    guide.setOthers(others);
    guide.setThreshold(threshold);
    const SnapGuide::Result result = guide.snap(moving);
    QCOMPARE(result.position, expected);
    QCOMPARE(result.snappedX, snappedX);
    QCOMPARE(result.snappedY, snappedY);
    // A guide has a meaning only on an axis that snapped; the 0 in the other rows is a filler.
    if (snappedX)
        QCOMPARE(result.guideX, guideX);
    if (snappedY)
        QCOMPARE(result.guideY, guideY);
}

void SnapGuideTest::thresholdAt_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("pixels");
    QTest::newRow("100 %") << 1.0 << 6;
    QTest::newRow("200 %: half as many picture pixels") << 2.0 << 3;
    QTest::newRow("50 %: twice as many") << 0.5 << 12;
    QTest::newRow("fit of 4K in a small window") << 0.25 << 24;
    // The distance is 6 / scale, here 0.375, which comes to no whole pixel.
    QTest::newRow("1600 %: none") << 16.0 << 0;
    // A scale of 0 must give 0, as there is nothing to divide by.
    QTest::newRow("no scale") << 0.0 << 0;
}

void SnapGuideTest::thresholdAt()
{
    QFETCH(qreal, scale);
    QFETCH(int, pixels);
    QCOMPARE(SnapGuide::thresholdAt(scale), pixels);
}

QTEST_APPLESS_MAIN(SnapGuideTest)
#include "tst_snapguide.moc"
