// Reading a picture for a new layer: complete PNG, BMP and JPEG files give exactly Qt's own
// decoding; pictures larger than a layer are refused from their header, and files cut short
// are refused even where Qt's decoder reports success.
#include "picturefixtures.h"

#include "exchange/layerlimits.h"
#include "shell/picturereader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace PictureFixtures;

class PictureReaderTest : public QObject {
    Q_OBJECT

private slots:
    void completeFiles_data();
    void completeFiles();
    void refusedFiles_data();
    void refusedFiles();
};

void PictureReaderTest::completeFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const char *format : { "PNG", "BMP", "JPEG" }) {
        for (const QSize size : { QSize(1, 1), QSize(64, 48), QSize(333, 77) }) {
            QTest::addRow("%s %dx%d", format, size.width(), size.height())
                << encoded(pattern(size, size.width()), format);
        }
    }
    const QImage image = pattern(QSize(50, 30), 7);
    QTest::newRow("indexed BMP") << encoded(image.convertToFormat(QImage::Format_Indexed8), "BMP");
    QTest::newRow("one-bit BMP") << encoded(image.convertToFormat(QImage::Format_Mono), "BMP");
    QTest::newRow("grey PNG") << encoded(image.convertToFormat(QImage::Format_Grayscale8), "PNG");
    QTest::newRow("PNG with alpha")
        << encoded(image.convertToFormat(QImage::Format_ARGB32).copy(0, 0, 20, 10), "PNG");
    QTest::newRow("progressive JPEG") << encoded(image, "JPEG", true);
    QTest::newRow("BMP at the side limit")
        << encoded(pattern(QSize(LayerLimits::kMaxSide, 1), 3), "BMP");
}

// The same pixels as Qt's reader gives the whole file, from a file and from a device.
void PictureReaderTest::completeFiles()
{
    QFETCH(QByteArray, bytes);
    QBuffer reference(&bytes);
    reference.open(QIODevice::ReadOnly);
    const QImage expected = QImageReader(&reference).read();
    QVERIFY(!expected.isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    PictureReader reader;
    QCOMPARE(reader.read(path), expected);
    QVERIFY(reader.errorString().isEmpty());

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QCOMPARE(reader.read(&device), expected);
}

void PictureReaderTest::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString incomplete = QStringLiteral("不完整");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("不是");
    QTest::newRow("no picture") << QByteArray("this is no picture") << QStringLiteral("不是");
    QTest::newRow("PNG of 30000 x 30000") << pngHeaderOnly(30000, 30000) << QStringLiteral("30000");
    QTest::newRow("BMP one pixel too wide")
        << bmpClaiming(LayerLimits::kMaxSide + 1, 1) << QString::number(LayerLimits::kMaxSide + 1);
    QTest::newRow("BMP one pixel too high")
        << bmpClaiming(1, LayerLimits::kMaxSide + 1) << QString::number(LayerLimits::kMaxSide + 1);

    // Cut short: by one byte (the last row's padding, the end marker), by more, by half.
    const QImage image = pattern(QSize(64, 48), 9);
    for (const char *format : { "BMP", "JPEG", "PNG" }) {
        const QByteArray whole = encoded(image, format);
        for (const int cut : { 1, 100, int(whole.size() / 2) }) {
            // A PNG that lost only bytes of its end chunk's checksum still holds every pixel.
            if (QByteArray(format) == "PNG" && cut < 4)
                continue;
            QTest::addRow("%s without its last %d bytes", format, cut)
                << whole.left(whole.size() - cut)
                << (QByteArray(format) == "PNG" ? QStringLiteral("无法解码") : incomplete);
        }
    }
    const QByteArray progressive = encoded(image, "JPEG", true);
    QTest::newRow("progressive JPEG without its last scans")
        << progressive.left(progressive.size() * 2 / 3) << incomplete;
}

void PictureReaderTest::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    PictureReader reader;
    QVERIFY(reader.read(&device).isNull());
    QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
}

QTEST_MAIN(PictureReaderTest)
#include "tst_picturereader.moc"
