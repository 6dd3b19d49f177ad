// Packing an image line by line, as the keying pass hands its lines over.
#include "exchange/packedrows.h"
#include "exchange/pixelpacking.h"

#include <QRandomGenerator>
#include <QTest>

// Holds PackedRows to packPixels as its reference, so a change to the packed layout in only one of
// them fails here.
class TestPackedRows : public QObject {
    Q_OBJECT

private slots:
    void rowsPackAsTheWholeImage_data();
    void rowsPackAsTheWholeImage();
    void otherFormatsPackNothing_data();
    void otherFormatsPackNothing();
};

void TestPackedRows::rowsPackAsTheWholeImage_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("reusable");
    const struct {
        const char *name;
        QImage::Format format;
    } formats[] = {
        { "RGB32", QImage::Format_RGB32 },
        { "ARGB32", QImage::Format_ARGB32 },
        { "ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied },
        { "RGBA8888", QImage::Format_RGBA8888 },
        { "RGBX8888", QImage::Format_RGBX8888 },
        { "RGBA8888_Premultiplied", QImage::Format_RGBA8888_Premultiplied },
    };
    // The widths are all odd, so code that handles pixels in even blocks has some left over at the
    // end of a line.
    const QSize sizes[] = { { 1, 1 }, { 23, 3 }, { 1921, 2 } };
    for (const auto &f : formats) {
        for (const QSize &s : sizes) {
            QTest::addRow("%s %dx%d", f.name, s.width(), s.height()) << int(f.format) << s << false;
            QTest::addRow("%s %dx%d, reused", f.name, s.width(), s.height())
                << int(f.format) << s << true;
        }
    }
}

// The lines packed one by one give packPixels' bytes, in the reused buffer when it fits.
void TestPackedRows::rowsPackAsTheWholeImage()
{
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(bool, reusable);
    QImage image(size, QImage::Format(format));
    // The seed depends on width and format alone, so the plain row and its "reused" twin pack the
    // same pixels.
    QRandomGenerator random(quint32(size.width() * 31 + format));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate();
    }
    QByteArray previous(size.width() * size.height() * 3, 'x');
    const char *buffer = previous.constData();
    // A second holder of the array makes it shared, which rules out writing in place. When
    // reusable, nothing else holds it and the move below hands over sole ownership. In the shared
    // case held also keeps the old buffer alive, so a new allocation cannot land on the same
    // address and upset the pointer comparison.
    const QByteArray held = reusable ? QByteArray() : previous;

    PackedRows packed(image, std::move(previous));
    QVERIFY(packed.isValid());
    for (int y = 0; y < image.height(); ++y)
        packed.packRow(y, image.constScanLine(y));

    int completionWidth = 0;
    const QByteArray expected = packPixels(image, &completionWidth);
    QVERIFY(packed.bytes() == expected);
    QCOMPARE(packed.completionWidth(), completionWidth);
    QCOMPARE(packed.bytes().constData() == buffer, reusable);
    // Bytes another array holds are never written.
    if (!reusable)
        QVERIFY(held == QByteArray(size.width() * size.height() * 3, 'x'));
}

void TestPackedRows::otherFormatsPackNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("RGB888") << int(QImage::Format_RGB888);
    QTest::newRow("Indexed8") << int(QImage::Format_Indexed8);
    QTest::newRow("RGB16") << int(QImage::Format_RGB16);
    // Format_Invalid stands for a default-made QImage, since no 4 x 2 image can have that format.
    QTest::newRow("null") << int(QImage::Format_Invalid);
}

void TestPackedRows::otherFormatsPackNothing()
{
    QFETCH(int, format);
    const QImage image
        = format == QImage::Format_Invalid ? QImage() : QImage(4, 2, QImage::Format(format));
    // 24 bytes is just what 4 x 2 pixels need (4 * 2 * 3), so the refusal comes from the format
    // and not from a buffer that does not fit.
    PackedRows packed(image, QByteArray(24, 'x'));
    QVERIFY(!packed.isValid());
    QCOMPARE(packed.completionWidth(), 0);
    // Four pixels of four bytes: enough to read from, though packRow must leave the result empty.
    const uchar line[16] = {};
    packed.packRow(0, line);
    QVERIFY(packed.bytes().isEmpty());
}

QTEST_GUILESS_MAIN(TestPackedRows)
#include "tst_packedrows.moc"
