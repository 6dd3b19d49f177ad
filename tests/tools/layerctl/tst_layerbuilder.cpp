// The records that "layerctl build" makes hold their images only, as the window's do: the
// builder's count of packed pixel bytes (which bounds a project) and every read of a
// record's packed pixels must still see width x height x 3 bytes of the image.
#include "layerbuilder.h"
#include "layermanifest.h"
#include "projectlayers.h"

#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"

#include "videocontrolosd.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Builds layer records from small PNG files and checks that the builder's byte count and each
// record's packed pixels agree with width x height x 3. initTestCase() saves the two pictures
// before any row runs, layerOf() turns a word such as "keyed" into a manifest layer, and
// countsPackedPixels() passes the layers to one builder and one project, so their bytes add up.
class LayerBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void countsPackedPixels_data();
    void countsPackedPixels();

private:
    ManifestLayer layerOf(const QString &kind) const;

    // Deletes the folder when the test object goes, so both pictures last for all the rows.
    QTemporaryDir dir;
    QString picture;
    QString textPixels;
};

namespace {

QImage gradient(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // qRgb keeps the low eight bits, so red wraps in the wider picture: x = 9 gives 270,
        // stored as 14.
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 30, y * 40, (x + y) * 10);
    }
    return image;
}

} // namespace

void LayerBuilderTest::initTestCase()
{
    QVERIFY(dir.isValid());
    picture = dir.filePath(QStringLiteral("picture.png"));
    textPixels = dir.filePath(QStringLiteral("text.png"));
    // The sizes differ so that a count tells which file was read. Rows of 7 * 3 = 21 bytes also
    // expose padding: 105 bytes packed, but 120 with rows rounded up to 24.
    QVERIFY(gradient(QSize(7, 5)).save(picture));
    QVERIFY(gradient(QSize(11, 4)).save(textPixels));
}

ManifestLayer LayerBuilderTest::layerOf(const QString &kind) const
{
    ManifestLayer layer;
    layer.picture = picture;
    if (kind == QLatin1String("text")) {
        layer.text = true;
        layer.picture = textPixels;
        layer.content = QStringLiteral("Hi");
    }
    // Matched as a part of the word, so "cropped keyed" gets both the key and the crop.
    if (kind.contains(QLatin1String("keyed"))) {
        layer.key.mode = ManifestKey::Mode::Ranges;
        layer.key.low = QColor(0, 0, 0);
        layer.key.high = QColor(100, 255, 255);
        layer.key.fill = QColor(1, 2, 3);
        layer.key.enabled = true;
    }
    if (kind.contains(QLatin1String("cropped"))) {
        layer.crop = QRect(1, 1, 4, 3);
        layer.cropSwitch = true;
    }
    return layer;
}

void LayerBuilderTest::countsPackedPixels_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("picture") << QStringList { "picture" } << qint64(7 * 5 * 3);
    QTest::newRow("keyed picture") << QStringList { "keyed" } << qint64(7 * 5 * 3);
    // The crop of 4 x 3 would give 36 bytes; 105 are expected because the whole picture is kept
    // and counted.
    QTest::newRow("cropped and keyed") << QStringList { "cropped keyed" } << qint64(7 * 5 * 3);
    QTest::newRow("text") << QStringList { "text" } << qint64(11 * 4 * 3);
    // Three pictures of 105 bytes and one text of 132 make 447.
    QTest::newRow("all") << QStringList { "picture", "keyed", "cropped keyed", "text" }
                         << qint64(3 * 7 * 5 * 3 + 11 * 4 * 3);
}

void LayerBuilderTest::countsPackedPixels()
{
    QFETCH(QStringList, kinds);
    QFETCH(qint64, bytes);
    // Shared by all kinds of a row; a new builder per layer would count only the last one.
    LayerBuilder builder;
    ProjectLayers project;
    for (const QString &kind : kinds) {
        Failure failure;
        QVERIFY2(builder.build(layerOf(kind), project, failure), qPrintable(failure.reason));
    }
    QCOMPARE(builder.pixelBytes(), bytes);
    QCOMPARE(int(project.layers().size()), kinds.size());
    for (const ProjectLayers::Layer &layer : project.layers()) {
        const VideoControlOSD *record = layer.record.get();
        // Checked first because the next line dereferences it.
        QVERIFY(record->PImageValue());
        const QImage image = *record->PImageValue();
        int completion = 0;
        // Packing the record's image again gives the reference, and also fills in the completion
        // width compared below.
        const QByteArray packed = packPixels(image, &completion);
        QCOMPARE(packed.size(), image.width() * image.height() * 3);
        QCOMPARE(LayerRecords::packedBytes(record), packed);
        QCOMPARE(record->completionImageWidth(), completion);
        QCOMPARE(record->OSDFileLength(), packed.size());
    }
}

QTEST_MAIN(LayerBuilderTest)
#include "tst_layerbuilder.moc"
