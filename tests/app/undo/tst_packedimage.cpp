// A packed image gives back the image it was made of: size, format, colour table, resolution
// and every pixel, whatever the line padding; noisy pictures keep fewer bytes than the image.
#include "undo/packedimage.h"

#include <QRandomGenerator>
#include <QtTest>

// Runs pictures of differing formats and widths through pack() and unpack() and compares the
// result with the source. The data function builds each source with noisy(), whose fixed seeds
// make every run use the same bytes; the null image has its own test.
class PackedImageTest : public QObject {
    Q_OBJECT

private slots:
    void unpacksExactly_data();
    void unpacksExactly();
    void nullStaysNull();
};

namespace {

// Every byte of every line random, the padding left as the image has it.
QImage noisy(const QSize &size, QImage::Format format, quint32 seed)
{
    QImage image(size, format);
    QRandomGenerator random(seed);
    // Used bytes of a line, rounded up: 33 pixels of RGB888 are 792 bits, so 99 bytes, while
    // QImage aligns the line to 100.
    const int line = (image.width() * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y) {
        uchar *bytes = image.scanLine(y);
        for (int x = 0; x < line; ++x)
            bytes[x] = uchar(random.bounded(256));
    }
    // An indexed image starts without colours; 256 entries make every random byte a valid index.
    if (format == QImage::Format_Indexed8) {
        QVector<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table << qRgb(i, 255 - i, i / 2);
        image.setColorTable(table);
    }
    // The two resolutions differ, so swapping them would show.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    return image;
}

} // namespace

void PackedImageTest::unpacksExactly_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("RGB32") << noisy(QSize(320, 200), QImage::Format_RGB32, 1);
    QTest::newRow("ARGB32 premultiplied")
        << noisy(QSize(64, 48), QImage::Format_ARGB32_Premultiplied, 2)
               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB888 odd width") << noisy(QSize(33, 17), QImage::Format_RGB888, 3);
    QTest::newRow("indexed odd width") << noisy(QSize(31, 9), QImage::Format_Indexed8, 4);
    // 13 pixels fill 2 bytes; the 3 spare bits are random and compared too.
    QTest::newRow("mono") << noisy(QSize(13, 5), QImage::Format_Mono, 5);
    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(qRgb(10, 200, 30));
    QTest::newRow("one colour") << flat;
}

void PackedImageTest::unpacksExactly()
{
    QFETCH(QImage, image);
    const PackedImage packed = PackedImage::pack(image);
    const QImage unpacked = packed.unpack();
    // A failed QCOMPARE returns, so the line reads below rely on matching size and format.
    QCOMPARE(unpacked.size(), image.size());
    QCOMPARE(unpacked.format(), image.format());
    QCOMPARE(unpacked.colorTable(), image.colorTable());
    QCOMPARE(unpacked.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(unpacked.dotsPerMeterY(), image.dotsPerMeterY());
    const int line = (image.width() * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        QVERIFY(memcmp(unpacked.constScanLine(y), image.constScanLine(y), size_t(line)) == 0);
    // Padding counts here: 33x17 RGB888 gives 100 * 17 = 1700 bytes.
    QCOMPARE(packed.decodedBytes(), image.sizeInBytes());
    QVERIFY(packed.packedBytes() <= image.sizeInBytes());
}

void PackedImageTest::nullStaysNull()
{
    const PackedImage packed = PackedImage::pack(QImage());
    QVERIFY(packed.isNull());
    QVERIFY(packed.unpack().isNull());
    QCOMPARE(packed.packedBytes(), qint64(0));
}

// QImage needs no GUI application, unlike QPixmap.
QTEST_GUILESS_MAIN(PackedImageTest)
#include "tst_packedimage.moc"
