// The keying of a layer from its unkeyed picture and the key's settings, without a window.
#include "colourkey/layerkeyer.h"

#include <QTest>

// Lets the settings travel through QVariant, which the data column and QFETCH use. It must stand
// at global scope and before the first use.
Q_DECLARE_METATYPE(KeySettings)

namespace {

// Component values on and next to the range ends used below.
const int kLevels[] = { 0, 9, 10, 11, 99, 100, 101, 254, 255 };
// Nine levels, which gives levelPicture() 81 columns and 9 rows.
const int kLevelCount = int(sizeof(kLevels) / sizeof(kLevels[0]));

// Every combination of the levels once: red by column, green by column group, blue by row;
// with alpha, a varying alpha as well.
QImage levelPicture(QImage::Format format)
{
    // The 729 pixels stand for 9 x 9 x 9 colours. Column 23 has red kLevels[5] = 100 and green
    // kLevels[2] = 10, and row 8 has blue 255.
    QImage image(kLevelCount * kLevelCount, kLevelCount, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(kLevels[x % kLevelCount], kLevels[x / kLevelCount], kLevels[y],
                            (x * 7 + y * 13) % 256);
    }
    // A palette holds at most 256 entries, so the 729 colours are approximated here. The expected
    // result is worked out from the picture after this conversion. Going through RGB32 drops the
    // alpha first, and the flags ask for nearest colours rather than dithering.
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
    return image.convertToFormat(format);
}

// The keying rule pixel by pixel: a pixel whose red, green and blue (alpha ignored) all lie in
// the closed ranges takes the fill colour. An indexed picture is keyed as the 32-bit picture
// of the same colours, since it cannot hold the fill. *replaced counts the pixels replaced.
QImage referenceKey(QImage image, const KeySettings &s, qint64 *replaced)
{
    *replaced = 0;
    // A range is empty as soon as one channel has its minimum above its maximum. Then no pixel can
    // match, and an indexed picture keeps its format.
    const bool anyRange = s.rangeMin.red() <= s.rangeMax.red()
        && s.rangeMin.green() <= s.rangeMax.green() && s.rangeMin.blue() <= s.rangeMax.blue();
    if (image.format() == QImage::Format_Indexed8 && anyRange)
        image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QColor built from a QRgb ignores the alpha, which keeps it out of the decision.
            const QColor c(image.pixel(x, y));
            if (s.rangeMin.red() <= c.red() && c.red() <= s.rangeMax.red()
                && s.rangeMin.green() <= c.green() && c.green() <= s.rangeMax.green()
                && s.rangeMin.blue() <= c.blue() && c.blue() <= s.rangeMax.blue()) {
                // The image was passed by value, so writing detaches it and the caller's picture
                // stays as it was. A fill with alpha, such as 128, is stored with it in ARGB32.
                image.setPixelColor(x, y, s.fill);
                ++*replaced;
            }
        }
    }
    return image;
}

KeySettings settingsOf(const QColor &low, const QColor &high, const QColor &fill, bool enabled)
{
    KeySettings settings;
    settings.rangeMin = low;
    settings.rangeMax = high;
    settings.fill = fill;
    settings.keyEnabled = enabled;
    return settings;
}

// One keying with its crop, which may be null, reach past the picture or lie wholly outside it.
struct SettingsCase {
    const char *name;
    KeySettings settings;
    QRect crop;
};

QList<SettingsCase> settingsCases()
{
    // Without an indexed palette, exactly one pixel has this colour: column 47, row 7. The crop
    // covers columns 5 to 24 and rows 2 to 5, so its count is 0, which must not be confused with
    // the -1 for no crop.
    KeySettings picked
        = settingsOf(QColor(10, 100, 254), QColor(10, 100, 254), QColor(1, 2, 3), true);
    picked.picked = QColor(10, 100, 254);
    // In the unindexed formats, 10..100 takes the levels 10, 11, 99 and 100 in three channels, 64
    // pixels in all, and red 0..9 takes two levels out of nine, 162 pixels.
    return {
        { "first state", KeySettings(), QRect() },
        { "picked colour", picked, QRect(5, 2, 20, 4) },
        { "ends included",
          settingsOf(QColor(10, 10, 10), QColor(100, 100, 100), QColor(255, 0, 0, 128), false),
          QRect(70, 5, 50, 50) },
        { "one channel narrowed",
          settingsOf(QColor(0, 0, 0), QColor(9, 255, 255), QColor(0, 200, 0), true),
          QRect(200, 200, 5, 5) },
        { "empty range",
          settingsOf(QColor(101, 0, 0), QColor(100, 255, 255), QColor(0, 0, 255), false),
          QRect(0, 0, 9, 9) },
    };
}

// Stricter than QImage's comparison, which ignores the top byte of RGB32. Only the bytes that hold
// pixels are compared: an RGB888 line of 81 pixels uses 243 bytes but is padded to 244, and the
// padding has no defined value.
bool samePixels(const QImage &actual, const QImage &expected)
{
    if (actual.format() != expected.format() || actual.size() != expected.size())
        return false;
    for (int y = 0; y < actual.height(); ++y) {
        if (memcmp(actual.constScanLine(y), expected.constScanLine(y),
                   size_t(actual.width() * actual.depth() / 8))
            != 0)
            return false;
    }
    return true;
}

} // namespace

class TestLayerKeyer : public QObject {
    Q_OBJECT

private slots:
    void keysLikeTheDefinition_data();
    void keysLikeTheDefinition();
    void reusesOnlyAnUnsharedBuffer_data();
    void reusesOnlyAnUnsharedBuffer();
    void restoreGivesTheUnkeyedPicture();
};

void TestLayerKeyer::keysLikeTheDefinition_data()
{
    QTest::addColumn<KeySettings>("settings");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<int>("format");
    const struct {
        const char *name;
        QImage::Format format;
    } pictures[] = {
        { "RGB32", QImage::Format_RGB32 },
        { "ARGB32", QImage::Format_ARGB32 },
        { "RGB888", QImage::Format_RGB888 },
        { "Indexed8", QImage::Format_Indexed8 },
    };
    // Five settings by four formats make 20 rows.
    for (const SettingsCase &c : settingsCases()) {
        for (const auto &picture : pictures)
            QTest::addRow("%s, %s", c.name, picture.name)
                << c.settings << c.crop << int(picture.format);
    }
}

void TestLayerKeyer::keysLikeTheDefinition()
{
    QFETCH(KeySettings, settings);
    QFETCH(QRect, crop);
    QFETCH(int, format);
    const QImage unkeyed = levelPicture(QImage::Format(format));
    // copy() makes separate pixels. A plain assignment would share the buffer and change along
    // with it if the keying wrote there.
    const QImage unkeyedCopy = unkeyed.copy();

    const LayerKeyer::Result result = LayerKeyer(settings).key(unkeyed, crop);

    qint64 expectedReplaced = 0;
    // referenceKey() also sets expectedReplaced, so this line has to run before the count is
    // compared.
    QVERIFY(samePixels(result.keyed, referenceKey(unkeyed, settings, &expectedReplaced)));
    QCOMPARE(result.replaced, expectedReplaced);
    QCOMPARE(result.total, qint64(unkeyed.width()) * unkeyed.height());
    // Every keying starts from the unkeyed picture, which it leaves as it was.
    QVERIFY(samePixels(unkeyed, unkeyedCopy));

    // The crop is counted apart, bounded by the picture; none without a crop inside it.
    const QRect part = crop.isNull() ? QRect() : crop.intersected(unkeyed.rect());
    // For the crop (70,5,50,50) the part inside the 81 x 9 picture is 11 x 4, so the total is 44.
    // The crop at (200,200) has nothing inside and must report -1.
    if (part.isEmpty()) {
        QCOMPARE(result.cropReplaced, qint64(-1));
    } else {
        qint64 cropReplaced = 0;
        // The expected count comes from keying a cut copy; the image it returns is not needed.
        referenceKey(unkeyed.copy(part), settings, &cropReplaced);
        QCOMPARE(result.cropReplaced, cropReplaced);
        QCOMPARE(result.cropTotal, qint64(part.width()) * part.height());
    }

    // The values for the record come from the settings and do not depend on how many pixels
    // matched, so they hold for the empty range too.
    QCOMPARE(result.recordFill, settings.fill);
    QCOMPARE(result.recordKeyEnabled, settings.keyEnabled);

    // With a row, the 32-bit pictures hand every keyed line over once, in order, as kept.
    QList<QByteArray> rows;
    // The null image means there is no buffer to reuse. The row number must equal the number of
    // lines received so far, which catches skipped, repeated or reordered lines. The bytes are
    // copied because they are compared only after key() has returned.
    const LayerKeyer::Result withRows
        = LayerKeyer(settings).key(unkeyed, crop, QImage(), [&](int y, const uchar *line) {
              QCOMPARE(y, rows.size());
              rows.append(QByteArray(reinterpret_cast<const char *>(line), unkeyed.width() * 4));
          });
    QVERIFY(samePixels(withRows.keyed, result.keyed));
    QCOMPARE(withRows.replaced, result.replaced);
    QCOMPARE(withRows.cropReplaced, result.cropReplaced);
    QCOMPARE(withRows.rowsGiven, keysInOnePass(unkeyed.format()));
    // The other formats must give no rows. The loop below then does nothing, which is needed
    // because width * 4 bytes would run past the end of an RGB888 or Indexed8 line.
    QCOMPARE(rows.size(), withRows.rowsGiven ? unkeyed.height() : 0);
    for (int y = 0; y < rows.size(); ++y)
        QVERIFY(rows[y]
                == QByteArray(reinterpret_cast<const char *>(withRows.keyed.constScanLine(y)),
                              unkeyed.width() * 4));
}

// Reuse is expected only when the caller gives up the sole reference and the format fits the
// result; the second and third rows break one condition each.
void TestLayerKeyer::reusesOnlyAnUnsharedBuffer_data()
{
    QTest::addColumn<bool>("sharedElsewhere");
    QTest::addColumn<int>("reuseFormat");
    QTest::addColumn<bool>("reused");
    QTest::newRow("only holder") << false << int(QImage::Format_RGB32) << true;
    QTest::newRow("held elsewhere too") << true << int(QImage::Format_RGB32) << false;
    QTest::newRow("other format") << false << int(QImage::Format_ARGB32) << false;
}

void TestLayerKeyer::reusesOnlyAnUnsharedBuffer()
{
    QFETCH(bool, sharedElsewhere);
    QFETCH(int, reuseFormat);
    QFETCH(bool, reused);
    const QImage unkeyed = levelPicture(QImage::Format_RGB32);
    const KeySettings settings
        = settingsOf(QColor(10, 10, 10), QColor(100, 100, 100), QColor(7, 8, 9), true);
    QImage previous(unkeyed.size(), QImage::Format(reuseFormat));
    // White stands in for old content: had the keying left pixels of a reused buffer unwritten,
    // they would differ from the reference.
    previous.fill(Qt::white);
    const QImage held = sharedElsewhere ? previous : QImage();
    // The address is noted before the image is moved away, through constBits() so that a shared
    // buffer is not detached.
    const uchar *buffer = previous.constBits();

    // The move matters: if previous were passed as a copy, it would still hold the pixels itself
    // and the buffer would never count as unshared.
    const LayerKeyer::Result result
        = LayerKeyer(settings).key(unkeyed, QRect(), std::move(previous));

    qint64 expectedReplaced = 0;
    QVERIFY(samePixels(result.keyed, referenceKey(unkeyed, settings, &expectedReplaced)));
    QCOMPARE(result.replaced, expectedReplaced);
    QCOMPARE(result.keyed.constBits() == buffer, reused);
    // Pixels that another image holds are never written.
    if (sharedElsewhere) {
        // held must still be white throughout, in its own format, even though it shared the buffer
        // offered for reuse.
        QImage white(unkeyed.size(), QImage::Format(reuseFormat));
        white.fill(Qt::white);
        QVERIFY(samePixels(held, white));
    }
}

void TestLayerKeyer::restoreGivesTheUnkeyedPicture()
{
    const QImage unkeyed = levelPicture(QImage::Format_ARGB32);
    // These ranges cover every colour, so a keying would replace all 729 pixels and could not be
    // mistaken for a restore.
    const KeySettings settings
        = settingsOf(QColor(0, 0, 0), QColor(255, 255, 255), QColor(3, 4, 5), true);
    const LayerKeyer::Result result = LayerKeyer(settings).restore(unkeyed);
    // Equal cache keys mean the result shares the unkeyed picture's data rather than holding an
    // equal copy.
    QCOMPARE(result.keyed.cacheKey(), unkeyed.cacheKey());
    // -1 says that nothing was counted, unlike 0, which a keying gives when no pixel matches. The
    // settings are still handed on for the record.
    QCOMPARE(result.replaced, qint64(-1));
    QCOMPARE(result.cropReplaced, qint64(-1));
    QCOMPARE(result.recordFill, settings.fill);
    QCOMPARE(result.recordKeyEnabled, true);
}

// The keying works on QImage alone, so no application object is created.
QTEST_APPLESS_MAIN(TestLayerKeyer)
#include "tst_layerkeyer.moc"
