/*
 * Checks three Utils functions on plain rectangles and points, with no window involved:
 * hitTestEdges, resizeFrameRect and clientRectForFrame. Each test slot runs once for each row that
 * its _data partner adds, and the columns are fetched by name. The resize test first asks
 * hitTestEdges which zones a press falls in and hands them to resizeFrameRect, so its rows depend
 * on the hit test being right as well.
 */
#include "chrome/edgezones.h"

#include <QStringList>
#include <QtTest>

using Utils::EdgeZones;

namespace {

// Joins the names of the set flags into one string, so a failed comparison shows which zones
// differ and one flag too many fails as surely as one too few. The order of the array is part of
// the expected text: sides come before corners, as in "onEdges left top topLeft". With no flag set
// the result is empty.
QString zoneNames(const EdgeZones &zones)
{
    QStringList names;
    const std::pair<bool, const char *> flags[] = {
        { zones.onEdges, "onEdges" },
        { zones.left, "left" },
        { zones.right, "right" },
        { zones.top, "top" },
        { zones.bottom, "bottom" },
        { zones.topLeft, "topLeft" },
        { zones.bottomLeft, "bottomLeft" },
        { zones.topRight, "topRight" },
        { zones.bottomRight, "bottomRight" },
    };
    for (const auto &flag : flags) {
        if (flag.first)
            names << QLatin1String(flag.second);
    }
    return names.join(QLatin1Char(' '));
}

// Frame used by the tables: x 100..499 and y 200..499, so x + width = 500 and y + height = 500.
const QRect frame(100, 200, 400, 300);

} // namespace

class TestEdgeZones : public QObject {
    Q_OBJECT

private slots:
    void hitTest_data();
    void hitTest();
    void resize_data();
    void resize();
    void clientRect_data();
    void clientRect();
};

// Both ends of a zone are inclusive. With an edge width of 5 the left zone is x 100..105 and the
// right zone 495..500. The far side is measured from x + width = 500, one more than
// QRect::right(), so a point at 500 still hits although the QRect does not contain it.
void TestEdgeZones::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("edgeWidth");
    QTest::addColumn<QString>("zones");

    QTest::newRow("inside") << QPoint(300, 350) << 5 << "";
    QTest::newRow("left at frame x") << QPoint(100, 350) << 5 << "onEdges left";
    QTest::newRow("left at x + e") << QPoint(105, 350) << 5 << "onEdges left";
    QTest::newRow("left past x + e") << QPoint(106, 350) << 5 << "";
    QTest::newRow("left outside") << QPoint(99, 350) << 5 << "";
    QTest::newRow("right at far x - e") << QPoint(495, 350) << 5 << "onEdges right";
    QTest::newRow("right at far x") << QPoint(500, 350) << 5 << "onEdges right";
    QTest::newRow("right before far x - e") << QPoint(494, 350) << 5 << "";
    QTest::newRow("right past far x") << QPoint(501, 350) << 5 << "";
    QTest::newRow("top at frame y") << QPoint(300, 200) << 5 << "onEdges top";
    QTest::newRow("top at y + e") << QPoint(300, 205) << 5 << "onEdges top";
    QTest::newRow("top past y + e") << QPoint(300, 206) << 5 << "";
    QTest::newRow("top outside") << QPoint(300, 199) << 5 << "";
    QTest::newRow("bottom at far y - e") << QPoint(300, 495) << 5 << "onEdges bottom";
    QTest::newRow("bottom at far y") << QPoint(300, 500) << 5 << "onEdges bottom";
    QTest::newRow("bottom before far y - e") << QPoint(300, 494) << 5 << "";
    QTest::newRow("bottom past far y") << QPoint(300, 501) << 5 << "";
    // 103 lies in 100..105 and 204 in 200..205, so both sides are set and the corner flag with
    // them.
    QTest::newRow("top-left corner") << QPoint(103, 204) << 5 << "onEdges left top topLeft";
    QTest::newRow("bottom-left corner")
        << QPoint(100, 500) << 5 << "onEdges left bottom bottomLeft";
    QTest::newRow("top-right corner") << QPoint(500, 200) << 5 << "onEdges right top topRight";
    QTest::newRow("bottom-right corner")
        << QPoint(497, 498) << 5 << "onEdges right bottom bottomRight";
    QTest::newRow("wider edge reaches in") << QPoint(110, 350) << 10 << "onEdges left";
    QTest::newRow("wider edge ends") << QPoint(111, 350) << 10 << "";
}

void TestEdgeZones::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, edgeWidth);
    QFETCH(QString, zones);

    QCOMPARE(zoneNames(Utils::hitTestEdges(point, frame, edgeWidth)), zones);
}

// The dragged edge lands on the pointer itself, and QRect's two-point constructor takes inclusive
// corners, so the expected edges can be read straight from the drag point.
void TestEdgeZones::resize_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QRect>("result");

    // frame spans left 100, top 200, right 499, bottom 499; the minimum is 200 x 150.
    QTest::newRow("left edge") << QPoint(102, 350) << QPoint(150, 350) << true
                               << QRect(QPoint(150, 200), QPoint(499, 499));
    // The width is 499 - 300 + 1 = 200, equal to the minimum and therefore accepted. One pixel
    // further, in the next row, it would be 199: the rect stays as it was, yet the call still
    // returns true.
    QTest::newRow("left to exactly the minimum") << QPoint(102, 350) << QPoint(300, 350) << true
                                                 << QRect(QPoint(300, 200), QPoint(499, 499));
    QTest::newRow("left below the minimum keeps both edges")
        << QPoint(102, 350) << QPoint(301, 350) << true << frame;
    QTest::newRow("right below the minimum keeps both edges")
        << QPoint(499, 350) << QPoint(250, 350) << true << frame;
    QTest::newRow("top edge") << QPoint(300, 201) << QPoint(300, 150) << true
                              << QRect(QPoint(100, 150), QPoint(499, 499));
    QTest::newRow("bottom below the minimum")
        << QPoint(300, 499) << QPoint(300, 300) << true << frame;
    // The distance between press and edge is not kept: the left edge goes to 60, not to 100 - 41 =
    // 59.
    QTest::newRow("top-left corner moves both")
        << QPoint(101, 201) << QPoint(60, 80) << true << QRect(QPoint(60, 80), QPoint(499, 499));
    QTest::newRow("bottom-right corner") << QPoint(499, 499) << QPoint(600, 650) << true
                                         << QRect(QPoint(100, 200), QPoint(600, 650));
    // Width and height are judged separately. The width would be 499 - 400 + 1 = 100, below 200,
    // so the left edge stays, while the bottom edge still moves to 600.
    QTest::newRow("bottom-left keeps a width too small, takes the height")
        << QPoint(100, 499) << QPoint(400, 600) << true
        << QRect(QPoint(100, 200), QPoint(499, 600));
    QTest::newRow("top-right") << QPoint(499, 200) << QPoint(520, 210) << true
                               << QRect(QPoint(100, 210), QPoint(520, 499));
    // A left edge at 520 would lie beyond the right edge at 499. Only this case returns false,
    // unlike the rows that are merely too small.
    QTest::newRow("crossed edges change nothing")
        << QPoint(102, 350) << QPoint(520, 350) << false << frame;
}

void TestEdgeZones::resize()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, drag);
    QFETCH(bool, changed);
    QFETCH(QRect, result);

    const EdgeZones zones = Utils::hitTestEdges(press, frame, 5);
    // resizeFrameRect changes its argument in place, so each row works on a copy of the shared
    // frame.
    QRect rect = frame;
    QCOMPARE(Utils::resizeFrameRect(rect, zones, drag, QSize(200, 150)), changed);
    QCOMPARE(rect, result);
}

// The expected client rect is the requested frame, 50,60 500x400, less the margins between the
// current frame and the current geometry. In the second row these are 8 left, 38 top, 8 right and
// 8 bottom, which gives x 58, y 98, width 500 - 16 = 484 and height 400 - 46 = 354.
void TestEdgeZones::clientRect_data()
{
    QTest::addColumn<QRect>("currentFrame");
    QTest::addColumn<QRect>("currentGeometry");
    QTest::addColumn<QRect>("client");

    QTest::newRow("frameless") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300)
                               << QRect(50, 60, 500, 400);
    // A system frame of 8 pixels with a 30-pixel title bar.
    QTest::newRow("system frame") << QRect(100, 100, 416, 346) << QRect(108, 138, 400, 300)
                                  << QRect(58, 98, 484, 354);
}

void TestEdgeZones::clientRect()
{
    QFETCH(QRect, currentFrame);
    QFETCH(QRect, currentGeometry);
    QFETCH(QRect, client);

    QCOMPARE(Utils::clientRectForFrame(QRect(50, 60, 500, 400), currentFrame, currentGeometry),
             client);
}

QTEST_APPLESS_MAIN(TestEdgeZones)
#include "tst_edgezones.moc"
