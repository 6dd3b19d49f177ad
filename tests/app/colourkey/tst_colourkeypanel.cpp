// The colour-key panel of the main window: keying the current layer from its unkeyed
// image, the record after keying, the reset, the colour dialogs and the colour read-out.
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "resources/resources.h"

#include "colourkey/doubleslider.h"
#include "colourkey/doubleslidergeometry.h"
#include "exchange/layerrecords.h"

#include "checkboxex.h"
#include "labelex.h"
#include "pushbuttonex.h"
#include "spinboxex.h"
#include "videocontrolosd.h"

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

namespace {

// Style sheets are compared as plain text in these tests, so the order and spacing of the parts
// count.
const QString kSwatchTail = QStringLiteral(
    "border-width: 1px;border-color: rgb(22,22,22);border-style: solid;border-radius: 3px;");
// What the read-outs show when there is no colour, either because nothing was picked or because
// the pointer is outside the image.
const QString kNoColour = QStringLiteral("(--,--,--)");
const QColor kBlack(0, 0, 0);

// A window with layers put into its tabs as the picture command puts them.
struct Fixture {
    LayerDesk desk;
    // Bound to desk, so it has to be declared after it. A test that makes its own Fixture gets a
    // new window with nothing keyed.
    LayerDeskTestAccess access { desk };

    OSDItem *addLayer(int tab, const QImage &image)
    {
        auto *item = new OSDItem;
        // The pixmap, the layer image and the record all start from the same picture, which is
        // what layerShows() and the record checks later compare.
        item->setPixmap(QPixmap::fromImage(image));
        item->setLayerImage(image, true);
        item->setOsdRecord(LayerRecords::newPictureRecord(image, false)); // freed by the window
        access.connectPictureLayer(item);
        access.addItemToTab(tab, item);
        return item;
    }

    // Moves both ends of a channel as dragging does, in the order that keeps low <= high;
    // each end that changes keys the layer once.
    void setRange(int channel, int low, int high) const
    {
        // Going from 0..100 to 150..160, the upper end must rise to 160 first, or the lower end
        // would pass it. From 150..160 to 0..255 the lower end can go first. The caller must pass
        // low <= high.
        DoubleSlider *slider = access.slider(channel);
        if (low > slider->maxValue()) {
            slider->setMaxValueAndUpdate(high);
            slider->setMinValueAndUpdate(low);
        } else {
            slider->setMinValueAndUpdate(low);
            slider->setMaxValueAndUpdate(high);
        }
    }

    // The user picks colour in the dialog that the call opens, or cancels it.
    static void answerColourDialog(const QColor &colour, bool accept)
    {
        // Call this before the dialog is opened: a modal dialog holds up the caller until it is
        // closed. The lambda captures by value because it runs after this function has returned.
        ModalDriver::whenModal([colour, accept](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            // Another modal window is closed, so that the test goes on to fail in its checks
            // instead of waiting for an answer.
            if (!dialog) {
                modal->close();
                return;
            }
            // The colour is set even when the dialog is then cancelled, so a window that takes it
            // anyway is caught.
            dialog->setCurrentColor(colour);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }

    void show()
    {
        desk.show();
        // A failed QVERIFY returns from show() only; the test is marked as failed but its body
        // goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
    }

    // Types the tolerance into its field and confirms it.
    void typeTolerance(int value) const
    {
        SpinBoxEx *spin = access.toleranceSpin();
        QTest::mouseClick(spin, Qt::LeftButton);
        // Selecting the old value first makes the typed digits replace it instead of being added
        // to it.
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }

    // Picks the colour of a layer in the current tab as the user does: the pointer over the
    // pixel, a click, and the pointer's next move, one pixel to the right.
    void pickAt(OSDItem *item, const QPoint &pixel) const
    {
        QGraphicsView *view = access.currentView();
        QWidget *viewport = view->viewport();
        // Half a pixel is added to aim at the pixel's centre, so that rounding to view coordinates
        // does not land on its neighbour.
        const QPoint at = view->mapFromScene(item->mapToScene(QPointF(pixel) + QPointF(0.5, 0.5)));
        QTest::mouseMove(viewport, at);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(viewport, at + QPoint(1, 0));
    }

    // Presses the reset button and returns the texts of the message it shows.
    QString reset() const
    {
        QString shown;
        // Prepared before the click because click() returns only after the message has been
        // closed; by then shown holds its texts.
        ModalDriver::clickInModal(QStringLiteral("okButton"), &shown);
        access.resetButton()->click();
        return shown;
    }
};

// The keying rule pixel by pixel.
QImage referenceKey(QImage image, const QColor &lo, const QColor &hi, const QColor &fill)
{
    // Alpha plays no part in the match, and the image keeps its format, since the tests here pass
    // 32-bit images.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (lo.red() <= c.red() && c.red() <= hi.red() && lo.green() <= c.green()
                && c.green() <= hi.green() && lo.blue() <= c.blue() && c.blue() <= hi.blue())
                image.setPixelColor(x, y, fill);
        }
    }
    return image;
}

// Red runs 0..255 along a row, green and blue differ per row.
QImage rampImage()
{
    // Keying red 0..100 therefore blackens columns 0 to 100 in both rows, while green 51..51 takes
    // the second row alone.
    QImage image(256, 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, 50 + y, 60 + y));
    }
    return image;
}

// Blue, green, red per pixel, rows top to bottom.
QByteArray packedOf(const QImage &image)
{
    // Three bytes per pixel and nothing between rows, so a 5 x 3 image gives 45 bytes whatever
    // padding QImage uses.
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            bytes.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
    }
    return bytes;
}

// The item's images, and for an opaque layer its pixmap, hold expected.
bool layerShows(OSDItem *item, const QImage &expected)
{
    // A pixmap may hold a picture with alpha premultiplied, which rounds the colours, so an exact
    // comparison is made for opaque pictures only.
    const bool pixmapShows = expected.hasAlphaChannel()
        || item->pixmap().toImage().convertToFormat(expected.format()) == expected;
    return item->currentImage() == expected && item->loadedImage() == expected
        && item->cutImage() == expected && pixmapShows;
}

} // namespace

// Lets the settings be stored in a QVariant for the data columns of panelDrawnFromSettings().
Q_DECLARE_METATYPE(KeySettings)

class ColourKeyPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void rangeEndsAreIncluded_data();
    void rangeEndsAreIncluded();
    void firstKeyingWithFullRangesFillsAll();
    void everyKeyingStartsFromUnkeyedImage();
    void recordAfterKeying_data();
    void recordAfterKeying();
    void colourDialogs_data();
    void colourDialogs();

    void resetRestoresLayerAndPanel();
    void resetMessageCountsTabPosition();
    void resetOnNeverKeyedTab();

    void readOut_data();
    void readOut();
    void hoverShowsAndHidesTip();
    void pickKeysExactlyThatColour();
    void pickedRangeDraggedOpen_data();
    void pickedRangeDraggedOpen();
    void pickReadsTheClickedPixel();
    void readOutsShowWholeText_data();
    void readOutsShowWholeText();
    void pickWithTolerance_data();
    void pickWithTolerance();
    void toleranceKeysJpegFringe();
    void keyedCountFollowsLayer();
    void repeatedPickReadsUnkeyedPicture();
    void panelDrawnFromSettings_data();
    void panelDrawnFromSettings();
};

void ColourKeyPanelTest::initTestCase()
{
    // Runs once, before any test builds a window.
    initLayerdeskResources();
}

void ColourKeyPanelTest::rangeEndsAreIncluded_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("keyed");
    // Ranges: red 10..20, green 100..150, blue 200..250.
    QTest::newRow("all lower ends") << QColor(10, 100, 200) << true;
    QTest::newRow("all upper ends") << QColor(20, 150, 250) << true;
    // From here on one component at a time is a single step outside its range while the other two
    // stay on an end.
    QTest::newRow("red below") << QColor(9, 100, 200) << false;
    QTest::newRow("red above") << QColor(21, 150, 250) << false;
    QTest::newRow("green below") << QColor(10, 99, 200) << false;
    QTest::newRow("green above") << QColor(20, 151, 250) << false;
    QTest::newRow("blue below") << QColor(10, 100, 199) << false;
    QTest::newRow("blue above") << QColor(20, 150, 251) << false;
}

void ColourKeyPanelTest::rangeEndsAreIncluded()
{
    QFETCH(QColor, colour);
    QFETCH(bool, keyed);
    Fixture f;
    QImage image(3, 1, QImage::Format_RGB32);
    image.fill(colour);
    // This pixel is keyed in every row, so the rows that expect no match still show that a keying
    // took place.
    image.setPixel(2, 0, qRgb(15, 125, 225)); // inside every range
    OSDItem *item = f.addLayer(0, image);

    // The layer is keyed after each change, not just at the end. For the pixel (10,99,200) the red
    // range alone matches and blackens it; once green starts at 100 it must come back.
    f.setRange(0, 10, 20);
    f.setRange(1, 100, 150);
    f.setRange(2, 200, 250);

    QImage expected = image;
    if (keyed)
        expected.fill(kBlack);
    // Needed when the tested colour stays; after the fill above it changes nothing.
    expected.setPixel(2, 0, kBlack.rgb());
    QVERIFY(layerShows(item, expected));
    QCOMPARE(f.access.minLabel(1)->text(), QStringLiteral("100"));
    QCOMPARE(f.access.maxLabel(2)->text(), QStringLiteral("250"));
}

void ColourKeyPanelTest::firstKeyingWithFullRangesFillsAll()
{
    // In a new window the sliders already stand at 0..255, so setRange(0, 0, 255) would move no
    // end and key nothing. The slider's signal is sent directly instead.
    Fixture f;
    const QImage image = rampImage();
    OSDItem *item = f.addLayer(0, image);

    // What a slider reports when a drag brings its lower end back to 0.
    emit f.access.slider(0)->signal_valueChanged(0, 255);

    QImage expected = image;
    expected.fill(kBlack);
    QVERIFY(layerShows(item, expected));
    // The map goes from tab index to the picture as it was before its first keying, so one keyed
    // layer in the first tab gives the single key 0.
    QCOMPARE(f.access.unkeyedImages().keys(), QList<int>({ 0 }));
    QCOMPARE(f.access.unkeyedImages().value(0), image);
}

void ColourKeyPanelTest::everyKeyingStartsFromUnkeyedImage()
{
    Fixture f;
    const QImage image = rampImage();
    OSDItem *item = f.addLayer(0, image);
    // The layer and its record's packed bytes, which later steps write into the buffers of
    // the step before.
    const auto shows = [item](const QImage &expected) {
        // Checks the layer, the packed bytes and the record's own image together, since one left
        // behind at an earlier step would otherwise pass.
        return layerShows(item, expected)
            && LayerRecords::packedBytes(item->osdRecord()) == packedOf(expected)
            && *item->osdRecord()->PImageValue() == expected;
    };
    f.setRange(0, 0, 100);
    QVERIFY(shows(referenceKey(image, kBlack, QColor(100, 255, 255), kBlack)));
    // Widening from 100 to 200 adds columns 101 to 200; the next step to 150..160 has to restore
    // all but eleven columns.
    f.setRange(0, 0, 200);
    QVERIFY(shows(referenceKey(image, kBlack, QColor(200, 255, 255), kBlack)));
    // Narrowing again gives back the pixels the wider range had replaced.
    f.setRange(0, 150, 160);
    QVERIFY(shows(referenceKey(image, QColor(150, 0, 0), QColor(160, 255, 255), kBlack)));
    f.setRange(0, 0, 255);
    // Green 51 is found in the second row only. With red open again, that whole row turns black
    // and the first row returns in full.
    f.setRange(1, 51, 51);
    QVERIFY(shows(referenceKey(image, QColor(0, 51, 0), QColor(255, 51, 255), kBlack)));
    // The stored picture must not change however often the layer is keyed, because the next keying
    // starts from it.
    QCOMPARE(f.access.unkeyedImages().value(0), image);
}

void ColourKeyPanelTest::recordAfterKeying_data()
{
    QTest::addColumn<bool>("keyEnabled");
    QTest::newRow("key enabled") << true;
    QTest::newRow("key disabled") << false;
}

void ColourKeyPanelTest::recordAfterKeying()
{
    QFETCH(bool, keyEnabled);
    Fixture f;
    QImage image(5, 3, QImage::Format_RGB32); // odd width: no row padding in the packing
    // Red is 0, 40, 80, 120, 160 across a row, so red 0..100 keys three of the five columns and
    // leaves the others to compare.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 90 * y, 7 * x + 11 * y));
    }
    OSDItem *item = f.addLayer(0, image);
    // Kept to show that keying updates the record in place: other holders of the pointer must not
    // be left with an old one.
    VideoControlOSD *record = item->osdRecord();
    f.access.keyEnableCheck()->setChecked(keyEnabled);

    f.setRange(0, 0, 100);

    const QImage keyed = referenceKey(image, kBlack, QColor(100, 255, 255), kBlack);
    // Without this the checks below would also pass if the ranges matched nothing.
    QVERIFY(keyed != image);
    QCOMPARE(item->osdRecord(), record);
    QVERIFY(record->PImageValue());
    QCOMPARE(*record->PImageValue(), keyed);
    QCOMPARE(LayerRecords::packedBytes(record), packedOf(keyed));
    QCOMPARE(record->completionImageWidth(), 5);
    // Width times height times three bytes, 45, with no padding counted.
    QCOMPARE(record->OSDFileLength(), 5 * 3 * 3);
    QCOMPARE(record->size(), QSize(5, 3));
    // The fill is written whether or not the key is enabled; the check box decides only the flag
    // on the next line.
    QCOMPARE(record->selectColor(), kBlack);
    QCOMPARE(record->IsSelectColor(), keyEnabled);
}

void ColourKeyPanelTest::colourDialogs_data()
{
    // An empty name means a click on the fill swatch; otherwise the named slot of the window is
    // called.
    QTest::addColumn<QString>("slotName");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("rangeMin");
    QTest::addColumn<QColor>("rangeMax");
    // The layer is keyed with red 0..100 first.
    const QColor chosen(10, 200, 30);
    const QColor upper(100, 255, 255);
    QTest::newRow("fill chosen") << "" << true << chosen << kBlack << upper;
    QTest::newRow("fill cancelled") << "" << false << kBlack << kBlack << upper;
    // The chosen colour becomes the lower ends (10,200,30) while the upper ends stay at
    // (100,255,255).
    QTest::newRow("range begin") << "slot_displayColorFormColorDialogBegin" << true << kBlack
                                 << chosen << upper;
    QTest::newRow("range end") << "slot_displayColorFormColorDialogEnd" << true << kBlack << kBlack
                               << chosen;
}

void ColourKeyPanelTest::colourDialogs()
{
    QFETCH(QString, slotName);
    QFETCH(bool, accept);
    QFETCH(QColor, fill);
    QFETCH(QColor, rangeMin);
    QFETCH(QColor, rangeMax);
    Fixture f;
    const QImage image = rampImage();
    OSDItem *item = f.addLayer(0, image);
    f.setRange(0, 0, 100);
    // Taken before the dialog opens, to compare with after it closes.
    const QImage keyedBefore = item->currentImage();

    // The answer must be waiting before the dialog opens, because the calls below return only
    // after it has closed. The same colour is offered in every row.
    Fixture::answerColourDialog(QColor(10, 200, 30), accept);
    if (slotName.isEmpty())
        emit f.access.fillSwatch()->signal_mouseclicked();
    else
        QVERIFY(QMetaObject::invokeMethod(&f.desk, qPrintable(slotName)));

    QCOMPARE(f.access.fillColor(), fill);
    QCOMPARE(f.access.keyRangeMin(), rangeMin);
    QCOMPARE(f.access.keyRangeMax(), rangeMax);
    // A fill that was never chosen shows as the word black, a chosen one as its hex name:
    // (10,200,30) gives #0ac81e. The cancelled row must therefore keep the word.
    QCOMPARE(f.access.fillSwatch()->styleSheet(),
             (fill == kBlack ? QStringLiteral("background-color:black;")
                             : "background-color:" + fill.name() + ";")
                 + kSwatchTail);
    // Nothing is keyed until a range changes, and the dialogs leave the sliders alone.
    QVERIFY(layerShows(item, keyedBefore));
    // The record still holds the fill of the last keying, even when another one has been chosen in
    // the dialog.
    QCOMPARE(item->osdRecord()->selectColor(), kBlack);
    QCOMPARE(f.access.slider(0)->maxValue(), 100);
    QCOMPARE(f.access.slider(1)->minValue(), 0);

    // Moving the upper red end keys again, and only now does a newly chosen fill reach the layer
    // and its record.
    f.setRange(0, 0, 120);
    // The expected picture takes its ranges from the window, so this checks that the layer agrees
    // with them, not how the slider and the dialog's colour combine.
    QVERIFY(layerShows(item,
                       referenceKey(image, f.access.keyRangeMin(), f.access.keyRangeMax(), fill)));
    QCOMPARE(item->osdRecord()->selectColor(), fill);
}

void ColourKeyPanelTest::resetRestoresLayerAndPanel()
{
    Fixture f;
    const QImage image = rampImage();
    OSDItem *item = f.addLayer(0, image);
    // The steps up to the keying put every part of the panel out of its first state: fill, picked
    // colour, sliders and layer. Otherwise the reset would have nothing to undo in some of them.
    Fixture::answerColourDialog(QColor(10, 200, 30), true);
    emit f.access.fillSwatch()->signal_mouseclicked();
    emit item->signal_mouseClicked();
    // Reads pixel (5, 0), which is (5,50,60), and completes the pick armed by the click above.
    emit item->signal_imgLocateOnIterm(5, 5, 5.5, 0.5);
    // The pick has left green at 50 and blue at 60, so opening red to 0..100 keys part of the
    // first row only.
    f.setRange(0, 0, 100);
    QVERIFY(item->currentImage() != image);

    const QString shown = f.reset();

    QVERIFY2(shown.contains(QStringLiteral("OSD1 已经复位成功。")), qPrintable(shown));
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(f.access.slider(c)->minValue(), 0);
        QCOMPARE(f.access.slider(c)->maxValue(), 255);
        QCOMPARE(f.access.minLabel(c)->text(), QStringLiteral("0"));
        QCOMPARE(f.access.maxLabel(c)->text(), QStringLiteral("255"));
    }
    QCOMPARE(f.access.currentColorSwatch()->styleSheet(),
             "background-color:rgb(0,0,0);" + kSwatchTail);
    QCOMPARE(f.access.currentColorText()->text(), kNoColour);
    // After a reset the fill counts as chosen, so black is written as #000000 and not as the word
    // black.
    QCOMPARE(f.access.fillSwatch()->styleSheet(), "background-color:#000000;" + kSwatchTail);
    QCOMPARE(f.access.fillColor(), kBlack);
    QCOMPARE(f.access.keyRangeMin(), kBlack);
    QCOMPARE(f.access.keyRangeMax(), QColor(255, 255, 255));

    QVERIFY(layerShows(item, image));
    VideoControlOSD *record = item->osdRecord();
    // The record must go back with the layer, in its image and in its packed bytes.
    QCOMPARE(*record->PImageValue(), image);
    QCOMPARE(LayerRecords::packedBytes(record), packedOf(image));
    QCOMPARE(record->selectColor(), kBlack);
    // The stored picture stays after a reset, ready as the start of the next keying.
    QCOMPARE(f.access.unkeyedImages().keys(), QList<int>({ 0 }));
}

void ColourKeyPanelTest::resetMessageCountsTabPosition()
{
    Fixture f;
    const QImage image = rampImage();
    OSDItem *first = f.addLayer(0, image);
    f.setRange(0, 0, 100);
    const QImage keyed = first->currentImage();
    // The new tab also becomes the current one, so the reset below acts on a tab without a layer.
    emit f.access.tabs()->notifyAddTable(0);
    QCOMPARE(f.access.tabs()->currentIndex(), 1);
    // The title no longer matches the position: index 1 must still be reported as OSD2, not as the
    // name on the tab.
    f.access.tabs()->setTabText(1, QStringLiteral("OSD7"));

    const QString shown = f.reset();

    QVERIFY2(shown.contains(QStringLiteral("OSD2 已经复位成功。")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("OSD7")));
    QCOMPARE(f.access.slider(0)->maxValue(), 255);
    // Only the current tab is reset.
    QVERIFY(layerShows(first, keyed));
    QCOMPARE(f.access.unkeyedImages().keys(), QList<int>({ 0 }));
}

void ColourKeyPanelTest::resetOnNeverKeyedTab()
{
    Fixture f;
    const QImage image = rampImage();
    OSDItem *item = f.addLayer(0, image);
    // Choosing a fill keys nothing, so the reset meets a changed panel over an untouched layer.
    Fixture::answerColourDialog(QColor(10, 200, 30), true);
    emit f.access.fillSwatch()->signal_mouseclicked();
    QCOMPARE(f.access.fillColor(), QColor(10, 200, 30));

    const QString shown = f.reset();

    QVERIFY2(shown.contains(QStringLiteral("OSD1 已经复位成功。")), qPrintable(shown));
    QCOMPARE(f.access.fillColor(), kBlack);
    QCOMPARE(f.access.fillSwatch()->styleSheet(), "background-color:#000000;" + kSwatchTail);
    QVERIFY(layerShows(item, image));
    // A reset alone must not store a picture, since there was no keying to go back from.
    QVERIFY(f.access.unkeyedImages().isEmpty());
    // The record is not touched: no key settings were ever written to it.
    QVERIFY(!item->osdRecord()->selectColor().isValid());
    // Equal addresses show that the record still shares the test image's buffer; a rewritten or
    // copied image would have its own.
    QCOMPARE(item->osdRecord()->PImageValue()->constBits(), image.constBits());
}

void ColourKeyPanelTest::readOut_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("text");
    // (2.9, 1.5) must be cut down to pixel (2, 1); rounding would read (3, 2), which holds another
    // colour.
    QTest::newRow("opaque, fractions truncated")
        << QImage::Format_RGB32 << qRgb(12, 34, 56) << QPointF(2.9, 1.5) << "(12,34,56)";
    QTest::newRow("alpha ignored")
        << QImage::Format_ARGB32 << qRgba(200, 100, 50, 128) << QPointF(2, 1) << "(200,100,50)";
    // The image is 5 wide, so column 5 is the first one outside it.
    QTest::newRow("right of the image")
        << QImage::Format_RGB32 << qRgb(12, 34, 56) << QPointF(5, 1) << kNoColour;
    QTest::newRow("above the image")
        << QImage::Format_RGB32 << qRgb(12, 34, 56) << QPointF(2, -1) << kNoColour;
}

void ColourKeyPanelTest::readOut()
{
    QFETCH(QImage::Format, format);
    QFETCH(QRgb, pixel);
    QFETCH(QPointF, at);
    QFETCH(QString, text);
    Fixture f;
    // Moves the window away from the screen's corner, so that a tip placed without the window's
    // position ends up elsewhere.
    f.desk.move(100, 50);
    QImage image(5, 3, format);
    // The other pixels get a different colour, so reading a wrong one shows in the text.
    image.fill(qRgb(1, 2, 3));
    image.setPixel(2, 1, pixel);
    OSDItem *item = f.addLayer(0, image);
    QFrame *tip = f.access.colorTip();
    const QPoint tipBefore = tip->pos();

    // The first two numbers place the tip in the window, the last two name the point in the image.
    emit item->signal_imgLocateOnIterm(37.8, 21.2, at.x(), at.y());

    QCOMPARE(f.access.colorTipText()->text(), text);
    if (text == kNoColour) {
        // Outside the image the tip stays where it was, and its swatch is plain black without the
        // border part.
        QCOMPARE(tip->pos(), tipBefore);
        QCOMPARE(f.access.colorTipSwatch()->styleSheet(),
                 QStringLiteral("background-color:rgb(0,0,0);"));
    } else {
        // The position is cut to whole numbers, (37.8, 21.2) to (37, 21), then moved 122 down and
        // offset by the window's corner on the screen.
        QCOMPARE(tip->pos(), f.desk.geometry().topLeft() + QPoint(37, 21 + 122));
        QCOMPARE(f.access.colorTipSwatch()->styleSheet(),
                 "background-color:rgb" + text + ";" + kSwatchTail);
    }
    // A read-out without a click before it picks nothing.
    QCOMPARE(f.access.currentColorText()->text(), kNoColour);
    // Moving over the layer must neither key it nor store its picture.
    QVERIFY(layerShows(item, image));
    QVERIFY(f.access.unkeyedImages().isEmpty());
}

void ColourKeyPanelTest::hoverShowsAndHidesTip()
{
    Fixture f;
    OSDItem *item = f.addLayer(0, rampImage());
    QFrame *tip = f.access.colorTip();
    // A window of its own takes its position in screen coordinates, which readOut() relies on.
    QVERIFY(tip->isWindow());
    QVERIFY(tip->isHidden());
    emit item->signal_itemHoverEnter(QPointF(3, 4));
    QVERIFY(!tip->isHidden());
    emit item->signal_itemHoverLeave();
    QVERIFY(tip->isHidden());
}

void ColourKeyPanelTest::pickKeysExactlyThatColour()
{
    Fixture f;
    const QRgb target = qRgb(30, 40, 50);
    // The target occurs twice; the other six pixels differ from it by one step, up or down, in one
    // component. A range even one step too wide would key one of them.
    const QRgb pixels[2][4] = {
        { target, qRgb(31, 40, 50), qRgb(30, 41, 50), qRgb(30, 40, 49) },
        { qRgb(29, 40, 50), target, qRgb(30, 39, 50), qRgb(30, 40, 51) },
    };
    QImage image(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, pixels[y][x]);
    }
    OSDItem *item = f.addLayer(0, image);

    // A click arms the pick, and the next read-out takes the colour and disarms it. The order
    // matters: a read-out before the click picks nothing.
    emit item->signal_mouseClicked();
    QVERIFY(f.access.colorPickArmed());
    // (1.7, 1.2) falls in pixel (1, 1), one of the two targets.
    emit item->signal_imgLocateOnIterm(10, 10, 1.7, 1.2);

    QVERIFY(!f.access.colorPickArmed());
    const int components[] = { 30, 40, 50 };
    for (int c = 0; c < 3; ++c) {
        const QString v = QString::number(components[c]);
        // With both handles on the picked value, a channel's range holds exactly that value.
        QCOMPARE(f.access.slider(c)->minValue(), components[c]);
        QCOMPARE(f.access.slider(c)->maxValue(), components[c]);
        QCOMPARE(f.access.minLabel(c)->text(), v);
        QCOMPARE(f.access.maxLabel(c)->text(), v);
    }
    QCOMPARE(f.access.currentColorText()->text(), QStringLiteral("(30,40,50)"));
    QCOMPARE(f.access.currentColorSwatch()->styleSheet(),
             "background-color:rgb(30,40,50);" + kSwatchTail);
    QImage expected = image;
    // Both targets go black, not just the one that was clicked.
    expected.setPixel(0, 0, kBlack.rgb());
    expected.setPixel(1, 1, kBlack.rgb());
    QVERIFY(layerShows(item, expected));

    // The next read-out only moves the tip: the pick is spent.
    emit item->signal_imgLocateOnIterm(10, 10, 3, 0);
    // Pixel (3, 0) is (30,40,49), one step of blue away, so the tip and the picked colour can be
    // told apart.
    QCOMPARE(f.access.colorTipText()->text(), QStringLiteral("(30,40,49)"));
    QCOMPARE(f.access.currentColorText()->text(), QStringLiteral("(30,40,50)"));
    QVERIFY(layerShows(item, expected));
}

void ColourKeyPanelTest::pickedRangeDraggedOpen_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    // Pulling right to 31 must leave the lower end at 30; pulling left to 29 must leave the upper
    // end there.
    QTest::newRow("right") << 31 << 30 << 31;
    QTest::newRow("left") << 29 << 29 << 30;
}

// After a pick both handles of a slider sit on the picked value; a drag pulls one of them out
// in its direction, and the layer is keyed with the wider range.
void ColourKeyPanelTest::pickedRangeDraggedOpen()
{
    QFETCH(int, to);
    QFETCH(int, low);
    QFETCH(int, high);

    Fixture f;
    f.show();
    QImage image(3, 1, QImage::Format_RGB32);
    // Red 29, 30, 31 in a row: each of the two drags should add one neighbour to the picked pixel
    // and leave the other.
    image.setPixel(0, 0, qRgb(29, 40, 50));
    image.setPixel(1, 0, qRgb(30, 40, 50));
    image.setPixel(2, 0, qRgb(31, 40, 50));
    OSDItem *item = f.addLayer(0, image);
    emit item->signal_mouseClicked();
    emit item->signal_imgLocateOnIterm(10, 10, 1.5, 0.5);
    DoubleSlider *red = f.access.slider(0);
    QCOMPARE(red->minValue(), 30);
    QCOMPARE(red->maxValue(), 30);

    red->repaint();
    const int w = red->width();
    // Both rows press at this same point near the lower handle, so the direction of the drag, and
    // not the handle pressed, has to decide which end moves.
    const QPoint from(DoubleSliderGeometry::lowerHandleX(30, 0, 255, w) + 2, 11);
    // The first column (from the press's side) whose value is the one wanted.
    int x = DoubleSliderGeometry::valueToPixel(30, 0, 255, w);
    // Walks column by column from the picked value towards the wanted one. It also stops at the
    // slider's edges, so it ends even if no column gives that value.
    while (DoubleSliderGeometry::pixelToValue(x, 0, 255, w) != to && x > 0 && x < w)
        x += to > 30 ? 1 : -1;
    const QPoint at(x, 11);
    QTest::mousePress(red, Qt::LeftButton, Qt::NoModifier, from);
    // Built by hand so that the event says the left button is held; without that it would be a
    // plain move and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, red->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(red, &move);
    QTest::mouseRelease(red, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(red->minValue(), low);
    QCOMPARE(red->maxValue(), high);
    QCOMPARE(f.access.minLabel(0)->text(), QString::number(low));
    QCOMPARE(f.access.maxLabel(0)->text(), QString::number(high));
    QImage expected = image;
    // After a drag to 31 the pixels with red 30 and 31 are expected black and the one with 29
    // unchanged.
    for (int x = 0; x < 3; ++x) {
        if (qRed(image.pixel(x, 0)) >= low && qRed(image.pixel(x, 0)) <= high)
            expected.setPixel(x, 0, kBlack.rgb());
    }
    QVERIFY(layerShows(item, expected));
}

// A real pointer moves over one pixel and then clicks another at the layer's edge, without
// moving in between: the pick is the clicked pixel's colour.
void ColourKeyPanelTest::pickReadsTheClickedPixel()
{
    Fixture f;
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(100, 110, 120));
    image.setPixel(5, 3, qRgb(7, 8, 9));
    OSDItem *item = f.addLayer(0, image);
    // Away from the window's edges, where a press resizes the window.
    item->setPos(40, 40);
    f.desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.desk));
    QGraphicsView *view = f.access.view(0);
    // Waits until the scene's origin lies at the viewport's corner; points worked out before the
    // view has settled would miss their pixels.
    QTRY_COMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
    QWidget *viewport = view->viewport();
    auto windowPoint = [&](int x, int y) {
        return viewport->mapTo(&f.desk, view->mapFromScene(item->mapToScene(QPointF(x, y))));
    };

    // Events go to the window and not to a widget, so Qt finds the widget under the pointer
    // itself, as it does for real input.
    QTest::mouseMove(f.desk.windowHandle(), windowPoint(1, 1));
    // Makes sure the first pixel has really been read before the click; otherwise picking that
    // stale colour could not be noticed.
    QTRY_COMPARE(f.access.colorTipText()->text(), QStringLiteral("(100,110,120)"));
    QTest::mouseClick(f.desk.windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPoint(5, 3));

    // The click alone must have finished the pick, since no move follows it.
    QVERIFY(!f.access.colorPickArmed());
    QCOMPARE(f.access.currentColorText()->text(), QStringLiteral("(7,8,9)"));
    const int components[] = { 7, 8, 9 };
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(f.access.slider(c)->minValue(), components[c]);
        QCOMPARE(f.access.slider(c)->maxValue(), components[c]);
    }
    QImage expected = image;
    expected.setPixel(5, 3, kBlack.rgb());
    QVERIFY(layerShows(item, expected));
}

void ColourKeyPanelTest::readOutsShowWholeText_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("sizesKept");
    QTest::newRow("small font: the sizes stay") << 6 << true;
    QTest::newRow("platform font") << QApplication::font().pointSize() << false;
    QTest::newRow("large font") << 14 << false;
}

// The widest colour and range texts show whole in the font in use.
void ColourKeyPanelTest::readOutsShowWholeText()
{
    QFETCH(int, pointSize);
    QFETCH(bool, sizesKept);
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSize(pointSize);
    // The window is built while the tested font is set, so sizes worked out during construction
    // use it. The old font goes back at once, before any check can fail and return early, so later
    // tests are not affected.
    QApplication::setFont(font);
    Fixture f;
    QApplication::setFont(before);
    f.desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.desk));

    // With three digits in every component, this is the longest text the read-outs have to hold.
    const QString colour = QStringLiteral("(255,255,255)");
    const QString level = QStringLiteral("255");
    QList<QPair<QLabel *, QString>> shown = {
        { f.access.currentColorText(), colour },
        { f.access.colorTipText(), colour },
    };
    for (int c = 0; c < 3; ++c)
        shown << qMakePair(f.access.minLabel(c), level) << qMakePair(f.access.maxLabel(c), level);
    for (const auto &entry : shown) {
        QLabel *label = entry.first;
        label->setText(entry.second);
        // Compares the text's width with the room inside the label's margins and frame, where it
        // would be cut off.
        QVERIFY2(label->fontMetrics().horizontalAdvance(entry.second)
                     <= label->contentsRect().width(),
                 qPrintable(entry.second + " in " + QString::number(label->width())));
    }
    // Nothing is pushed past the panel's edge.
    QFrame *panel = f.access.propertyPanel();
    for (const auto &entry : shown) {
        // A geometry is relative to the direct parent, so labels with another parent cannot be
        // compared with the panel's rectangle; the tip's text is checked against the tip below.
        if (entry.first->parentWidget() == panel)
            QVERIFY2(panel->rect().contains(entry.first->geometry()), qPrintable(entry.second));
    }
    QFrame *tip = f.access.colorTip();
    QVERIFY(tip->rect().contains(f.access.colorTipText()->geometry()));
    // With the 6 point font the texts fit the fixed widths, so labels that grow to fit must not
    // have grown here.
    if (sizesKept) {
        QCOMPARE(f.access.currentColorText()->width(), 100);
        QCOMPARE(f.access.colorTipText()->width(), 80);
        QCOMPARE(tip->width(), 101);
        QCOMPARE(f.access.minLabel(0)->width(), 23);
        QCOMPARE(f.access.maxLabel(2)->width(), 23);
    }
}

void ColourKeyPanelTest::pickWithTolerance_data()
{
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QColor>("low");
    QTest::addColumn<QColor>("high");
    QTest::newRow("0 is an exact pick")
        << QColor(30, 40, 50) << 0 << QColor(30, 40, 50) << QColor(30, 40, 50);
    // The tolerance goes both ways in each component: 100 with tolerance 10 gives 90..110.
    QTest::newRow("inside the range")
        << QColor(100, 150, 200) << 10 << QColor(90, 140, 190) << QColor(110, 160, 210);
    // 5 - 10 would be -5 and stops at 0, while the upper end still becomes 15; the range is cut,
    // not shifted.
    QTest::newRow("clamped at 0") << QColor(5, 0, 128) << 10 << QColor(0, 0, 118)
                                  << QColor(15, 10, 138);
    QTest::newRow("clamped at 255")
        << QColor(250, 255, 128) << 10 << QColor(240, 245, 118) << QColor(255, 255, 138);
    // 128 - 128 is exactly 0, and 128 + 128 = 256 is cut to 255, so this one pick opens every
    // range fully.
    QTest::newRow("widest") << QColor(128, 128, 128) << 128 << QColor(0, 0, 0)
                            << QColor(255, 255, 255);
}

void ColourKeyPanelTest::pickWithTolerance()
{
    QFETCH(QColor, picked);
    QFETCH(int, tolerance);
    QFETCH(QColor, low);
    QFETCH(QColor, high);
    Fixture f;
    f.show();
    QImage image(6, 4, QImage::Format_RGB32);
    // One colour everywhere, so the exact pixel hit by the pointer does not affect the result.
    image.fill(picked);
    OSDItem *item = f.addLayer(0, image);
    // The field starts at 0, so a user who never touches it gets exact picks.
    QCOMPARE(f.access.toleranceSpin()->value(), 0);
    f.typeTolerance(tolerance);
    QCOMPARE(f.access.toleranceSpin()->value(), tolerance);

    f.pickAt(item, QPoint(2, 1));

    const int lows[] = { low.red(), low.green(), low.blue() };
    const int highs[] = { high.red(), high.green(), high.blue() };
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(f.access.slider(c)->minValue(), lows[c]);
        QCOMPARE(f.access.slider(c)->maxValue(), highs[c]);
        QCOMPARE(f.access.minLabel(c)->text(), QString::number(lows[c]));
        QCOMPARE(f.access.maxLabel(c)->text(), QString::number(highs[c]));
    }
    QCOMPARE(f.access.keyRangeMin(), low);
    QCOMPARE(f.access.keyRangeMax(), high);
    // The read-out shows the colour under the pointer, not the ends of the widened range.
    QCOMPARE(f.access.currentColorText()->text(),
             QStringLiteral("(%1,%2,%3)").arg(picked.red()).arg(picked.green()).arg(picked.blue()));
    QVERIFY(layerShows(item, referenceKey(image, low, high, kBlack)));
}

// A gradient saved as a JPEG varies by a few steps around every colour; a pick with
// tolerance 8 leaves none of the picked colour's neighbours.
void ColourKeyPanelTest::toleranceKeysJpegFringe()
{
    // The gradient runs over red 60..75, green 100..111 and blue 150..163, far from black and from
    // both ends of the scale.
    QImage gradient(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(60 + x / 4, 100 + y / 4, 150 + (x + y) / 8));
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // The low quality makes the decoded colours stray from the smooth ones, which gives the fringe
    // this test needs.
    QVERIFY(gradient.save(&file, "JPG", 40));
    // Converted to RGB32 so that the layer and the reference start from the same format.
    const QImage jpeg = QImage::fromData(file.data(), "JPG").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!jpeg.isNull());
    Fixture f;
    f.show();
    OSDItem *item = f.addLayer(0, jpeg);
    f.typeTolerance(8);

    f.pickAt(item, QPoint(30, 20));

    const QColor low = f.access.keyRangeMin();
    const QColor high = f.access.keyRangeMax();
    // The picked colour is the middle of the range, as 59..75 gives 67. This holds because the
    // colours are too far from 0 and 255 for the tolerance of 8 to be cut.
    const QColor picked((low.red() + high.red()) / 2, (low.green() + high.green()) / 2,
                        (low.blue() + high.blue()) / 2);
    QCOMPARE(f.access.currentColorText()->text(),
             QStringLiteral("(%1,%2,%3)").arg(picked.red()).arg(picked.green()).arg(picked.blue()));
    const QImage keyed = item->currentImage();
    QCOMPARE(keyed, referenceKey(jpeg, low, high, kBlack));
    int near = 0;
    int replaced = 0;
    for (int y = 0; y < keyed.height(); ++y) {
        for (int x = 0; x < keyed.width(); ++x) {
            const QColor c(keyed.pixel(x, y));
            // Keyed pixels are black, far from the picked colour, so whatever is still counted
            // here was missed by the keying.
            near += qAbs(c.red() - picked.red()) <= 8 && qAbs(c.green() - picked.green()) <= 8
                && qAbs(c.blue() - picked.blue()) <= 8;
            replaced += c == kBlack;
        }
    }
    QCOMPARE(near, 0);
    // More than the exact colour went: the fringe around it.
    int exact = 0;
    for (int y = 0; y < jpeg.height(); ++y) {
        for (int x = 0; x < jpeg.width(); ++x)
            exact += QColor(jpeg.pixel(x, y)) == picked;
    }
    // The tolerance has to take more than four times the pixels that an exact pick would, or the
    // noise was too small to prove anything.
    QVERIFY2(replaced > 4 * exact, qPrintable(QString("%1 %2").arg(replaced).arg(exact)));
}

void ColourKeyPanelTest::keyedCountFollowsLayer()
{
    Fixture f;
    f.show();
    QLabel *count = f.access.keyedCountText();
    QCOMPARE(count->text(), QStringLiteral("--"));
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 10));
    // Fills twelve rows of 100 and 34 pixels of the next, 1234 in all, so (5, 5) is one of them.
    for (int i = 0; i < 1234; ++i)
        image.setPixel(i % 100, i / 100, qRgb(10, 200, 10));
    OSDItem *item = f.addLayer(0, image);
    // Adding a layer is not a keying: the text stays at two dashes, not at a count of 0.
    QCOMPARE(count->text(), QStringLiteral("--"));

    f.pickAt(item, QPoint(5, 5));
    QCOMPARE(item->keyedPixels(), qint64(1234));
    // 1234 of 5000 pixels is 24.68 percent, shown with one decimal, and the count has a comma for
    // the thousands.
    QCOMPARE(count->text(), QStringLiteral("已扣除 1,234 像素 (24.7%)"));

    QTest::mouseClick(f.access.tabs()->addButton(), Qt::LeftButton);
    QCOMPARE(f.access.tabs()->currentIndex(), 1);
    // The new tab has nothing keyed, so the text must change with the tab and return with it
    // below.
    QCOMPARE(count->text(), QStringLiteral("--"));
    f.access.tabs()->setCurrentIndex(0);
    QCOMPARE(count->text(), QStringLiteral("已扣除 1,234 像素 (24.7%)"));

    // The full ranges of the reset key every pixel on the way, then the layer is restored.
    f.reset();
    QCOMPARE(count->text(), QStringLiteral("--"));
    // The green pixels have red 10 and the others 200, so this range finds the same 1234 as the
    // pick did.
    f.setRange(0, 0, 100);
    QCOMPARE(count->text(), QStringLiteral("已扣除 1,234 像素 (24.7%)"));
    f.setRange(0, 0, 255);
    QCOMPARE(count->text(), QStringLiteral("已扣除 5,000 像素 (100.0%)"));
}

// A pick with tolerance 0, then "容差" raised and the same pixel clicked again: the raised
// tolerance keys the picked colour's neighbours at once, and the second pick reads the picture,
// not the fill colour that the first key left there.
void ColourKeyPanelTest::repeatedPickReadsUnkeyedPicture()
{
    Fixture f;
    f.show();
    QImage image(10, 4, QImage::Format_RGB32);
    image.fill(qRgb(100, 100, 100));
    // Columns 5 to 9 are six steps of red away from the rest: outside an exact pick, inside a
    // tolerance of 10. Each half has 20 pixels.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 5; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(106, 100, 100));
    }
    OSDItem *item = f.addLayer(0, image);
    QLabel *count = f.access.keyedCountText();
    f.pickAt(item, QPoint(1, 1));
    QCOMPARE(count->text(), QStringLiteral("已扣除 20 像素 (50.0%)"));

    // No new click is needed: the ranges are worked out again around the last pick, 100 - 10 to
    // 100 + 10, and now take in 106 as well.
    f.typeTolerance(10);
    QCOMPARE(f.access.keyRangeMin(), QColor(90, 90, 90));
    QCOMPARE(f.access.keyRangeMax(), QColor(110, 110, 110));
    QCOMPARE(count->text(), QStringLiteral("已扣除 40 像素 (100.0%)"));
    QVERIFY(
        layerShows(item, referenceKey(image, QColor(90, 90, 90), QColor(110, 110, 110), kBlack)));

    // Both halves are black on the layer by now, so a pick that read the layer would give (0,0,0).
    f.pickAt(item, QPoint(1, 1));
    QCOMPARE(f.access.currentColorText()->text(), QStringLiteral("(100,100,100)"));
    QCOMPARE(f.access.keyRangeMin(), QColor(90, 90, 90));
    QCOMPARE(count->text(), QStringLiteral("已扣除 40 像素 (100.0%)"));

    // Ranges moved on a slider are the user's: the tolerance no longer changes them.
    f.setRange(0, 95, 103);
    // Red 95..103 still holds 100 but no longer 106, so half the picture comes back.
    QCOMPARE(count->text(), QStringLiteral("已扣除 20 像素 (50.0%)"));
    f.typeTolerance(20);
    // Applied again, a tolerance of 20 would have given 80 in every component; the red end from
    // the slider and the earlier 90s must stay instead.
    QCOMPARE(f.access.keyRangeMin(), QColor(95, 90, 90));
    QCOMPARE(count->text(), QStringLiteral("已扣除 20 像素 (50.0%)"));
}

void ColourKeyPanelTest::panelDrawnFromSettings_data()
{
    QTest::addColumn<KeySettings>("from");
    QTest::addColumn<KeySettings>("to");
    // The ranges are the picked colour with a tolerance of 5 on both sides, so these settings
    // agree with each other as a real pick would.
    KeySettings picked;
    picked.rangeMin = QColor(25, 35, 45);
    picked.rangeMax = QColor(35, 45, 55);
    picked.fill = QColor(10, 200, 30);
    picked.fillChosen = true;
    picked.keyEnabled = true;
    picked.picked = QColor(30, 40, 50);
    picked.tolerance = 5;
    KeySettings high = picked;
    // Every lower end here is above the upper ends of the picked settings. Going from one to the
    // other therefore shows whether both slider ends get through, in either direction.
    high.rangeMin = QColor(200, 210, 220);
    high.rangeMax = QColor(250, 251, 252);
    // An invalid colour means nothing is picked, although the ranges are narrow.
    high.picked = QColor();
    KeySettings reset;
    // Differs from the first state only in fillChosen, which shows in the swatch as #000000
    // instead of the word black.
    reset.fillChosen = true;
    QTest::newRow("first state to a pick") << KeySettings() << picked;
    QTest::newRow("a pick to the first state") << picked << KeySettings();
    QTest::newRow("ranges above the shown ones") << KeySettings() << high;
    QTest::newRow("ranges below the shown ones") << high << picked;
    QTest::newRow("a pick to a reset") << picked << reset;
}

// What undo restores is drawn from the settings alone: every widget of the panel shows them,
// and reading the panel gives them back, whatever it showed before.
void ColourKeyPanelTest::panelDrawnFromSettings()
{
    QFETCH(KeySettings, from);
    QFETCH(KeySettings, to);
    Fixture f;
    // Puts the panel into another state first, so a widget that the second call forgets keeps a
    // wrong value and is found.
    f.access.showKeySettings(from);
    f.access.showKeySettings(to);

    // Reading back must give the same settings, including those with no widget text of their own,
    // such as whether the fill was chosen.
    QCOMPARE(f.access.keySettings(), to);
    const int low[] = { to.rangeMin.red(), to.rangeMin.green(), to.rangeMin.blue() };
    const int high[] = { to.rangeMax.red(), to.rangeMax.green(), to.rangeMax.blue() };
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(f.access.slider(c)->minValue(), low[c]);
        QCOMPARE(f.access.slider(c)->maxValue(), high[c]);
        QCOMPARE(f.access.minLabel(c)->text(), QString::number(low[c]));
        QCOMPARE(f.access.maxLabel(c)->text(), QString::number(high[c]));
    }
    const QString pickedText = to.picked.isValid() ? QStringLiteral("(%1,%2,%3)")
                                                         .arg(to.picked.red())
                                                         .arg(to.picked.green())
                                                         .arg(to.picked.blue())
                                                   : kNoColour;
    QCOMPARE(f.access.currentColorText()->text(), pickedText);
    // The swatch is built from the same text as the label, as rgb(30,40,50); without a pick it is
    // black, while the label shows dashes.
    QCOMPARE(f.access.currentColorSwatch()->styleSheet(),
             (to.picked.isValid() ? "background-color:rgb" + pickedText + ";"
                                  : QStringLiteral("background-color:rgb(0,0,0);"))
                 + kSwatchTail);
    QCOMPARE(f.access.fillSwatch()->styleSheet(),
             (to.fillChosen ? "background-color:" + to.fill.name() + ";"
                            : QStringLiteral("background-color:black;"))
                 + kSwatchTail);
    QCOMPARE(f.access.keyEnableCheck()->isChecked(), to.keyEnabled);
    QCOMPARE(f.access.toleranceSpin()->value(), to.tolerance);
}

QTEST_MAIN(ColourKeyPanelTest)
#include "tst_colourkeypanel.moc"
