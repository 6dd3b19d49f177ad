/*
 * Checks the keying functions, which replace by a fill colour the pixels whose red, green and blue
 * all lie in inclusive ranges, against a slow reference that works one pixel at a time. Seeded
 * noise images in a table of formats go through keyImageInRanges and the reference, and the two
 * results are compared by pixel bytes and by count. The same sources then go through
 * keyImageInRangesInto, which writes to a second buffer and hands over finished lines. Smaller
 * tests fix the range ends, the full ranges and the targets that the second function must refuse.
 */
#include "colourkey/colourkeyer.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>

namespace {

// The keying rule pixel by pixel, as the panel defines it. Indexed images are first
// turned into the 32-bit image of the same colours, since they cannot hold the fill.
// *keyed counts the pixels replaced.
QImage referenceKey(QImage image, const QColor &lo, const QColor &hi, const QColor &fill,
                    qint64 *keyed)
{
    *keyed = 0;
    // One reversed range makes the rule match nothing: with green 200..100 no pixel passes, and an
    // indexed image must then stay indexed instead of being converted for no change.
    const bool anyRange
        = lo.red() <= hi.red() && lo.green() <= hi.green() && lo.blue() <= hi.blue();
    // A palette with transparent entries needs ARGB32 to keep its alpha; an opaque one becomes
    // RGB32. The keying functions must choose the same format, because sameImage() compares
    // formats first.
    if (image.format() == QImage::Format_Indexed8 && anyRange && fill.isValid())
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Building a QColor from a QRgb drops the alpha, so pixels match by colour alone,
            // whatever their transparency.
            const QColor c(image.pixel(x, y));
            if (fill.isValid() && lo.red() <= c.red() && c.red() <= hi.red()
                && lo.green() <= c.green() && c.green() <= hi.green() && lo.blue() <= c.blue()
                && c.blue() <= hi.blue()) {
                // The fill is written with its own alpha and converted to the image's format. An
                // invalid fill is ruled out in the condition above; otherwise the count would rise
                // for pixels that were not changed.
                image.setPixelColor(x, y, fill);
                ++*keyed;
            }
        }
    }
    return image;
}

// Component values that sit on or next to the range ends used below, mixed with noise.
uchar sampleByte(QRandomGenerator &random)
{
    // Neighbours such as 63, 64, 65 lie just outside, on and just inside an end at 64, where a
    // wrong comparison shows.
    static const uchar edges[]
        = { 0, 1, 9, 10, 11, 63, 64, 65, 127, 128, 129, 190, 191, 192, 253, 254, 255 };
    // About half the draws come from the edge list. Plain noise would hit a given value only once
    // in 256 draws, too seldom to test the ends in small images.
    if (random.bounded(2))
        return edges[random.bounded(int(sizeof(edges)))];
    return uchar(random.bounded(256));
}

// The same arguments give the same image again, which matchesPerPixelDefinition() uses to rebuild
// a source and show that keying a copy left it alone.
QImage makeImage(QImage::Format format, bool alphaPalette, int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8) {
        QVector<QRgb> table;
        // The palette has 200 entries, fewer than a byte can index, so the pixel indexes below are
        // bounded by table.size() to stay inside it.
        for (int i = 0; i < 200; ++i) {
            // With alpha fixed at 255 the image reports no alpha channel, which decides between
            // RGB32 and ARGB32 when it is keyed.
            const int a = alphaPalette ? sampleByte(random) : 255;
            table.append(qRgba(sampleByte(random), sampleByte(random), sampleByte(random), a));
        }
        image.setColorTable(table);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.scanLine(y)[x] = uchar(random.bounded(table.size()));
        }
        return image;
    }
    // Only the pixel bytes are filled. Seven RGB888 pixels take 21 bytes, but QImage pads the line
    // to 24, and the last three are neither written here nor compared by sameImage().
    const int rowBytes = width * image.depth() / 8;
    for (int y = 0; y < height; ++y) {
        // Raw bytes also give values that a colour setter would not, such as premultiplied
        // components greater than their alpha; the keying must agree with the reference on those
        // too.
        for (int i = 0; i < rowBytes; ++i)
            image.scanLine(y)[i] = sampleByte(random);
    }
    return image;
}

// Same format, size and pixel bytes (row padding left out); names the first difference.
bool sameImage(const QImage &actual, const QImage &expected, QString *why)
{
    if (actual.format() != expected.format() || actual.size() != expected.size()) {
        *why = QString("format/size %1 %2x%3, expected %4 %5x%6")
                   .arg(actual.format())
                   .arg(actual.width())
                   .arg(actual.height())
                   .arg(expected.format())
                   .arg(expected.width())
                   .arg(expected.height());
        return false;
    }
    // Whole pixels are compared, so in RGB32 and RGBX8888 the fourth byte counts as well: a pixel
    // that is not keyed must keep even its unused byte.
    const int bpp = actual.depth() / 8;
    for (int y = 0; y < actual.height(); ++y) {
        const uchar *a = actual.constScanLine(y);
        const uchar *e = expected.constScanLine(y);
        for (int x = 0; x < actual.width(); ++x) {
            if (std::memcmp(a + x * bpp, e + x * bpp, size_t(bpp)) != 0) {
                *why = QString("pixel (%1,%2): %3, expected %4")
                           .arg(x)
                           .arg(y)
                           .arg(QByteArray(reinterpret_cast<const char *>(a + x * bpp), bpp)
                                    .toHex()
                                    .constData())
                           .arg(QByteArray(reinterpret_cast<const char *>(e + x * bpp), bpp)
                                    .toHex()
                                    .constData());
                return false;
            }
        }
    }
    return true;
}

// alphaPalette matters for Indexed8 only; makeImage() ignores it for the other formats.
struct FormatCase {
    const char *name;
    QImage::Format format;
    bool alphaPalette;
};

const FormatCase formatCases[] = {
    { "RGB32", QImage::Format_RGB32, false },
    { "ARGB32", QImage::Format_ARGB32, false },
    { "ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied, false },
    { "RGBA8888", QImage::Format_RGBA8888, false },
    { "RGBX8888", QImage::Format_RGBX8888, false },
    { "RGBA8888_Premultiplied", QImage::Format_RGBA8888_Premultiplied, false },
    { "RGB888", QImage::Format_RGB888, false },
    { "BGR888", QImage::Format_BGR888, false },
    { "Indexed8", QImage::Format_Indexed8, false },
    { "Indexed8 alpha palette", QImage::Format_Indexed8, true },
    { "Grayscale8", QImage::Format_Grayscale8, false },
    { "RGB16", QImage::Format_RGB16, false },
};

} // namespace

// Lets the enum be stored in a QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(KeyingVectors)

class TestColourKeyer : public QObject {
    Q_OBJECT

private slots:
    void rangeEndsAreIncluded_data();
    void rangeEndsAreIncluded();
    void fullRangesReplaceEveryPixel_data();
    void fullRangesReplaceEveryPixel();
    void matchesPerPixelDefinition_data();
    void matchesPerPixelDefinition();
    void onePassRefusesAnotherShape_data();
    void onePassRefusesAnotherShape();
};

void TestColourKeyer::rangeEndsAreIncluded_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<bool>("keyed");

    // Range red 10..40, green 20..50, blue 30..60.
    const struct {
        const char *name;
        QColor pixel;
        bool keyed;
    } rows[] = {
        { "all low ends", QColor(10, 20, 30), true }, { "all high ends", QColor(40, 50, 60), true },
        { "mixed ends", QColor(10, 50, 30), true },   { "red below", QColor(9, 20, 30), false },
        { "red above", QColor(41, 50, 60), false },   { "green below", QColor(10, 19, 30), false },
        { "green above", QColor(40, 51, 60), false }, { "blue below", QColor(10, 20, 29), false },
        { "blue above", QColor(40, 50, 61), false },
    };
    // Covers four-byte pixels in two channel orders and three-byte pixels.
    const struct {
        const char *name;
        QImage::Format format;
    } formats[] = { { "RGB32", QImage::Format_RGB32 },
                    { "RGBA8888", QImage::Format_RGBA8888 },
                    { "RGB888", QImage::Format_RGB888 } };
    for (const auto &f : formats) {
        for (const auto &row : rows)
            QTest::addRow("%s, %s", row.name, f.name) << int(f.format) << row.pixel << row.keyed;
    }
}

void TestColourKeyer::rangeEndsAreIncluded()
{
    QFETCH(int, format);
    QFETCH(QColor, pixel);
    QFETCH(bool, keyed);

    QImage image(2, 1, QImage::Format(format));
    image.setPixelColor(0, 0, pixel);
    // The second pixel is outside every range, so a keying that runs on past the match or ignores
    // the ranges changes it.
    image.setPixelColor(1, 0, QColor(200, 200, 200));
    const QColor fill(1, 2, 3);
    const qint64 count = keyImageInRanges(image, QColor(10, 20, 30), QColor(40, 50, 60), fill);

    QCOMPARE(count, keyed ? 1 : 0);
    QCOMPARE(image.pixelColor(0, 0), keyed ? fill : pixel);
    QCOMPARE(image.pixelColor(1, 0), QColor(200, 200, 200));
}

void TestColourKeyer::fullRangesReplaceEveryPixel_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("alphaPalette");
    for (const FormatCase &c : formatCases)
        QTest::newRow(c.name) << int(c.format) << c.alphaPalette;
}

void TestColourKeyer::fullRangesReplaceEveryPixel()
{
    QFETCH(int, format);
    QFETCH(bool, alphaPalette);

    // A width of 7 leaves padding after RGB888 and RGB16 lines. The count must be 28, the pixels,
    // without anything from the padding.
    QImage image = makeImage(QImage::Format(format), alphaPalette, 7, 4, 11);
    const QColor fill(12, 34, 56);
    QCOMPARE(keyImageInRanges(image, QColor(0, 0, 0), QColor(255, 255, 255), fill), qint64(7 * 4));

    // An indexed image becomes the 32-bit image of its colours; others keep their format.
    const QImage::Format expectedFormat = format != QImage::Format_Indexed8
        ? QImage::Format(format)
        : (alphaPalette ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QCOMPARE(image.format(), expectedFormat);
    // The fill is sent through a one-pixel image of the same format to learn what that format
    // makes of it: RGB16 keeps 5, 6 and 5 bits and Grayscale8 a single level, so (12,34,56) cannot
    // come back unchanged there.
    QImage one(1, 1, expectedFormat);
    one.setPixelColor(0, 0, fill);
    const QColor expected = one.pixelColor(0, 0);
    // For formats with 8 bits per channel the expected colour must be the fill itself, so that the
    // comparison below does not rest on a value already altered.
    if (format != QImage::Format_Grayscale8 && format != QImage::Format_RGB16)
        QCOMPARE(expected, fill);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), expected);
    }
}

void TestColourKeyer::matchesPerPixelDefinition_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("alphaPalette");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<KeyingVectors>("vectors");

    // 23 pixels take every step of the vector loops: 16 and 4 at a time, then one by one;
    // 59 take the AVX2 loop's 32 and 8 at a time before them.
    const QSize sizes[] = { QSize(1, 1), QSize(3, 5), QSize(23, 2), QSize(59, 2), QSize(1921, 3) };
    for (const FormatCase &c : formatCases) {
        // A width of 1921 is 60 steps of 32 and one pixel over, so a long run still ends in a
        // single-pixel rest; several lines show that each starts at its own offset.
        for (const QSize &s : sizes) {
            // Every format and size runs twice, so the SSE2 path is also tested on machines where
            // Widest picks something wider.
            QTest::addRow("%s %dx%d", c.name, s.width(), s.height())
                << int(c.format) << c.alphaPalette << s << KeyingVectors::Widest;
            QTest::addRow("%s %dx%d SSE2", c.name, s.width(), s.height())
                << int(c.format) << c.alphaPalette << s << KeyingVectors::Sse2;
        }
    }
}

void TestColourKeyer::matchesPerPixelDefinition()
{
    QFETCH(int, format);
    QFETCH(bool, alphaPalette);
    QFETCH(QSize, size);
    QFETCH(KeyingVectors, vectors);

    // Fills with alpha 128, 1 and 0 show how a transparent fill is stored in each format,
    // premultiplied ones included. Green 200..100 is an empty range and QColor() an invalid fill:
    // both must leave the image as it was and count 0.
    const struct {
        const char *name;
        QColor lo, hi, fill;
    } cases[] = {
        { "full", QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 0) },
        { "middle", QColor(64, 1, 128), QColor(191, 254, 255), QColor(200, 100, 50, 128) },
        { "one colour", QColor(128, 128, 128), QColor(128, 128, 128), QColor(17, 33, 99, 1) },
        { "ends", QColor(0, 63, 190), QColor(65, 192, 255), QColor::fromRgbF(0.3, 0.6, 0.91, 0.5) },
        { "near ends", QColor(10, 9, 1), QColor(254, 253, 254), QColor(255, 255, 255, 0) },
        { "empty green", QColor(10, 200, 10), QColor(250, 100, 250), QColor(255, 0, 0) },
        { "invalid fill", QColor(0, 0, 0), QColor(255, 255, 255), QColor() },
    };
    quint32 seed = 1;
    for (const auto &c : cases) {
        // The seed goes up here, so seed - 1 further down names this same source.
        const QImage source
            = makeImage(QImage::Format(format), alphaPalette, size.width(), size.height(), seed++);
        // Shares the source's buffer until it is written to, so keying has to detach the copy
        // first.
        QImage keyed = source;
        const qint64 count = keyImageInRanges(keyed, c.lo, c.hi, c.fill, vectors);
        qint64 expectedCount = 0;
        QString why;
        if (!sameImage(keyed, referenceKey(source, c.lo, c.hi, c.fill, &expectedCount), &why))
            QFAIL(qPrintable(QString("%1: %2").arg(c.name, why)));
        if (count != expectedCount)
            QFAIL(qPrintable(QString("%1: %2 pixels counted, %3 keyed")
                                 .arg(c.name)
                                 .arg(count)
                                 .arg(expectedCount)));
        // The caller's other copies share nothing with the keyed image.
        QVERIFY(sameImage(
            source,
            makeImage(QImage::Format(format), alphaPalette, size.width(), size.height(), seed - 1),
            &why));

        // In one pass into another buffer (left dirty by earlier pixels): the same pixels and
        // count, each line handed over once, in order, as it ends up.
        QImage into(source.size(), source.format());
        into.fill(0x5a5a5a5au);
        QList<int> rows;
        bool rowsAsKept = true;
        const qint64 intoCount = keyImageInRangesInto(
            source, into, c.lo, c.hi, c.fill,
            [&](int y, const uchar *line) {
                // The line handed over must be the target's own memory, not a scratch copy.
                // constScanLine() is used because scanLine() could detach the image and give
                // another address.
                rows.append(y);
                rowsAsKept = rowsAsKept && line == into.constScanLine(y);
            },
            vectors);
        // Formats that keysInOnePass() turns down must answer -1 without calling back once; the
        // comparisons below do not apply to them.
        if (!keysInOnePass(source.format())) {
            QCOMPARE(intoCount, qint64(-1));
            QVERIFY(rows.isEmpty());
            continue;
        }
        if (!sameImage(into, referenceKey(source, c.lo, c.hi, c.fill, &expectedCount), &why))
            QFAIL(qPrintable(QString("%1, one pass: %2").arg(c.name, why)));
        // expectedCount was set again by the reference call just above, so it belongs to this
        // second comparison.
        QCOMPARE(intoCount, expectedCount);
        QCOMPARE(rows.size(), source.height());
        for (int y = 0; y < rows.size(); ++y)
            QCOMPARE(rows[y], y);
        QVERIFY(rowsAsKept);
    }
}

void TestColourKeyer::onePassRefusesAnotherShape_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::newRow("other size") << QSize(5, 4) << int(QImage::Format_RGB32);
    QTest::newRow("other format") << QSize(4, 4) << int(QImage::Format_ARGB32);
    // An empty size stands for a null image; the format is then not used.
    QTest::newRow("null") << QSize() << int(QImage::Format_RGB32);
}

// A target of another size or format is left as it was.
void TestColourKeyer::onePassRefusesAnotherShape()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(qRgb(1, 2, 3));
    QImage into = size.isEmpty() ? QImage() : QImage(size, QImage::Format(format));
    if (!into.isNull())
        into.fill(0x12345678u);
    // copy() makes a deep copy. A plain assignment would share the buffer, and a write through a
    // raw pointer would change both images and go unnoticed.
    const QImage before = into.copy();
    QCOMPARE(
        keyImageInRangesInto(source, into, QColor(0, 0, 0), QColor(255, 255, 255), QColor(9, 9, 9)),
        qint64(-1));
    QCOMPARE(into, before);
    // Nor is a picture keyed into its own buffer.
    QImage same = source;
    // This target has the source's size and format, so the shared buffer is the only reason left
    // to refuse it.
    QCOMPARE(
        keyImageInRangesInto(source, same, QColor(0, 0, 0), QColor(255, 255, 255), QColor(9, 9, 9)),
        qint64(-1));
}

QTEST_MAIN(TestColourKeyer)
#include "tst_colourkeyer.moc"
