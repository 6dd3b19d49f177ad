// The device preview: the preview image against its per-pixel definition, and the canvas of
// the window, which checkers the fill colour only while "扣色启用" is on and exports the
// keyed image, never the preview.
#include "../exchange/projectfixtures.h"
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "resources/resources.h"

#include "colourkey/doubleslider.h"
#include "colourkey/keypreview.h"
#include "exchange/pixelpacking.h"

#include "checkboxex.h"
#include "control.h"
#include "datamode.h"
#include "videocontrolosd.h"

#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

namespace {

// The squares are 8 pixels wide and start at the image's own top left corner: (0,0) gives 0 and
// the light grey, (8,0) gives 1 and the dark grey, (8,8) gives 2 and the light grey again. qRgb()
// makes both greys opaque.
QRgb squareAt(int x, int y)
{
    return ((x / 8 + y / 8) & 1) ? qRgb(153, 153, 153) : qRgb(204, 204, 204);
}

// The preview pixel by pixel: the colour as pixel() reads it decides, alpha ignored (for a
// premultiplied format pixel() reads the stored value, as the keying compares it).
QImage referencePreview(const QImage &source, QRgb key)
{
    // Whatever the source format, the result has 32 bits per pixel, which the QRgb cast in the
    // loop needs. RGB32, ARGB32 and ARGB32_Premultiplied keep their format, RGBA8888_Premultiplied
    // becomes ARGB32_Premultiplied, and the rest become ARGB32 or RGB32 depending on whether they
    // have alpha, so RGBA8888 ends as ARGB32 and RGB888 as RGB32.
    QImage expected = source.format() == QImage::Format_RGBA8888_Premultiplied
        ? source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        : source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            || source.format() == QImage::Format_ARGB32_Premultiplied
        ? source.copy()
        : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // The comparison reads the source, not the converted copy, and masks the top byte on
            // both sides, so a half transparent pixel of the key's colour still becomes an opaque
            // square.
            if ((source.pixel(x, y) & 0xffffff) == (key & 0xffffff))
                reinterpret_cast<QRgb *>(expected.scanLine(y))[x] = squareAt(x, y);
        }
    }
    return expected;
}

// Noise in which about half the pixels have the key's colour, some of them (and others)
// not opaque where the format has alpha.
QImage mixedImage(QImage::Format format, const QSize &size, QRgb key, quint32 seed)
{
    // A fixed seed gives the same noise on every run, so a failing pixel can be found again.
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // About one pixel in four gets a random alpha from 0 to 255, whether or not it has the
            // key's colour.
            const int alpha = random.bounded(4) == 0 ? int(random.bounded(256)) : 255;
            const QRgb rgb = random.bounded(2) ? key : random.generate();
            image.setPixel(x, y, qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
        }
    }
    // Converting to a premultiplied format scales the colours by alpha, so a translucent pixel of
    // a non-black key usually stops matching, while a fully transparent pixel of any colour
    // becomes 0 and matches a black key.
    return image.convertToFormat(format);
}

// The canvas as the screen shows it, cut to the layer at the scene's origin.
QImage canvasOfLayer(QGraphicsView *view, const QSize &size)
{
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The cut starts where the scene's origin lies in the viewport. It holds the layer pixel for
    // pixel only while the view is unscaled and the layer lies wholly inside the viewport.
    return shot.copy(QRect(view->mapFromScene(QPointF(0, 0)), size));
}

// Going to RGB32 first gives the same format as canvasOfLayer(), which matters because QImage's
// comparison treats different formats as unequal. The checkers are counted from the layer's
// corner, not from the window's.
QImage expectedCanvas(const QImage &layer, const QColor &fill, bool preview)
{
    const QImage opaque = layer.convertToFormat(QImage::Format_RGB32);
    return preview ? referencePreview(opaque, fill.rgb()) : opaque;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() once at the start
// and cleanup() after each test function and data row. The tests that show a window build their
// own LayerDesk and share only the temporary directory and whatever lives in the process, such as
// the DataMode instance.
class KeyPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void matchesPerPixelDefinition_data();
    void matchesPerPixelDefinition();
    void reusesItsBuffer();
    void canvasCheckersFillColourWhileKeyEnabled();
    void textLayerAndUnkeyedPictureShowAsBefore();
    void exportSavesKeyedImageNotPreview();

private:
    // Removed with its contents when the test object goes. The tests share it, so they use
    // different file names.
    QTemporaryDir dir;
};

void KeyPreviewTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Dialogs drawn by Qt are widgets in this process that a test can reach; native ones are not.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

void KeyPreviewTest::cleanup()
{
    // DataMode is reached through getInstance() and outlives a test's window, so what one test
    // leaves there must not reach the next. This runs after a failed test as well.
    freeDataModelLeftovers();
}

void KeyPreviewTest::matchesPerPixelDefinition_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    const struct {
        const char *name;
        QImage::Format format;
    } formats[] = {
        { "RGB32", QImage::Format_RGB32 },
        { "ARGB32", QImage::Format_ARGB32 },
        { "ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied },
        { "RGBA8888", QImage::Format_RGBA8888 },
        { "RGBA8888_Premultiplied", QImage::Format_RGBA8888_Premultiplied },
        { "RGB888", QImage::Format_RGB888 },
    };
    // 16 pixels per AVX2 step, then 8 per SSE2 step, then one by one: 27 takes each once.
    const QSize sizes[] = { QSize(1, 1), QSize(27, 17), QSize(64, 9) };
    // Six formats by three sizes make 18 rows. Widths 27 and 64 cross several squares, and heights
    // 17 and 9 go past y = 8, so the squares also change from row to row.
    for (const auto &f : formats) {
        for (const QSize &s : sizes)
            QTest::addRow("%s %dx%d", f.name, s.width(), s.height()) << f.format << s;
    }
}

void KeyPreviewTest::matchesPerPixelDefinition()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    // Black is the value that transparent premultiplied pixels are stored as; the second key has
    // three different components, so mixed up channels would show.
    const QRgb keys[] = { qRgb(0, 0, 0), qRgb(40, 200, 90) };
    quint32 seed = 3;
    for (const QRgb key : keys) {
        const QImage source = mixedImage(format, size, key, seed++);
        QImage preview;
        KeyPreview::render(source, key | 0xff000000u, preview);
        const QImage expected = referencePreview(source, key);
        // The format has to be checked before the loop, which reads both images as 32-bit words. A
        // failed QCOMPARE leaves the function here.
        QCOMPARE(preview.format(), expected.format());
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb got = reinterpret_cast<const QRgb *>(preview.constScanLine(y))[x];
                const QRgb want = reinterpret_cast<const QRgb *>(expected.constScanLine(y))[x];
                // Whole words are compared, so the top byte counts even for RGB32, where QImage's
                // own comparison ignores it. The test stops at the first wrong pixel and prints
                // the values in hex.
                if (got != want)
                    QFAIL(qPrintable(QString("(%1,%2): %3, expected %4, source %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(got, 8, 16)
                                         .arg(want, 8, 16)
                                         .arg(source.pixel(x, y), 8, 16)));
            }
        }
    }
}

void KeyPreviewTest::reusesItsBuffer()
{
    const QRgb key = qRgb(40, 200, 90);
    const QImage first = mixedImage(QImage::Format_RGB32, QSize(40, 30), key, 1);
    const QImage second = mixedImage(QImage::Format_RGB32, QSize(40, 30), key, 2);
    QImage preview;
    KeyPreview::render(first, key, preview);
    // constBits() does not detach, so the address can be noted without giving the image a new
    // buffer.
    const uchar *bits = preview.constBits();
    KeyPreview::render(second, key, preview);
    // An equal address shows that the second render, of the same size and format, wrote into the
    // first one's buffer.
    QCOMPARE(preview.constBits(), bits);
    QCOMPARE(preview, referencePreview(second, key));
    // A buffer someone else holds is left alone.
    const QImage held = preview;
    KeyPreview::render(first, key, preview);
    // held shares the pixels of the second preview, so the third render must go to another buffer,
    // or held would change to the first picture.
    QVERIFY(preview.constBits() != held.constBits());
    QCOMPARE(held, referencePreview(second, key));
}

// A picture whose left part is one colour, keyed by a pick of that colour; the canvas follows
// the check box, the next keying and a visit to another tab.
void KeyPreviewTest::canvasCheckersFillColourWhileKeyEnabled()
{
    // Columns 0 to 16 have green 140; from column 17 green is 124 + x, so it runs from 141 to 153
    // at column 29.
    QImage picture(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 17 ? qRgb(30, 140, 200) : qRgb(30, 124 + x, 200));
    }
    const QString png = dir.filePath(QStringLiteral("left.png"));
    // PNG is lossless, so the exact component values that the ranges below rely on survive the
    // trip through the file.
    QVERIFY(picture.save(png));
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(png));
    OSDItem *item = onlyItem(access, 0);
    QVERIFY(item);
    QGraphicsView *view = access.view(0);
    const QColor fill(0, 0, 0);

    // Keyed red 30..30, green 140..150, blue 200..200: the left part and a few columns more.
    access.slider(0)->setMinValueAndUpdate(30);
    access.slider(0)->setMaxValueAndUpdate(30);
    access.slider(1)->setMinValueAndUpdate(140);
    access.slider(1)->setMaxValueAndUpdate(150);
    access.slider(2)->setMinValueAndUpdate(200);
    access.slider(2)->setMaxValueAndUpdate(200);
    // Read straight after the last slider call, with no event loop run between, so the keying must
    // be up to date by then. Green 140..150 takes columns 0 to 26 and leaves only 27 to 29, with
    // green 151 to 153.
    const QImage keyed = item->currentImage();
    QCOMPARE(QColor(keyed.pixel(0, 0)), fill);
    QCOMPARE(canvasOfLayer(view, picture.size()), expectedCanvas(keyed, fill, false));

    // The box starts unchecked: one click has to leave it checked.
    QTest::mouseClick(access.keyEnableCheck(), Qt::LeftButton);
    QVERIFY(access.keyEnableCheck()->isChecked());
    QCOMPARE(canvasOfLayer(view, picture.size()), expectedCanvas(keyed, fill, true));
    // Only the drawing changed.
    QCOMPARE(item->currentImage(), keyed);
    // A pixmap's own format depends on the platform, so both sides are brought to RGB32.
    QCOMPARE(item->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             keyed.convertToFormat(QImage::Format_RGB32));

    // With green limited to 140, columns 17 to 26 get their own colours back and only the 17 left
    // columns stay keyed. This also shows that keying starts again from the unkeyed picture.
    access.slider(1)->setMaxValueAndUpdate(140);
    const QImage narrower = item->currentImage();
    // If the keyed image had not changed, the next comparison could pass on a stale canvas.
    QVERIFY(narrower != keyed);
    QCOMPARE(canvasOfLayer(view, picture.size()), expectedCanvas(narrower, fill, true));

    // The new tab becomes the current one, so going back to index 0 makes the first tab show its
    // layer again with the box still checked.
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    QCOMPARE(access.tabs()->currentIndex(), 1);
    access.tabs()->setCurrentIndex(0);
    QCOMPARE(canvasOfLayer(view, picture.size()), expectedCanvas(narrower, fill, true));

    QTest::mouseClick(access.keyEnableCheck(), Qt::LeftButton);
    QVERIFY(!access.keyEnableCheck()->isChecked());
    QCOMPARE(canvasOfLayer(view, picture.size()), expectedCanvas(narrower, fill, false));
}

void KeyPreviewTest::textLayerAndUnkeyedPictureShowAsBefore()
{
    // Nearly the whole picture has the colour that the other tests expect as fill, so a preview
    // drawn by mistake would show at once.
    QImage black(12, 10, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    black.setPixel(3, 3, qRgb(250, 250, 250));
    const QString png = dir.filePath(QStringLiteral("black.png"));
    QVERIFY(black.save(png));
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    QTest::mouseClick(access.keyEnableCheck(), Qt::LeftButton);

    // Never keyed: its record names no fill colour, so the device keys nothing.
    QVERIFY(access.loadPicture(png));
    QCOMPARE(canvasOfLayer(access.view(0), black.size()), black);

    // A text layer keyed to black keeps its look: the preview is a picture layer's.
    QImage text = black;
    // A direct connection runs the slot before invokeMethod() returns, so the pointer to the local
    // image is valid throughout the call. The slot is looked up by name and argument types at run
    // time, and QVERIFY catches a lookup that fails.
    QVERIFY(QMetaObject::invokeMethod(&desk, "on_exportTextImage", Qt::DirectConnection,
                                      Q_ARG(QImage *, &text), Q_ARG(QColor, QColor(255, 255, 255)),
                                      Q_ARG(QFont, QFont()), Q_ARG(QString, QStringLiteral("t"))));
    access.slider(0)->setMaxValueAndUpdate(10);
    // Makes sure the layer really has a black fill colour, since without one the canvas check
    // below would prove nothing about text layers.
    QCOMPARE(onlyItem(access, 0)->osdRecord()->selectColor(), QColor(0, 0, 0));
    QCOMPARE(canvasOfLayer(access.view(0), black.size()), black);
}

void KeyPreviewTest::exportSavesKeyedImageNotPreview()
{
    const QImage picture = patternImage(QSize(16, 12), 5);
    const QString png = dir.filePath(QStringLiteral("pattern.png"));
    QVERIFY(picture.save(png));
    const QString project = dir.filePath(QStringLiteral("preview.pic"));
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    QVERIFY(access.loadPicture(png));
    QTest::mouseClick(access.keyEnableCheck(), Qt::LeftButton);
    access.slider(0)->setMaxValueAndUpdate(100);
    OSDItem *item = onlyItem(access, 0);
    const QImage keyed = item->currentImage();
    // Checks that the preview is really on screen and differs from the plain keyed image;
    // otherwise exporting the wrong one could go unnoticed.
    QVERIFY(canvasOfLayer(access.view(0), picture.size())
            != expectedCanvas(keyed, Qt::black, false));

    exportTo(access, project);
    // QTRY_VERIFY keeps the event loop running while it waits, so an export that finishes later
    // can still complete.
    QTRY_VERIFY(QFile::exists(project));
    QVERIFY(boxes.seen.isEmpty());
    DataMode *model = DataMode::getInstance();
    // The model is emptied first so that the one layer found after loading can only come from the
    // project file.
    model->setOSDInfos({});
    model->setSourcedatList({});
    QVERIFY(Control::getInstance()->loadOSDfile(project));
    const QList<VideoControlOSD *> loaded = model->getOSDInfos();
    QCOMPARE(loaded.size(), 1);
    // The expected bytes are packed from the keyed image taken before the export, so a checkered
    // square in the file would fail here.
    QCOMPARE(loaded.first()->image(), packPixels(keyed, nullptr));
    QVERIFY(loaded.first()->IsSelectColor());
    QCOMPARE(loaded.first()->selectColor(), QColor(0, 0, 0));
}

// Windows and pixmaps need an application object, which QTEST_MAIN creates. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(KeyPreviewTest)
#include "tst_keypreview.moc"
