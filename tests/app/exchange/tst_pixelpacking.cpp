/*
 * Checks packPixels, unpackPixels and unpackPixelsRgb32, which turn images into rows of blue,
 * green, red bytes without line padding and back. Small cases compare with bytes written out by
 * hand; the data-driven ones compare with slow per-pixel versions of both directions, which serve
 * as the definition of the format. The inputs are images and byte arrays made from fixed seeds, so
 * a failing row fails again with the same data. The last test looks at how the memory of a large
 * packed array is mapped rather than at its content.
 */
#include "exchange/pixelpacking.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

#include <QFile>

#include <memory>

// Lets the enum itself be a test data column, read back with QFETCH.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// The per-pixel definition of the packing, through image.pixel(x, y).
QByteArray referencePack(const QImage &image)
{
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // pixel() gives plain 0xAARRGGBB for every image format, with palettes looked up and
            // premultiplied colours divided by their alpha. The alpha is then left out: qRgb(16,
            // 32, 48) is 0xff102030 and gives the bytes 30 20 10.
            const QRgb p = image.pixel(x, y);
            bytes.append(char(p & 0xff));
            bytes.append(char((p >> 8) & 0xff));
            bytes.append(char((p >> 16) & 0xff));
        }
    }
    return bytes;
}

// The per-pixel definition of the unpacking; columns the rows do not reach stay opaque black.
QImage referenceUnpack(const QByteArray &bytes, int width, int height, int completionWidth)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // An opaque fill, so pixels that the loop below never sets still have alpha 255.
    image.fill(QColor(0, 0, 0));
    // Bytes past the end read as 0, so a pixel cut off in the middle keeps the channels it has.
    // The index is 64-bit and is narrowed only after the bounds check.
    const auto byteAt = [&bytes](qint64 k) { return k < bytes.size() ? uchar(bytes[int(k)]) : 0; };
    qint64 k = 0;
    for (int y = 0; y < height; ++y) {
        // k moves on for every pixel of a packed row, shown or not. With width 2 and
        // completionWidth 3, the second row starts at byte 9 and the third pixel of each row is
        // passed over.
        for (int i = 0; i < completionWidth; ++i, k += 3) {
            if (i < width)
                image.setPixel(i, y, qRgba(byteAt(k + 2), byteAt(k + 1), byteAt(k), 255));
        }
    }
    return image;
}

// Fills whole scan lines with raw bytes, whatever they mean in the format; for premultiplied
// formats a colour may thus exceed its alpha.
QImage randomImage(int width, int height, QImage::Format format, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        // Runs to bytesPerLine, so the padding is random too: a 3 pixel RGB888 line has 9 pixel
        // bytes and 3 of padding. Code that packs padding by mistake then gives wrong bytes.
        for (int i = 0; i < image.bytesPerLine(); ++i)
            line[i] = uchar(rng.bounded(256));
    }
    return image;
}

QByteArray randomBytes(int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(rng.bounded(256));
    return bytes;
}

// An 8-bit palette PNG with translucent palette entries, read back as Indexed8.
QImage palettePng(int width, int height, quint32 seed)
{
    QImage indexed = randomImage(width, height, QImage::Format_Indexed8, seed);
    QVector<QRgb> table;
    // A seed of its own, so that the palette does not repeat the random sequence behind the
    // indices. With 256 entries every index byte has a colour.
    QRandomGenerator rng(seed + 1);
    for (int i = 0; i < 256; ++i)
        table.append(rng.generate());
    indexed.setColorTable(table);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    indexed.save(&buffer, "PNG");
    return QImage::fromData(png, "PNG");
}

// A 16-bit 5-6-5 bitfield BMP, as a paint program writes it.
QImage bmp16(int width, int height, quint32 seed)
{
    QByteArray file;
    // Appends the low count bytes of value, least significant first, as BMP stores its numbers:
    // put(0x07e0, 4) gives e0 07 00 00.
    const auto put = [&file](quint32 value, int count) {
        for (int i = 0; i < count; ++i)
            file.append(char((value >> (8 * i)) & 0xff));
    };
    // File header, info header and the three colour masks: 66 bytes, which is also the offset at
    // which the pixels start.
    constexpr int kHeaderBytes = 14 + 40 + 12;
    // BMP rows are padded to a multiple of four bytes: width 3 gives (6 + 3) & ~3 = 8, width 1921
    // gives 3844.
    const int rowBytes = (width * 2 + 3) & ~3;
    file.append("BM");
    put(kHeaderBytes + rowBytes * height, 4);
    put(0, 4);
    put(kHeaderBytes, 4);
    put(40, 4); // BITMAPINFOHEADER
    put(quint32(width), 4);
    put(quint32(height), 4);
    put(1, 2);
    put(16, 2);
    put(3, 4); // BI_BITFIELDS
    put(rowBytes * height, 4);
    file.append(16, '\0'); // resolution and palette counts
    // The masks for red, green and blue, in that order; they must directly follow the 40-byte
    // header and come before the pixels.
    put(0xf800, 4);
    put(0x07e0, 4);
    put(0x001f, 4);
    file.append(randomBytes(rowBytes * height, seed));
    return QImage::fromData(file, "BMP");
}

// Makes the image for a kind by its exact name, so the names here and in packMatchesPerPixel_data
// must be changed together. An unknown name yields a null image, which that test's format check
// rejects.
QImage makeImage(const char *kind, int width, int height, quint32 seed)
{
    const QByteArray name(kind);
    if (name == "palette PNG")
        return palettePng(width, height, seed);
    if (name == "16-bit BMP")
        return bmp16(width, height, seed);
    if (name == "Indexed8 short table") {
        QImage image = randomImage(width, height, QImage::Format_Indexed8, seed);
        // Two colours for index bytes that run from 0 to 255: almost all pixels point past the
        // table. Packing has to agree with what pixel() returns for them.
        image.setColorTable({ qRgb(1, 2, 3), qRgba(200, 100, 50, 20) });
        return image;
    }
    // Converting from ARGB32 keeps each colour at or below its alpha, unlike the "raw" kind below,
    // where the bytes are arbitrary.
    if (name == "ARGB32_Premultiplied") // valid premultiplied values, as painting makes them
        return randomImage(width, height, QImage::Format_ARGB32, seed)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (name == "RGB16")
        return randomImage(width, height, QImage::Format_RGB16, seed);
    const struct {
        const char *name;
        QImage::Format format;
    } raw[] = {
        { "RGB32", QImage::Format_RGB32 },
        { "ARGB32", QImage::Format_ARGB32 },
        { "ARGB32_Premultiplied raw", QImage::Format_ARGB32_Premultiplied },
        { "RGBA8888", QImage::Format_RGBA8888 },
        { "RGBX8888", QImage::Format_RGBX8888 },
        { "RGBA8888_Premultiplied", QImage::Format_RGBA8888_Premultiplied },
        { "RGB888", QImage::Format_RGB888 },
        { "BGR888", QImage::Format_BGR888 },
        { "Grayscale8", QImage::Format_Grayscale8 },
        { "RGB30 (converted)", QImage::Format_RGB30 },
        { "ARGB4444_Premultiplied (converted)", QImage::Format_ARGB4444_Premultiplied },
        { "RGBA64 (converted)", QImage::Format_RGBA64 },
    };
    for (const auto &entry : raw) {
        if (name == entry.name)
            return randomImage(width, height, entry.format, seed);
    }
    return {};
}

} // namespace

class TestPixelPacking : public QObject {
    Q_OBJECT

private slots:
    void twoByOne();
    void nullImage();
    void emptyArray();
    void refusedSizes_data();
    void refusedSizes();
    void widerCompletionSkipsPixels();
    void missingBytesAreOpaqueBlack();
    void opaqueRoundTrip();
    void packMatchesPerPixel_data();
    void packMatchesPerPixel();
    void unpackMatchesPerPixel_data();
    void unpackMatchesPerPixel();
    void largeArraysAskForHugePages_data();
    void largeArraysAskForHugePages();
};

void TestPixelPacking::twoByOne()
{
    // The expected bytes are literals, so this pins the byte order without help from the reference
    // functions.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(16, 32, 48));
    image.setPixel(1, 0, qRgb(64, 80, 96));
    int completionWidth = -1;
    const QByteArray packed = packPixels(image, &completionWidth);
    QCOMPARE(packed, QByteArray("\x30\x20\x10\x60\x50\x40", 6));
    QCOMPARE(completionWidth, 2);

    const std::unique_ptr<QImage> unpacked(unpackPixels(packed, 2, 1, 2));
    QVERIFY(unpacked);
    QCOMPARE(unpacked->format(), QImage::Format_RGBA8888);
    QCOMPARE(unpacked->pixel(0, 0), qRgb(16, 32, 48));
    QCOMPARE(unpacked->pixel(1, 0), qRgb(64, 80, 96));
}

void TestPixelPacking::nullImage()
{
    // Starts at a value other than 0, so the check shows that packPixels writes the width even
    // when there is nothing to pack.
    int completionWidth = 7;
    QVERIFY(packPixels(QImage(), &completionWidth).isEmpty());
    QCOMPARE(completionWidth, 0);
    QVERIFY(packPixels(QImage(), nullptr).isEmpty());
}

void TestPixelPacking::emptyArray()
{
    // No bytes at all is refused, while an array that is merely too short still gives an image, as
    // missingBytesAreOpaqueBlack shows.
    QCOMPARE(unpackPixels(QByteArray(), 2, 1, 2), nullptr);
}

void TestPixelPacking::refusedSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("completionWidth");
    // The zero image width is what is refused here. A completion width of 0 with a real size is
    // accepted: the "narrower completion 1x1" row of unpackMatchesPerPixel has one.
    QTest::newRow("zero width") << 0 << 1 << 0;
    QTest::newRow("negative width") << -2 << 1 << 2;
    QTest::newRow("negative height") << 2 << -1 << 2;
    QTest::newRow("negative completion width") << 2 << 1 << -2;
    QTest::newRow("huge width") << (1 << 30) << 1 << 1;
    QTest::newRow("huge height") << 1 << (1 << 30) << 1;
    QTest::newRow("huge completion width") << 2 << 1 << (1 << 30);
    // 30000 * 30000 * 3 is 2,700,000,000, above the int limit of 2,147,483,647, though each side
    // alone is harmless.
    QTest::newRow("width x height x 3 overflows") << 30000 << 30000 << 30000;
    QTest::newRow("int limits") << std::numeric_limits<int>::max()
                                << std::numeric_limits<int>::max()
                                << std::numeric_limits<int>::max();
}

void TestPixelPacking::refusedSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, completionWidth);
    // The array is not empty, so the refusal must come from the sizes.
    QCOMPARE(unpackPixels(QByteArray(12, '\x7f'), width, height, completionWidth), nullptr);
    QVERIFY(unpackPixelsRgb32(QByteArray(12, '\x7f'), width, height, completionWidth).isNull());
}

void TestPixelPacking::widerCompletionSkipsPixels()
{
    // Rows of three pixels, of which the first two are shown.
    const QByteArray bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09"
                           "\x11\x12\x13\x14\x15\x16\x17\x18\x19",
                           18);
    // Row 1 starts at byte 9, after three packed pixels, not at byte 6. The bytes 07 08 09 and 17
    // 18 19 belong to the third pixels and must not show up.
    const std::unique_ptr<QImage> image(unpackPixels(bytes, 2, 2, 3));
    QVERIFY(image);
    QCOMPARE(image->size(), QSize(2, 2));
    QCOMPARE(image->pixel(0, 0), qRgb(3, 2, 1));
    QCOMPARE(image->pixel(1, 0), qRgb(6, 5, 4));
    QCOMPARE(image->pixel(0, 1), qRgb(0x13, 0x12, 0x11));
    QCOMPARE(image->pixel(1, 1), qRgb(0x16, 0x15, 0x14));
}

void TestPixelPacking::missingBytesAreOpaqueBlack()
{
    // One whole pixel, one whole pixel, then only the blue byte of the third.
    const QByteArray bytes("\x0a\x0b\x0c\x1a\x1b\x1c\x2a", 7);
    const std::unique_ptr<QImage> image(unpackPixels(bytes, 2, 2, 2));
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), qRgb(0x0c, 0x0b, 0x0a));
    QCOMPARE(image->pixel(1, 0), qRgb(0x1c, 0x1b, 0x1a));
    // Bytes 6 to 8 belong to this pixel and only byte 6, the blue one, exists; green and red
    // become 0. qRgb has alpha 255, so the comparison also demands an opaque pixel.
    QCOMPARE(image->pixel(0, 1), qRgb(0, 0, 0x2a));
    QCOMPARE(image->pixel(1, 1), qRgb(0, 0, 0));
}

void TestPixelPacking::opaqueRoundTrip()
{
    const QImage original = randomImage(37, 11, QImage::Format_RGB32, 5);
    int completionWidth = 0;
    const QByteArray packed = packPixels(original, &completionWidth);
    QCOMPARE(packed.size(), 37 * 11 * 3);
    const std::unique_ptr<QImage> unpacked(
        unpackPixels(packed, original.width(), original.height(), completionWidth));
    QVERIFY(unpacked);
    // QImage equality needs equal formats, hence the conversion. For RGB32 it ignores the unused
    // fourth byte, which is random in the original.
    QCOMPARE(unpacked->convertToFormat(QImage::Format_RGB32), original);

    // Alpha is dropped on the way: a translucent image comes back opaque.
    const QImage translucent = randomImage(5, 3, QImage::Format_ARGB32, 6);
    const std::unique_ptr<QImage> opaque(unpackPixels(packPixels(translucent, nullptr), 5, 3, 5));
    QVERIFY(opaque);
    for (int y = 0; y < 3; ++y) {
        // The colour must come back unscaled by the dropped alpha; only the alpha bits differ from
        // the source.
        for (int x = 0; x < 5; ++x)
            QCOMPARE(opaque->pixel(x, y), translucent.pixel(x, y) | 0xff000000);
    }
}

void TestPixelPacking::packMatchesPerPixel_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QImage::Format>("format");
    // The format column is what makeImage must deliver. It guards the kinds that go through a file
    // reader: a palette PNG that came back as RGB32 would no longer test the Indexed8 case.
    const struct {
        const char *kind;
        QImage::Format format;
    } kinds[] = {
        { "RGB32", QImage::Format_RGB32 },
        { "ARGB32", QImage::Format_ARGB32 },
        { "ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied },
        { "ARGB32_Premultiplied raw", QImage::Format_ARGB32_Premultiplied },
        { "RGBA8888", QImage::Format_RGBA8888 },
        { "RGBX8888", QImage::Format_RGBX8888 },
        { "RGBA8888_Premultiplied", QImage::Format_RGBA8888_Premultiplied },
        { "RGB888", QImage::Format_RGB888 },
        { "BGR888", QImage::Format_BGR888 },
        { "palette PNG", QImage::Format_Indexed8 },
        { "Indexed8 short table", QImage::Format_Indexed8 },
        { "Grayscale8", QImage::Format_Grayscale8 },
        { "RGB16", QImage::Format_RGB16 },
        // Qt reads a 16-bit BMP into RGB32.
        { "16-bit BMP", QImage::Format_RGB32 },
        { "RGB30 (converted)", QImage::Format_RGB30 },
        { "ARGB4444_Premultiplied (converted)", QImage::Format_ARGB4444_Premultiplied },
        { "RGBA64 (converted)", QImage::Format_RGBA64 },
    };
    // Three pixels leave line padding in the 8-, 16- and 24-bit formats, and 1921 gives a long
    // line of odd length.
    const QSize sizes[] = { { 1, 1 }, { 3, 5 }, { 1921, 3 } };
    quint32 seed = 100;
    for (const auto &kind : kinds) {
        for (const QSize &size : sizes) {
            QTest::addRow("%s %dx%d", kind.kind, size.width(), size.height())
                << makeImage(kind.kind, size.width(), size.height(), ++seed) << kind.format;
        }
    }
}

void TestPixelPacking::packMatchesPerPixel()
{
    QFETCH(QImage, image);
    QFETCH(QImage::Format, format);
    QCOMPARE(image.format(), format);

    // pixel() warns about every index past the colour table; the reference reads them on purpose.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    const QByteArray expected = referencePack(image);
    // Filter rules apply to the whole process, so the silence is kept to the reference alone and
    // packPixels runs after it ends.
    QLoggingCategory::setFilterRules(QString());

    int completionWidth = -1;
    const QByteArray packed = packPixels(image, &completionWidth);
    QCOMPARE(completionWidth, image.width());
    QCOMPARE(packed.size(), expected.size());
    QVERIFY(packed == expected);
}

void TestPixelPacking::unpackMatchesPerPixel_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("completionWidth");
    const QSize sizes[] = { { 1, 1 }, { 3, 5 }, { 1921, 3 } };
    quint32 seed = 200;
    for (const QSize &size : sizes) {
        const int w = size.width();
        const int h = size.height();
        QTest::addRow("complete %dx%d", w, h) << randomBytes(w * h * 3, ++seed) << size << w;
        QTest::addRow("wider completion %dx%d", w, h)
            << randomBytes((w + 2) * h * 3, ++seed) << size << w + 2;
        // Rows of w / 2 pixels are read back to back, and the columns to their right stay black.
        // For width 3 that is one pixel a row, so 15 of the 45 bytes are used and the rest is
        // ignored.
        QTest::addRow("narrower completion %dx%d", w, h)
            << randomBytes(w * h * 3, ++seed) << size << w / 2;
        // Two bytes short leaves the last pixel its blue byte only.
        QTest::addRow("short array %dx%d", w, h) << randomBytes(w * h * 3 - 2, ++seed) << size << w;
        // Four bytes short removes the unshown last pixel (3 bytes) and the red byte of the last
        // shown one. For 1x1, 2 of 6 bytes remain.
        QTest::addRow("wider completion, last row short %dx%d", w, h)
            << randomBytes((w + 1) * h * 3 - 4, ++seed) << size << w + 1;
    }
}

void TestPixelPacking::unpackMatchesPerPixel()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(int, completionWidth);
    const std::unique_ptr<QImage> image(
        unpackPixels(bytes, size.width(), size.height(), completionWidth));
    QVERIFY(image);
    QCOMPARE(image->format(), QImage::Format_RGBA8888);
    const QImage reference = referenceUnpack(bytes, size.width(), size.height(), completionWidth);
    // Both are RGBA8888, so alpha is compared as well.
    QCOMPARE(*image, reference);

    // The 32-bit RGB form that an import shows: the same pixels.
    const QImage rgb32 = unpackPixelsRgb32(bytes, size.width(), size.height(), completionWidth);
    QCOMPARE(rgb32.format(), QImage::Format_RGB32);
    QCOMPARE(rgb32, reference.convertToFormat(QImage::Format_RGB32));
}

// The VmFlags of the mapping of /proc/self/smaps that holds address; empty when none does.
static QByteArray mappingFlags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return QByteArray();
    const auto at = quintptr(address);
    bool inside = false;
    // Stops on an empty line read rather than on atEnd(), which is unreliable for /proc files
    // because they report a size of 0. A blank line would still hold its newline.
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        // Tells a mapping's first line, which opens with a hexadecimal range such as 7f00-7f10,
        // from the attribute lines below it, such as "VmFlags: rd wr", whose first word holds a
        // colon.
        if (dash > 0 && space > dash && !line.left(space).contains(':')) {
            bool okLow = false, okHigh = false;
            const quintptr low = line.left(dash).toULongLong(&okLow, 16);
            const quintptr high = line.mid(dash + 1, space - dash - 1).toULongLong(&okHigh, 16);
            // The upper address is exclusive. Each new mapping sets the flag afresh, so a VmFlags
            // line counts only for the mapping it stands under.
            inside = okLow && okHigh && low <= at && at < high;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return QByteArray();
}

void TestPixelPacking::largeArraysAskForHugePages_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("huge");
    QTest::newRow("7680x4320") << QSize(7680, 4320) << true;
    // 2048 * 1024 * 3 is exactly 6 MiB, or three pages of 2 MiB; the 64x64 array has only 12,288
    // bytes.
    QTest::newRow("2048x1024") << QSize(2048, 1024) << true;
    QTest::newRow("64x64") << QSize(64, 64) << false;
}

// A new array for a large picture is advised as huge pages, which its first write then
// faults in 2 MiB at a time; the pixels are the same.
void TestPixelPacking::largeArraysAskForHugePages()
{
#ifndef Q_OS_LINUX
    QSKIP("huge pages are advised on Linux only");
#else
    QFETCH(QSize, size);
    QFETCH(bool, huge);
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QByteArray packed = packPixels(image, nullptr);
    QCOMPARE(packed.size(), size.width() * size.height() * 3);
    QCOMPARE(packed.left(6), QByteArray("\x1e\x14\x0a\x1e\x14\x0a"));
    QCOMPARE(packed.right(3), QByteArray("\x1e\x14\x0a"));
    // Looks up the middle of the array, because advice covers whole pages and the first and last
    // bytes may lie in a neighbouring mapping without the flag.
    const QByteArray flags = mappingFlags(packed.constData() + packed.size() / 2);
    if (flags.isEmpty())
        QSKIP("no /proc/self/smaps");
    // "hg" is the kernel's mark for a mapping advised to use huge pages. Splitting at spaces
    // compares whole flags, not parts of them.
    QCOMPARE(flags.split(' ').contains("hg"), huge);
#endif
}

// QImage works without a GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(TestPixelPacking)
#include "tst_pixelpacking.moc"
