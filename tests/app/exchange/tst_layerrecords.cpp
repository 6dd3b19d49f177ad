// The values a layer's record takes when a picture or text layer is made, after a crop
// and after keying.
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"

#include "videocontrolosd.h"

#include <QTest>

#include <limits>
#include <memory>

namespace {

enum class Event { Picture, Text, Crop };

// A picture whose pixels all differ, so that a shifted or swapped byte shows.
QImage sourceImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 40 + 3, y * 50 + 7, x * 11 + y * 13 + 1);
    }
    return image;
}

std::unique_ptr<VideoControlOSD> makeRecord(Event event, const QImage &image, bool cutEnabled,
                                            const QColor &textColour, const QRect &cropRect)
{
    switch (event) {
    case Event::Picture:
        return std::unique_ptr<VideoControlOSD>(LayerRecords::newPictureRecord(image, cutEnabled));
    case Event::Text:
        return std::unique_ptr<VideoControlOSD>(
            LayerRecords::newTextRecord(image, image.size(), textColour, cutEnabled));
    case Event::Crop:
        return std::unique_ptr<VideoControlOSD>(
            LayerRecords::newCropRecord(image, cropRect, cutEnabled));
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Event)

class LayerRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void newRecordValues_data();
    void newRecordValues();
    void imageValueIsSeparateCopy();
    void cropDropsKeyValues();
    void keyingKeepsCropValues();
    void lengthBeyondIntIsNotWrapped();
    void packedForWriterAndLetGo();
    void cutImageOf_data();
    void cutImageOf();
};

void LayerRecordsTest::newRecordValues_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<bool>("cutEnabled");
    QTest::addColumn<QColor>("textColour");
    QTest::addColumn<QRect>("cropRect");
    QTest::addColumn<bool>("expectEnableCut");
    QTest::addColumn<QVector<int>>("expectRgb");
    QTest::addColumn<QRect>("expectCutRect");

    const QColor none;
    const QVector<int> unset { 0, 0, 0 };
    QTest::newRow("picture") << Event::Picture << false << none << QRect() << false << unset
                             << QRect();
    QTest::newRow("picture, switch on")
        << Event::Picture << true << none << QRect() << true << unset << QRect();
    QTest::newRow("text") << Event::Text << false << QColor(255, 0, 0) << QRect() << false
                          << QVector<int> { 0, 255, 255 } << QRect();
    // A text record never enables the cropped image, whatever the switch says.
    QTest::newRow("text, switch on") << Event::Text << true << QColor(2, 2, 2) << QRect() << false
                                     << QVector<int> { 253, 253, 253 } << QRect();
    QTest::newRow("crop") << Event::Crop << false << none << QRect(1, 0, 2, 3) << false << unset
                          << QRect(1, 0, 2, 3);
    QTest::newRow("crop, switch on")
        << Event::Crop << true << none << QRect(0, 1, 4, 1) << true << unset << QRect(0, 1, 4, 1);
}

void LayerRecordsTest::newRecordValues()
{
    QFETCH(Event, event);
    QFETCH(bool, cutEnabled);
    QFETCH(QColor, textColour);
    QFETCH(QRect, cropRect);
    QFETCH(bool, expectEnableCut);
    QFETCH(QVector<int>, expectRgb);
    QFETCH(QRect, expectCutRect);

    const QImage image = sourceImage(QSize(4, 3));
    const auto record = makeRecord(event, image, cutEnabled, textColour, cropRect);
    QVERIFY(record);

    int completion = -1;
    const QByteArray packed = packPixels(image, &completion);
    QCOMPARE(LayerRecords::packedBytes(record.get()), packed);
    QCOMPARE(LayerRecords::packedLength(record.get()), packed.size());
    // Between reads the record keeps its image only, not a packed copy beside it.
    QVERIFY(record->image().isEmpty());
    QVERIFY(LayerRecords::isPackPending(record.get()));
    QCOMPARE(record->completionImageWidth(), 4);
    QCOMPARE(record->OSDFileLength(), 4 * 3 * 3);
    QCOMPARE(record->size(), QSize(4, 3));
    QVERIFY(record->PImageValue());
    QCOMPARE(*record->PImageValue(), image);
    QVERIFY(record->IsAvailable());
    QCOMPARE(record->IsCanEnableCut(), cutEnabled);
    QCOMPARE(record->IsEnableCutImage(), expectEnableCut);
    QCOMPARE(record->CutImageSize(), expectCutRect);
    QCOMPARE(QVector<int>({ record->red(), record->green(), record->blue() }), expectRgb);
    // Fields the event does not write keep the values of a new record.
    const VideoControlOSD fresh;
    QCOMPARE(record->selectColor(), fresh.selectColor());
    QCOMPARE(record->IsSelectColor(), fresh.IsSelectColor());
    QCOMPARE(record->location(), fresh.location());
}

void LayerRecordsTest::imageValueIsSeparateCopy()
{
    QImage image = sourceImage(QSize(3, 2));
    const QImage original = image.copy();
    std::unique_ptr<VideoControlOSD> first(LayerRecords::newPictureRecord(image, false));
    std::unique_ptr<VideoControlOSD> second(LayerRecords::newPictureRecord(image, false));
    QVERIFY(first->PImageValue() != second->PImageValue());

    // Changing the source afterwards leaves the record's image and bytes as they were.
    image.fill(Qt::white);
    QCOMPARE(*first->PImageValue(), original);
    int completion = 0;
    QCOMPARE(LayerRecords::packedBytes(first.get()), packPixels(original, &completion));

    // Changing one record's image touches neither the other record nor the source.
    first->PImageValue()->fill(Qt::black);
    QCOMPARE(*second->PImageValue(), original);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
}

void LayerRecordsTest::cropDropsKeyValues()
{
    const QImage image = sourceImage(QSize(4, 3));
    std::unique_ptr<VideoControlOSD> keyed(LayerRecords::newPictureRecord(image, false));
    LayerRecords::applyKeyedImage(keyed.get(), image, QColor(10, 20, 30), true);
    QVERIFY(keyed->IsSelectColor());

    std::unique_ptr<VideoControlOSD> cropped(
        LayerRecords::newCropRecord(image, QRect(0, 0, 2, 2), false));
    QVERIFY(cropped.get() != keyed.get());
    QCOMPARE(cropped->selectColor(), VideoControlOSD().selectColor());
    QVERIFY(!cropped->IsSelectColor());
    QCOMPARE(cropped->CutImageSize(), QRect(0, 0, 2, 2));
}

void LayerRecordsTest::keyingKeepsCropValues()
{
    const QImage image = sourceImage(QSize(4, 3));
    std::unique_ptr<VideoControlOSD> record(
        LayerRecords::newCropRecord(image, QRect(1, 1, 2, 2), true));
    QImage keyed = image.copy();
    keyed.fill(qRgb(9, 8, 7));
    LayerRecords::applyKeyedImage(record.get(), keyed, QColor(10, 20, 30), true);

    int completion = 0;
    QCOMPARE(LayerRecords::packedBytes(record.get()), packPixels(keyed, &completion));
    QVERIFY(record->image().isEmpty());
    QCOMPARE(*record->PImageValue(), keyed);
    QCOMPARE(record->selectColor(), QColor(10, 20, 30));
    QVERIFY(record->IsSelectColor());
    QCOMPARE(record->CutImageSize(), QRect(1, 1, 2, 2));
    QVERIFY(record->IsCanEnableCut());
    QVERIFY(record->IsEnableCutImage());
}

// 30000 x 30000 pixels are 2.7 GB packed, beyond what a record's int length and a byte array
// hold: the length is computed in 64 bits, not wrapped to a negative or small number, and
// no bytes are packed. (A one-bit image of that size takes 112 MB, left untouched.)
void LayerRecordsTest::lengthBeyondIntIsNotWrapped()
{
    const QImage huge(30000, 30000, QImage::Format_Mono);
    QVERIFY(!huge.isNull());
    const std::unique_ptr<VideoControlOSD> record(LayerRecords::newPictureRecord(huge, false));
    QCOMPARE(record->OSDFileLength(), 0);
    QVERIFY(record->image().isEmpty());
    QVERIFY(!LayerRecords::isPackPending(record.get()));
    QVERIFY(LayerRecords::packedBytes(record.get()).isEmpty());
    QCOMPARE(record->completionImageWidth(), 0);
}

// A writer that takes the records' bytes gets them packed (each record once, however often
// listed); afterwards the records let go of them, and a record that holds bytes of its own
// (read from a file) keeps them untouched.
void LayerRecordsTest::packedForWriterAndLetGo()
{
    const QImage image = sourceImage(QSize(5, 2));
    const QByteArray expected = packPixels(image, nullptr);
    std::unique_ptr<VideoControlOSD> made(LayerRecords::newPictureRecord(image, false));
    std::unique_ptr<VideoControlOSD> read(new VideoControlOSD);
    const QByteArray fileBytes(5 * 2 * 3, 'x');
    read->setImage(fileBytes);
    read->setPImageValue(new QImage(image));
    read->setCompletionImageWidth(5);

    const QList<VideoControlOSD *> packed
        = LayerRecords::packPending({ made.get(), read.get(), made.get(), nullptr });
    QCOMPARE(packed, QList<VideoControlOSD *>({ made.get() }));
    QCOMPARE(made->image(), expected);
    QVERIFY(!LayerRecords::isPackPending(made.get()));

    LayerRecords::dropPacked(packed);
    QVERIFY(made->image().isEmpty());
    QCOMPARE(LayerRecords::packedBytes(made.get()), expected);
    QCOMPARE(read->image(), fileBytes);
    QCOMPARE(LayerRecords::packedBytes(read.get()), fileBytes);
    QVERIFY(LayerRecords::packedBytes(nullptr).isEmpty());
}

void LayerRecordsTest::cutImageOf_data()
{
    QTest::addColumn<QRect>("cropRect");
    QTest::addColumn<QRect>("expected"); // null: no image
    const int least = std::numeric_limits<int>::min();
    const int most = std::numeric_limits<int>::max();
    const QRect whole(0, 0, 6, 4);
    QTest::newRow("unset") << QRect() << whole;
    QTest::newRow("inside") << QRect(QPoint(1, 1), QPoint(3, 2))
                            << QRect(QPoint(1, 1), QPoint(3, 2));
    QTest::newRow("over the right edge")
        << QRect(QPoint(4, 0), QPoint(9, 1)) << QRect(QPoint(4, 0), QPoint(5, 1));
    QTest::newRow("beside the image") << QRect(QPoint(6, 0), QPoint(9, 3)) << QRect();
    QTest::newRow("given right to left")
        << QRect(QPoint(3, 3), QPoint(0, 0)) << QRect(QPoint(0, 0), QPoint(3, 3));
    // Corners at the ends of the int range, as a hostile file holds them: no overflow.
    QTest::newRow("the whole int range")
        << QRect(QPoint(least, least), QPoint(most, most)) << whole;
    QTest::newRow("least corners, unset-like")
        << QRect(QPoint(least, least), QPoint(most, least)) << QRect();
    QTest::newRow("most corners turned round")
        << QRect(QPoint(most, most), QPoint(least, least)) << whole;
}

// The part of a picture inside a crop rectangle: bounded by the picture, whatever the
// rectangle's corners.
void LayerRecordsTest::cutImageOf()
{
    QFETCH(QRect, cropRect);
    QFETCH(QRect, expected);
    const QImage image = sourceImage(QSize(6, 4));
    const QImage cut = LayerRecords::cutImageOf(image, cropRect);
    if (expected.isNull()) {
        QVERIFY(cut.isNull());
        return;
    }
    QCOMPARE(cut, image.copy(expected));
    if (expected == image.rect())
        QCOMPARE(cut.constBits(), image.constBits());
}

QTEST_MAIN(LayerRecordsTest)
#include "tst_layerrecords.moc"
