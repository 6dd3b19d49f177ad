// What a pick reads: the unkeyed picture at the shown image's position, offset by a shown crop.
#include "colourkey/picksource.h"

#include <QTest>

// Checks, row by row, which colour a PickSource reads at a position and whether it reads one at
// all. Each data row feeds one run of the test, which builds a gradient picture and a black shown
// image, so the colour read tells which image it came from and at which pixel.
class PickSourceTest : public QObject {
    Q_OBJECT

private slots:
    void colourAt_data();
    void colourAt();
};

void PickSourceTest::colourAt_data()
{
    QTest::addColumn<bool>("withUnkeyed");
    QTest::addColumn<QPoint>("cropOffset");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QColor>("colour");
    // The whole picture is 8 x 6 with red = x * 10 and green = y * 10; the shown (keyed) image
    // is black.
    QTest::newRow("no unkeyed image reads the shown one")
        << false << QPoint() << QPointF(2, 3) << true << QColor(0, 0, 0);
    QTest::newRow("unkeyed image at the same place")
        << true << QPoint() << QPointF(2, 3) << true << QColor(20, 30, 0);
    // Rounding 2.9 to 3 would give red 30 instead of 20.
    QTest::newRow("truncated toward zero")
        << true << QPoint() << QPointF(2.9, 0.5) << true << QColor(20, 0, 0);
    // (1, 1) plus the offset (3, 2) is pixel (4, 3), hence red 40 and green 30.
    QTest::newRow("a shown crop is offset in the picture")
        << true << QPoint(3, 2) << QPointF(1, 1) << true << QColor(40, 30, 0);
    QTest::newRow("left of the image") << true << QPoint() << QPointF(-1, 0) << false << QColor();
    // Column 4 is just outside the 4 pixel wide shown image, though 4 + 3 = 7 still lies within
    // the whole picture: the shown size sets the limit.
    QTest::newRow("past the shown image")
        << true << QPoint(3, 2) << QPointF(4, 0) << false << QColor();
}

void PickSourceTest::colourAt()
{
    QFETCH(bool, withUnkeyed);
    QFETCH(QPoint, cropOffset);
    QFETCH(QPointF, position);
    QFETCH(bool, found);
    QFETCH(QColor, colour);
    QImage whole(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x)
            whole.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    }
    // A 4 x 3 crop at (3, 2) ends at column 6 and row 4, inside the 8 x 6 picture.
    const QSize shownSize = cropOffset.isNull() ? whole.size() : QSize(4, 3);
    QImage shown(shownSize, QImage::Format_RGB32);
    shown.fill(Qt::black);
    const PickSource source(shown, withUnkeyed ? whole : QImage(), cropOffset);
    QColor read;
    QCOMPARE(source.colourAt(position.x(), position.y(), &read), found);
    if (found)
        QCOMPARE(read, colour);
}

QTEST_MAIN(PickSourceTest)
#include "tst_picksource.moc"
