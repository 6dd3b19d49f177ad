// Project export and import through the main window: the save and open dialogs driven as a
// user would, real project files in a temporary folder, damaged files, failing saves and
// records that cannot be shown.
#include "blacklayers.h"
#include "datamodelleftovers.h"
#include "projectfixtures.h"

#include "colourkey/doubleslider.h"
#include "resources/resources.h"

#include "pushbuttonex.h"

#include "projectformat.h"
#include "xxhash64.h"

#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace ProjectFixtures;
using namespace ProjectFormat;

namespace {

// These three strings must match the window's own filters character for character, since the tests
// compare them with the dialog's list and select filters by them.
const QString kPicFilter = QStringLiteral("PicFile (*.pic)");
const QString kLogoFilter = QStringLiteral("LogoFile (*.logo)");
const QString kAllFilter = QStringLiteral("AllFile (*.pic *.logo)");
// The headings of an import's box: files that gave nothing, files that gave some layers.
const QString kRefused = QStringLiteral("无法导入文件:");
// An import box may carry this heading or kRefused; importLimits checks that the file stands under
// the expected one and that the other heading is absent.
const QString kSomeLeftOut = QStringLiteral("部分图层未导入:");
const QString kEmptyModelWarning = QStringLiteral("OSD数据为空或者OSD数据有误,此次导入无效!");

// Little-endian stores into a file image, and the checksums resealed after a change, so that
// a damaged value reaches the check meant for it.
void put(QByteArray &bytes, int offset, quint64 value, int count)
{
    // The lowest byte goes first, so put(bytes, at, 0x0102, 4) stores 02 01 00 00. Nothing checks
    // the range: offset + count must lie inside the image.
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// Reads the length the header claims, not one measured from the file, so the image must still hold
// an undamaged header when this is called.
int tableLength(const QByteArray &bytes)
{
    return int(qFromLittleEndian<quint32>(bytes.constData() + kTableLengthOffset));
}

void resealHeader(QByteArray &bytes)
{
    // The sum covers everything from byte 0 up to the checksum field itself, so call this after
    // the last change to the header.
    put(bytes, kHeaderChecksumOffset, xxhash64(bytes.constData(), kHeaderChecksumOffset),
        kChecksumBytes);
}

void resealTable(QByteArray &bytes)
{
    // The checksum sits directly behind the table, at kTableOffset + length. Its position
    // therefore depends on the length field in the header, which has to be correct before
    // resealing.
    const int length = tableLength(bytes);
    put(bytes, kTableOffset + length, xxhash64(bytes.constData() + kTableOffset, size_t(length)),
        kChecksumBytes);
}

// The kinds of damage that badFiles applies to a copy of a good project. Some leave a checksum
// stale on purpose, while others reseal it so that a later check has to catch the value.
enum class Damage {
    Empty,
    WrongMagic,
    FutureVersion,
    TruncatedHeader,
    TruncatedTable,
    TruncatedPixels,
    FlippedHeaderByte,
    FlippedRecordByte,
    FlippedPixelByte,
    HugeSize,
    CountBeyondFile,
    NoLayers,
};

QByteArray damaged(QByteArray bytes, Damage damage)
{
    // Read before the switch, because a case below alters this field and others cut the image
    // short. The argument must therefore be a complete project, even for the Empty case.
    const int table = tableLength(bytes);
    switch (damage) {
    case Damage::Empty:
        return QByteArray();
    case Damage::WrongMagic:
        // Neither this change nor the version change reseals the header. The expected reasons,
        // "magic" and "newer", thus also require that these faults are reported ahead of the stale
        // checksum.
        bytes[1] = 'X';
        break;
    case Damage::FutureVersion:
        // One above the version the library writes is the nearest value that a reader has to turn
        // down as too new.
        bytes[kVersionOffset] = char(kVersion + 1);
        break;
    case Damage::TruncatedHeader:
        bytes.truncate(kHeaderBytes / 2);
        break;
    case Damage::TruncatedTable:
        // The header stays whole and still promises the full table, but only half of the table's
        // bytes follow it.
        bytes.truncate(kTableOffset + table / 2);
        break;
    case Damage::TruncatedPixels:
        // Pixel data ends the file, so dropping the last five bytes leaves the header and the
        // table intact and shortens only the pixels.
        bytes.chop(5);
        break;
    case Damage::FlippedHeaderByte:
        // Flipping the lowest bit moves the table length by one, for example 100 to 101. The stale
        // header checksum has to be reported before that wrong length is used to find the table.
        bytes[kTableLengthOffset] = char(bytes[kTableLengthOffset] ^ 0x01);
        break;
    case Damage::FlippedRecordByte:
        // Changes one bit of the first record's location. The table checksum is left as it was, so
        // the mismatch is the fault to be found.
        bytes[kTableOffset + kEntryLocationOffset]
            = char(bytes[kTableOffset + kEntryLocationOffset] ^ 0x10);
        break;
    case Damage::FlippedPixelByte:
        // XOR with 0xff inverts the whole byte, so the result differs whatever value was there.
        // Writing a fixed value could leave the file unchanged.
        bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0xff);
        break;
    case Damage::HugeSize:
        // Width and height both become 1048576. Resealing the table makes the checksum agree, so
        // the size range check has to refuse the record, and it must do so before memory for such
        // an image is requested.
        put(bytes, kTableOffset + kEntrySizeOffset, 1u << 20, 4);
        put(bytes, kTableOffset + kEntrySizeOffset + 4, 1u << 20, 4);
        resealTable(bytes);
        break;
    case Damage::CountBeyondFile:
        // Claims 16777216 layers in a file written with two. With the header resealed, the count
        // has to be compared with the file's length instead of being caught by the checksum.
        put(bytes, kLayerCountOffset, 1u << 24, 4);
        resealHeader(bytes);
        break;
    case Damage::NoLayers:
        // A sound file that holds no layer (the test writes it through the library).
        break;
    }
    return bytes;
}

} // namespace

// Needed for Damage to serve as a test data column. The macro specialises a template of Qt's, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Damage)

class ProjectExchangeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, and cleanup() after each test function and
    // each data row. A slot ending in _data supplies the rows for the slot of the same name
    // without that ending.
    void initTestCase();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void centredTextSurvivesExport();
    void emptyTabExportsNothing();
    void importedTabs_data();
    void importedTabs();
    void everyImportedCanvasShowsItsLayer();
    void cancelledImportChangesNothing();
    void badFiles_data();
    void badFiles();
    void readableFilesLoadBesideBadOne();
    void importLimits_data();
    void importLimits();
    void brokenRecordGetsEmptyCanvas_data();
    void brokenRecordGetsEmptyCanvas();
    void inconsistentModelShowsWarning();
    void failedSaveKeepsPreviousFile_data();
    void failedSaveKeepsPreviousFile();
    void canvasShowsWhatIsSaved_data();
    void canvasShowsWhatIsSaved();
    void exportAddsFilterSuffix_data();
    void exportAddsFilterSuffix();

private:
    QString writePng(const QString &name, const QImage &image);
    static void showDesk(LayerDesk &desk);
    static void addTab(const LayerDeskTestAccess &access);
    static void loadPicture(const LayerDeskTestAccess &access, const QString &path);
    static QImage renderedScene(const LayerDeskTestAccess &access, int tab);

    // One folder serves the whole run and is removed with this object. Files written by one test
    // or row are still there for the next, so names must differ or the later writer must cope with
    // an existing file.
    QTemporaryDir dir;
};

void ProjectExchangeTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Native dialogs are not Qt widgets, so the tests could not find them, read their filters or
    // press their buttons. This has to be set before the first file dialog opens.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

// The window frees its layers and what an import cannot use; records a test put into the data
// model that no layer took are the test's to free once the window has gone.
void ProjectExchangeTest::cleanup()
{
    // Each test's LayerDesk is a local variable, so it has already been destroyed here. Freeing
    // the records while a window still used them would leave its layers with dangling pointers.
    freeDataModelLeftovers();
}

QString ProjectExchangeTest::writePng(const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    // PNG is lossless, so pixels read back can be compared exactly. A failed save gives a null
    // path, which the tests notice later, when the tab turns out to have no layer.
    return image.save(path, "PNG") ? path : QString();
}

void ProjectExchangeTest::showDesk(LayerDesk &desk)
{
    desk.show();
    // QVERIFY leaves only this helper when it fails: the test is marked as failed, but the calling
    // function carries on.
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
}

// The "+" beside the tabs.
void ProjectExchangeTest::addTab(const LayerDeskTestAccess &access)
{
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
}

// Presses "图片" and chooses path: the picture becomes the current tab's layer.
void ProjectExchangeTest::loadPicture(const LayerDeskTestAccess &access, const QString &path)
{
    // The answer is arranged before the click, because the click opens a modal dialog and the code
    // after it cannot run while that dialog waits.
    answerFileDialog(path, QDialogButtonBox::Open);
    QTest::mouseClick(access.pictureButton(), Qt::LeftButton);
}

void ProjectExchangeTest::roundTrip_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("filter");
    // Both rows give the path its full suffix and also select the matching filter, so the file
    // name needs no completing here; exportAddsFilterSuffix covers that.
    QTest::newRow("pic") << QStringLiteral(".pic") << kPicFilter;
    QTest::newRow("logo") << QStringLiteral(".logo") << kLogoFilter;
}

// Three layers, each with values of its own: a keyed picture off the origin, a text layer at
// a negative position, a cropped picture with its crop switch on.
void ProjectExchangeTest::roundTrip()
{
    QFETCH(QString, suffix);
    QFETCH(QString, filter);
    // The pictures differ in size and in seed, so layers that were swapped or mixed up on the way
    // would fail the comparisons below.
    const QImage firstImage = patternImage(QSize(9, 7), 11);
    const QImage cropImage = patternImage(QSize(12, 10), 77);
    const QString firstPng = writePng(QStringLiteral("first.png"), firstImage);
    const QString cropPng = writePng(QStringLiteral("crop.png"), cropImage);
    const QString project = dir.filePath(QStringLiteral("round") + suffix);

    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;

    loadPicture(access, firstPng);
    OSDItem *picture = onlyItem(access, 0);
    QVERIFY(picture);
    // Saved locations are whole numbers cut toward zero: (10.7, 20.2) must become (10, 20), where
    // rounding would give 11 for x.
    picture->setPos(10.7, 20.2);
    // The key is written straight into the record without touching the sliders, so the picture's
    // pixels stay unchanged and the import can be compared with firstImage. The alpha of 200 has
    // to survive as well.
    picture->osdRecord()->setSelectColor(QColor(1, 2, 3, 200));
    picture->osdRecord()->setIsSelectColor(true);

    addTab(access);
    QImage textImage(20, 8, QImage::Format_RGB32);
    textImage.fill(qRgb(55, 225, 215));
    // One pixel of another colour makes a shifted, mirrored or blank image differ from this one; a
    // uniform image would hide such errors.
    textImage.setPixel(3, 4, qRgb(200, 30, 40));
    QFont font(QStringLiteral("DejaVu Sans"), 17);
    font.setBold(true);
    font.setItalic(true);
    const QColor colour(200, 30, 40);
    const QString content = QStringLiteral("第一行\nline two");
    // The slot is called by name, and invokeMethod returns false if no slot matches these
    // arguments. A direct connection runs it within this call, so textImage, a local variable
    // passed by pointer, is still alive and the layer exists on the next line.
    QVERIFY(QMetaObject::invokeMethod(&desk, "on_exportTextImage", Qt::DirectConnection,
                                      Q_ARG(QImage *, &textImage), Q_ARG(QColor, colour),
                                      Q_ARG(QFont, font), Q_ARG(QString, content)));
    OSDItem *text = onlyItem(access, 1);
    QVERIFY(text && text->sourceData());
    // The negative value tells cutting from rounding down: -3.9 has to be saved as -3, not -4, and
    // 7.5 as 7.
    text->setPos(-3.9, 7.5);

    // The crop as the crop dialog delivers it, which turns the crop switch on.
    addTab(access);
    loadPicture(access, cropPng);
    OSDItem *cropped = onlyItem(access, 2);
    QVERIFY(cropped);
    // Both corners belong to the rectangle, so it is 8 - 2 + 1 = 7 wide and 7 - 3 + 1 = 5 high.
    const QRect cropRect(QPoint(2, 3), QPoint(8, 7));
    // The cut-out pixels and the rectangle are passed separately and must describe the same area,
    // since the rectangle is what the record is later checked against.
    cropped->slot_applyCutImage(asRgb32(cropImage).copy(cropRect), cropRect);
    QVERIFY(cropped->isCutEnabled());

    // The checks inside the callback would be silently skipped if no dialog opened, so the flag
    // proves that the callback ran to begin with. A failed QCOMPARE in there leaves only the
    // lambda.
    bool saveDialogSeen = false;
    exportTo(access, project, [&](QFileDialog *dialog) {
        saveDialogSeen = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("导出文件"));
        QCOMPARE(dialog->nameFilters(), QStringList({ kPicFilter, kLogoFilter }));
        QCOMPARE(dialog->selectedNameFilter(), kPicFilter);
        // Selected last, after the default filter has been checked.
        dialog->selectNameFilter(filter);
    });
    QVERIFY(saveDialogSeen);
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(QFile::exists(project));

    const QList<VideoControlOSD *> saved = DataMode::getInstance()->getOSDInfos();
    // Compares pointers: the data model must list the layers' own records in tab order, not copies
    // of them.
    QCOMPARE(saved,
             QList<VideoControlOSD *>(
                 { picture->osdRecord(), text->osdRecord(), cropped->osdRecord() }));
    // This list runs parallel to the records, with one entry for each. A picture has no text
    // source and holds its place with a null pointer; without it the text source would pair with
    // the wrong record.
    QCOMPARE(DataMode::getInstance()->getSourcedatList(),
             QList<SourceData *>({ nullptr, text->sourceData(), nullptr }));
    QCOMPARE(saved.at(0)->location(), QPoint(10, 20));
    QCOMPARE(saved.at(1)->location(), QPoint(-3, 7));
    QVERIFY(saved.at(2)->IsCanEnableCut());
    QCOMPARE(saved.at(2)->CutImageSize(), cropRect);
    // Copied now because the import below frees the layer that owns the original.
    const SourceData savedSource(*text->sourceData());
    QList<RecordFields> savedFields;
    for (const VideoControlOSD *record : saved)
        savedFields << fieldsOf(record);
    // The layers exported go with the import's reset; only copies are compared.

    bool openDialogSeen = false;
    importFiles(access, { project }, [&](QFileDialog *dialog) {
        openDialogSeen = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("导入文件"));
        QCOMPARE(dialog->parentWidget(), &desk);
        QCOMPARE(dialog->nameFilters(), QStringList({ kPicFilter, kLogoFilter, kAllFilter }));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    });
    QVERIFY(openDialogSeen);
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2", "OSD3" }));
    // An import leaves the last of the new tabs selected.
    QCOMPARE(access.tabs()->currentIndex(), 2);
    // The dialog is a child of the window, so one that was merely hidden after use would still be
    // found here. The same goes for the progress dialog.
    QVERIFY(desk.findChildren<QFileDialog *>().isEmpty());
    QVERIFY(desk.findChildren<QProgressDialog *>().isEmpty());

    QList<VideoControlOSD *> loaded;
    for (int tab = 0; tab < 3; ++tab) {
        OSDItem *item = onlyItem(access, tab);
        QVERIFY(item);
        // An imported layer must not be draggable, otherwise a stray mouse move would change its
        // saved position.
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
        compareRecord(item->osdRecord(), savedFields.at(tab));
        // The layer sits at the whole-number location from the file; the fraction it had before
        // the export is gone for good.
        QCOMPARE(item->pos(), QPointF(savedFields.at(tab).location));
        loaded << item->osdRecord();
    }
    // After an import the data model and the items share the same record objects, in tab order.
    QCOMPARE(DataMode::getInstance()->getOSDInfos(), loaded);

    OSDItem *first = onlyItem(access, 0);
    QVERIFY(first->isPicture());
    QVERIFY(!first->sourceData());
    QVERIFY(!first->isCutEnabled());
    QCOMPARE(first->pos(), QPointF(10, 20));
    // Comparing two QImages also takes their pixel format into account, so both sides are brought
    // to RGB32 first. loadedImage() is the whole picture and pixmap() is what the canvas shows;
    // for a layer without a crop they agree.
    QCOMPARE(asRgb32(first->loadedImage()), asRgb32(firstImage));
    QCOMPARE(asRgb32(first->pixmap().toImage()), asRgb32(firstImage));

    OSDItem *second = onlyItem(access, 1);
    QVERIFY(!second->isPicture());
    QCOMPARE(asRgb32(second->loadedImage()), textImage);
    SourceData *source = second->sourceData();
    QVERIFY(source);
    QCOMPARE(source->getContent(), savedSource.getContent());
    QCOMPARE(source->getTextColor(), savedSource.getTextColor());
    QCOMPARE(source->getTextFont(), savedSource.getTextFont());
    // The lines above compare with a copy taken from the layer. These two compare with the font
    // first passed in, so a value lost before the export cannot go unnoticed.
    QCOMPARE(source->getTextFont().family(), font.family());
    QCOMPARE(source->getTextFont().pointSize(), 17);

    OSDItem *third = onlyItem(access, 2);
    QVERIFY(third->isPicture());
    QVERIFY(!third->sourceData());
    QVERIFY(third->isCutEnabled());
    const QImage inside = asRgb32(cropImage).copy(cropRect);
    // A cropped layer shows only the cut-out but still keeps the complete picture, so the crop can
    // be switched off or redone after an import.
    QCOMPARE(asRgb32(third->cutImage()), inside);
    QCOMPARE(asRgb32(third->pixmap().toImage()), inside);
    QCOMPARE(asRgb32(third->loadedImage()), asRgb32(cropImage));
}

// English words sent centred from the editor wrap at spaces; after export and import the
// layer is the same and "载入" brings back the typed text and the centring.
void ProjectExchangeTest::centredTextSurvivesExport()
{
    const QString project = dir.filePath(QStringLiteral("centred.pic"));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;

    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    ExportTextImage *editor = access.textEditor();
    QVERIFY(editor);
    auto *edit = editor->findChild<QPlainTextEdit *>();
    QVERIFY(edit);
    // The sentence is long enough to wrap, and keyClicks sends it as separate key presses, so it
    // reaches the editor as typing does.
    const QString typed = QStringLiteral("Centred words wrap at the spaces between them, never "
                                         "inside a word, however long the sentence grows");
    QTest::keyClicks(edit, typed);
    // The alignment must be set before the export action, which sends the text to the canvas as it
    // stands at that moment.
    editor->findChild<QAction *>(QStringLiteral("actionAlignCenter"))->trigger();
    editor->findChild<QAction *>(QStringLiteral("actionExport"))->trigger();
    OSDItem *sent = onlyItem(access, 0);
    QVERIFY(sent && sent->sourceData());
    // Taken before the import, which destroys the layer that sent points to.
    const QImage image = asRgb32(sent->loadedImage());
    const QFontMetrics metrics(sent->sourceData()->getTextFont());
    // Makes sure that the text really wrapped: with a line height of 20 and a leading of 2, the
    // image must be at least 44 high. A single line would make the rest of the test prove nothing
    // about wrapping.
    QVERIFY(image.height() >= 2 * (metrics.height() + metrics.leading()));
    editor->close();

    exportTo(access, project);
    importFiles(access, { project });
    QVERIFY(boxes.seen.isEmpty());
    OSDItem *imported = onlyItem(access, 0);
    QVERIFY(imported && imported->sourceData());
    QCOMPARE(imported->sourceData()->getTextAlignment(), int(Qt::AlignHCenter));
    // The stored text is what was typed, without line breaks at the places where it wrapped.
    QCOMPARE(imported->sourceData()->getContent(), typed);
    QCOMPARE(asRgb32(imported->pixmap().toImage()), image);

    QVERIFY(chooseMenuEntry(imported, QStringLiteral("载入")));
    ExportTextImage *loaded = access.textEditor();
    QVERIFY(loaded);
    QCOMPARE(loaded->findChild<QPlainTextEdit *>()->toPlainText(), typed);
    QCOMPARE(loaded->textAlignment(), Qt::AlignHCenter);
    loaded->findChild<QAction *>(QStringLiteral("actionExport"))->trigger();
    // Sending the reloaded text again must give the same pixels, which shows that the font,
    // alignment and wrapping all came back, not just the words.
    QCOMPARE(asRgb32(onlyItem(access, 0)->loadedImage()), image);
}

void ProjectExchangeTest::emptyTabExportsNothing()
{
    const QString png = writePng(QStringLiteral("tab.png"), patternImage(QSize(4, 3), 5));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, png);
    // Two tabs are added in a row and only the second gets a picture, so the empty tab lies
    // between two filled ones.
    addTab(access);
    addTab(access);
    loadPicture(access, png);
    QCOMPARE(access.tabs()->count(), 3);
    OSDItem *first = onlyItem(access, 0);
    OSDItem *third = onlyItem(access, 2);
    QVERIFY(first && third);
    QVERIFY(access.items(1).isEmpty());

    // The records are gathered before the dialog, so a cancelled save still updates them.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    ModalDriver::whenModal([](QWidget *modal) {
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
    });
    QTest::mouseClick(access.exportButton(), Qt::LeftButton);
    // Three tabs give two records: the empty tab is left out altogether instead of being listed as
    // a null entry.
    QCOMPARE(DataMode::getInstance()->getOSDInfos(),
             QList<VideoControlOSD *>({ first->osdRecord(), third->osdRecord() }));
    QCOMPARE(DataMode::getInstance()->getSourcedatList(),
             QList<SourceData *>({ nullptr, nullptr }));
    // The cancelled save has written nothing, not even an empty or temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void ProjectExchangeTest::importedTabs_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two records") << 2;
    // More than the tab commands allow: an import is not limited.
    QTest::newRow("fifty-one records") << 51;
}

void ProjectExchangeTest::importedTabs()
{
    QFETCH(int, count);
    QList<QSize> sizes;
    // Sizes repeat only after 15 layers, and neighbours always differ: layer 0 is 2 x 1, layer 4
    // is 6 x 2 and layer 7 is 4 x 2. A layer in the wrong tab is therefore easy to notice.
    for (int i = 0; i < count; ++i)
        sizes << QSize(2 + i % 5, 1 + i % 3);
    const QString project = dir.filePath(QStringLiteral("tabs%1.pic").arg(count));
    // The seed counts up from 300, one per layer, which is why the check below expects 300 + tab.
    QVERIFY(saveProject(project, sizes, 300));

    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    importFiles(access, { project });
    QVERIFY(boxes.seen.isEmpty());

    QStringList expected;
    for (int i = 1; i <= count; ++i)
        expected << QStringLiteral("OSD%1").arg(i);
    QCOMPARE(titles(access), expected);
    QCOMPARE(access.tabs()->currentIndex(), count - 1);
    for (int tab = 0; tab < count; ++tab) {
        OSDItem *item = onlyItem(access, tab);
        QVERIFY(item);
        QCOMPARE(asRgb32(item->loadedImage()), patternImage(sizes.at(tab), 300 + tab));
    }

    // Every canvas goes back to its origin once the queued scroll has run.
    for (int tab = 0; tab < count; ++tab) {
        QGraphicsView *view = access.view(tab);
        // A canvas with nothing to scroll would stay at 0 anyway and the check would prove
        // nothing.
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        // Moved to the far end before the event loop runs, so that a value of 0 afterwards can
        // only come from the scroll the import has queued.
        view->horizontalScrollBar()->setSliderPosition(view->horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setSliderPosition(view->verticalScrollBar()->maximum());
    }
    // Runs the queued scroll. Reading the scroll bars before this would still find them at the far
    // end.
    QCoreApplication::processEvents();
    for (int tab = 0; tab < count; ++tab) {
        QCOMPARE(access.view(tab)->horizontalScrollBar()->value(), 0);
        QCOMPARE(access.view(tab)->verticalScrollBar()->value(), 0);
    }
    QVERIFY(desk.findChildren<QProgressDialog *>().isEmpty());
}

// Each tab of an imported project, visited with a click on its title, shows its canvas from the
// origin with the layer in sight (the pages are laid out only when first shown).
void ProjectExchangeTest::everyImportedCanvasShowsItsLayer()
{
    const QList<QSize> sizes = { QSize(40, 30), QSize(50, 20), QSize(30, 30) };
    const QString project = dir.filePath(QStringLiteral("three.pic"));
    QVERIFY(saveProject(project, sizes, 40));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    importFiles(access, { project });
    QTRY_COMPARE(access.tabs()->count(), sizes.size());
    QVERIFY(boxes.seen.isEmpty());
    QTabBar *bar = access.tabs()->tabBar();
    for (int tab = 0; tab < sizes.size(); ++tab) {
        // tabRect() is in the tab bar's own coordinates, which are the ones mouseClick expects for
        // that widget.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        QGraphicsView *view = access.view(tab);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        OSDItem *item = onlyItem(access, tab);
        QVERIFY(item);
        // The layer's centre is converted to viewport coordinates. Scroll bars at 0 alone would
        // not prove that the layer can be seen, as the scene could begin elsewhere.
        const QPoint centre = view->mapFromScene(item->sceneBoundingRect().center());
        QVERIFY2(view->viewport()->rect().contains(centre),
                 qPrintable(QStringLiteral("tab %1: the layer is at %2,%3 in the view")
                                .arg(tab)
                                .arg(centre.x())
                                .arg(centre.y())));
    }
}

void ProjectExchangeTest::cancelledImportChangesNothing()
{
    const QString png = writePng(QStringLiteral("kept.png"), patternImage(QSize(3, 3), 9));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, png);
    addTab(access);
    OSDItem *item = onlyItem(access, 0);
    QVERIFY(item);
    // The data model gets a record that belongs to no layer, so a cancelled import that cleared or
    // rebuilt the model would be noticed. No layer takes this record, so cleanup() frees it.
    VideoControlOSD *record = LayerRecords::newPictureRecord(patternImage(QSize(2, 2), 1), false);
    DataMode::getInstance()->setOSDInfos({ record });
    // Must be as long as the record list, since the two are read in pairs.
    DataMode::getInstance()->setSourcedatList({ nullptr });

    ModalDriver::whenModal([](QWidget *modal) {
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
    });
    QTest::mouseClick(access.importButton(), Qt::LeftButton);
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2" }));
    // The same item object, not an equal one: the tab must not have been rebuilt.
    QCOMPARE(onlyItem(access, 0), item);
    QCOMPARE(DataMode::getInstance()->getOSDInfos(), QList<VideoControlOSD *>({ record }));
    QVERIFY(desk.findChildren<QFileDialog *>().isEmpty());
}

void ProjectExchangeTest::badFiles_data()
{
    QTest::addColumn<Damage>("damage");
    // A fragment of the library's error message, enough to tell which check refused the file
    // without fixing the full wording.
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << Damage::Empty << "empty";
    QTest::newRow("wrong magic") << Damage::WrongMagic << "magic";
    QTest::newRow("future version") << Damage::FutureVersion << "newer";
    QTest::newRow("truncated in the header") << Damage::TruncatedHeader << "truncated";
    QTest::newRow("truncated in the layer table") << Damage::TruncatedTable << "truncated";
    QTest::newRow("truncated in the pixel data") << Damage::TruncatedPixels << "truncated";
    QTest::newRow("flipped byte in the header") << Damage::FlippedHeaderByte << "header";
    QTest::newRow("flipped byte in a record") << Damage::FlippedRecordByte << "layer table";
    QTest::newRow("flipped byte in the pixel data") << Damage::FlippedPixelByte << "pixel data";
    QTest::newRow("huge width and height") << Damage::HugeSize << "outside";
    QTest::newRow("count larger than the file") << Damage::CountBeyondFile << "promises";
    // The library reads this file without an error, so there is no message fragment to expect. The
    // window itself reports that the file holds no layer.
    QTest::newRow("no layers") << Damage::NoLayers << QString();
}

// Each file that gives no layer: one error box naming it and why, and the two-layer
// composition exactly as it was: the same tabs, items, records and pixels, and the data model
// as before.
void ProjectExchangeTest::badFiles()
{
    QFETCH(Damage, damage);
    QFETCH(QString, reason);
    const QString good = dir.filePath(QStringLiteral("good.pic"));
    QVERIFY(saveProject(good, { QSize(16, 8), QSize(5, 4) }, 40));
    // The row's name goes into the file name, so each row works on a file of its own.
    const QString bad = dir.filePath(QStringLiteral("damaged %1.pic").arg(QTest::currentDataTag()));
    // An empty layer list cannot be made by altering bytes as simply as the other cases, so the
    // library writes this file, with valid checksums throughout.
    if (damage == Damage::NoLayers)
        QVERIFY(saveProject(bad, {}, 0));
    else
        QVERIFY(writeAll(bad, damaged(readAll(good), damage)));

    const QString png = writePng(QStringLiteral("before.png"), patternImage(QSize(3, 2), 8));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, png);
    addTab(access);
    loadPicture(access, writePng(QStringLiteral("second.png"), patternImage(QSize(4, 5), 18)));
    const QList<OSDItem *> items = { onlyItem(access, 0), onlyItem(access, 1) };
    QVERIFY(items.at(0) && items.at(1));
    const QList<VideoControlOSD *> records = { items.at(0)->osdRecord(), items.at(1)->osdRecord() };
    // Copies of the shown pixels, kept to prove later that the items were not repainted with
    // something else.
    const QList<QImage> shown
        = { items.at(0)->pixmap().toImage(), items.at(1)->pixmap().toImage() };
    // Loads the data model with the records of the two layers, which gives the comparison at the
    // end a known state to match.
    access.collectLayerRecords();
    MessageBoxes boxes;
    importFiles(access, { bad });

    QCOMPARE(boxes.seen.size(), 1);
    const Box error = boxes.seen.at(0);
    QCOMPARE(error.title, QStringLiteral("错误提示"));
    QCOMPARE(error.button, QStringLiteral("OK"));
    // The library's last error is read right after the import that set it; a later load or save
    // could replace it.
    const QString why = damage == Damage::NoLayers ? QStringLiteral("文件中没有图层")
                                                   : Control::getInstance()->errorString();
    QVERIFY2(reason.isEmpty() || why.contains(reason), qPrintable(why));
    QVERIFY2(error.text.contains(QDir::toNativeSeparators(bad)), qPrintable(error.text));
    QVERIFY2(error.text.contains(why), qPrintable(error.text));
    QVERIFY2(error.text.contains(QStringLiteral("当前的图层保持不变")), qPrintable(error.text));

    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2" }));
    QCOMPARE(access.tabs()->currentIndex(), 1);
    for (int tab = 0; tab < 2; ++tab) {
        // Identical pointers show that the items were left alone. A composition torn down and
        // built again with equal content would fail here.
        QCOMPARE(onlyItem(access, tab), items.at(tab));
        QCOMPARE(items.at(tab)->osdRecord(), records.at(tab));
        QCOMPARE(items.at(tab)->pixmap().toImage(), shown.at(tab));
    }
    QCOMPARE(DataMode::getInstance()->getOSDInfos(), records);
    QCOMPARE(DataMode::getInstance()->getSourcedatList(),
             QList<SourceData *>({ nullptr, nullptr }));
}

void ProjectExchangeTest::readableFilesLoadBesideBadOne()
{
    const QString first = dir.filePath(QStringLiteral("part one.pic"));
    const QString bad = dir.filePath(QStringLiteral("part two.pic"));
    const QString last = dir.filePath(QStringLiteral("part three.logo"));
    QVERIFY(saveProject(first, { QSize(3, 2), QSize(4, 4) }, 500));
    // Has no valid header at all. It stands between two good files, so the test shows that loading
    // goes on after a refused file.
    QVERIFY(writeAll(bad, "no project at all"));
    QVERIFY(saveProject(last, { QSize(6, 1) }, 600));

    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    importFiles(access, { first, bad, last });

    // One box reports the whole choice, and only the refused file is named in it.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.at(0).title, QStringLiteral("错误提示"));
    const QString text = boxes.seen.at(0).text;
    QVERIFY2(text.contains(QStringLiteral("part two.pic")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("part one.pic")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("part three.logo")), qPrintable(text));

    // The readable files' layers in file order.
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2", "OSD3" }));
    // The seeds tell the files apart: 500 and 501 are the two layers of the first file and 600 is
    // the only layer of the last.
    const QList<QImage> expected = { patternImage(QSize(3, 2), 500), patternImage(QSize(4, 4), 501),
                                     patternImage(QSize(6, 1), 600) };
    for (int tab = 0; tab < 3; ++tab) {
        OSDItem *item = onlyItem(access, tab);
        QVERIFY(item);
        QCOMPARE(asRgb32(item->loadedImage()), expected.at(tab));
    }
}

void ProjectExchangeTest::importLimits_data()
{
    // Each entry is one file and its number of layers; the files are imported together in this
    // order.
    QTest::addColumn<QList<int>>("layerCounts");
    QTest::addColumn<QSize>("layerSize");
    QTest::addColumn<int>("completionWidth"); // 0: the width
    QTest::addColumn<int>("imported");
    QTest::addColumn<QString>("heading"); // under which the last file is named
    QTest::addColumn<QString>("reason");
    // Every tab takes a layer number; there are 256.
    QTest::newRow("257 layers in one file")
        << QList<int>({ 257 }) << QSize(1, 1) << 0 << 256 << kSomeLeftOut
        << QStringLiteral("layer 257 of 257 was left out: the file holds 257 layers, more than "
                          "the 256 this load may add");
    // The limit counts across files: 250 layers leave 256 - 250 = 6 numbers, so the second file
    // loses its seventh layer and counts as partly imported.
    QTest::newRow("250 and 7 layers in two files")
        << QList<int>({ 250, 7 }) << QSize(1, 1) << 0 << 256 << kSomeLeftOut
        << QStringLiteral("layer 7 of 7 was left out: the file holds 7 layers, more than the 6");
    // The first file uses up every number. The second gives no layer at all, so it is named among
    // the refused files and not among the partly imported ones.
    QTest::newRow("256 layers, then a file with no number left")
        << QList<int>({ 256, 3 }) << QSize(1, 1) << 0 << 256 << kRefused
        << QStringLiteral("the file holds 3 layers, more than the 0");
    // 1.1 GB of pixels in 1 KB: the first layer fits the budget of one import.
    QTest::newRow("two black layers of 16384 x 12000")
        << QList<int>({ 2 }) << QSize(16384, 12000) << 0 << 1 << kSomeLeftOut
        << QStringLiteral("layer 2 of 2 was left out: with layer 2 the pixels would take "
                          "1179648000 bytes, more than the 1073741824");
    // A sliver of 49 KB of packed pixels that would show as a 1 GiB image.
    QTest::newRow("one column shown as 16384 x 16384")
        << QList<int>({ 8 }) << QSize(16384, 16384) << 1 << 0 << kRefused
        << QStringLiteral("layer 1: completion width 1 is smaller than the width 16384");
}

// A choice beyond the layer numbers or the budget of one import: the layers that fit are
// imported, what was left out is named with its reason, and with none imported the
// composition stays as it was.
void ProjectExchangeTest::importLimits()
{
    QFETCH(QList<int>, layerCounts);
    QFETCH(QSize, layerSize);
    QFETCH(int, completionWidth);
    QFETCH(int, imported);
    QFETCH(QString, heading);
    QFETCH(QString, reason);
    QStringList files;
    for (int i = 0; i < layerCounts.size(); ++i) {
        files << dir.filePath(
            QStringLiteral("limits %1 %2.pic").arg(QTest::currentDataTag()).arg(i));
        // The files are built directly as black layers, so that even a huge size needs little disk
        // space and no image of that size in the test.
        QVERIFY(writeAll(files.last(),
                         BlackLayers::project(layerCounts.at(i), layerSize.width(),
                                              layerSize.height(), completionWidth)));
    }
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, writePng(QStringLiteral("limits.png"), patternImage(QSize(3, 2), 8)));
    OSDItem *kept = onlyItem(access, 0);
    QVERIFY(kept);
    MessageBoxes boxes;
    // The picture is work not exported: an import that replaces it asks first.
    boxes.answerQuestionsYes = true;
    importFiles(access, files);

    QCOMPARE(boxes.seen.size(), 1);
    // The question belongs to replacing the composition, so an import that yields nothing must not
    // ask it. It is counted in questions, which leaves the report as the one entry in seen.
    QCOMPARE(boxes.questions.size(), imported == 0 ? 0 : 1);
    const QString text = boxes.seen.at(0).text;
    // Path and reason are joined by a line break into one string, so the reason has to follow this
    // very file and cannot belong to another. The reason may be just the beginning of the full
    // message.
    const QString named = QDir::toNativeSeparators(files.last()) + QLatin1Char('\n') + reason;
    QVERIFY2(text.contains(named), qPrintable(text));
    // The file is named under its heading, and under no other.
    const int headingAt = text.indexOf(heading);
    QVERIFY2(headingAt >= 0 && headingAt < text.indexOf(named), qPrintable(text));
    const QString otherHeading = heading == kSomeLeftOut ? kRefused : kSomeLeftOut;
    QVERIFY2(!text.contains(otherHeading), qPrintable(text));
    if (imported == 0) {
        QVERIFY2(text.contains(QStringLiteral("当前的图层保持不变")), qPrintable(text));
        QCOMPARE(titles(access), QStringList({ "OSD1" }));
        QCOMPARE(onlyItem(access, 0), kept);
        // With nothing imported the old composition is still there, and the checks below on new
        // tabs do not apply.
        return;
    }
    QVERIFY2(!text.contains(QStringLiteral("当前的图层保持不变")), qPrintable(text));
    // With several files, the first was imported completely and must not be mentioned.
    if (files.size() > 1)
        QVERIFY2(!text.contains(QDir::toNativeSeparators(files.first())), qPrintable(text));
    QCOMPARE(access.tabs()->count(), imported);
    const QStringList names = titles(access);
    // A set drops duplicates, so it has as many entries as there are tabs only if all titles
    // differ.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), imported);
    QCOMPARE(DataMode::getInstance()->getOSDInfos().size(), imported);
    // The layers kept are whole: each shows its full size.
    OSDItem *last = onlyItem(access, imported - 1);
    QVERIFY(last);
    QCOMPARE(last->loadedImage().size(), layerSize);
}

void ProjectExchangeTest::brokenRecordGetsEmptyCanvas_data()
{
    QTest::addColumn<int>("imageBytes");
    QTest::addColumn<bool>("hasRecord");
    QTest::newRow("empty image bytes") << 0 << true;
    // The record claims 4 x 3 pixels at 3 bytes each, which is 36 bytes. This row gives 35, one
    // byte short, and the next gives 39, one whole pixel too many.
    QTest::newRow("bytes short of the size") << 4 * 3 * 3 - 1 << true;
    QTest::newRow("bytes beyond the size") << 4 * 3 * 3 + 3 << true;
    // The model holds a null pointer in the middle, so the rebuild must not read the record before
    // testing it.
    QTest::newRow("no record") << 0 << false;
}

// Records that reach the window without a matching image (the library refuses to write or
// read such records, so they come from elsewhere): the tab is built with an empty canvas, the
// other layers are built as usual, and later commands treat the tab as an empty one.
void ProjectExchangeTest::brokenRecordGetsEmptyCanvas()
{
    QFETCH(int, imageBytes);
    QFETCH(bool, hasRecord);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;

    VideoControlOSD *before = LayerRecords::newPictureRecord(patternImage(QSize(5, 2), 1), false);
    VideoControlOSD *after = LayerRecords::newPictureRecord(patternImage(QSize(2, 2), 2), false);
    VideoControlOSD *broken = nullptr;
    if (hasRecord) {
        broken = LayerRecords::newPictureRecord(patternImage(QSize(4, 3), 3), false);
        // Replaces the image bytes only. The record still claims its size of 4 x 3, which creates
        // the mismatch.
        broken->setImage(QByteArray(imageBytes, char(0x7f)));
    }
    // The other records hold their packed bytes, as records read from a file do.
    LayerRecords::packPending({ before, after });
    DataMode::getInstance()->setOSDInfos({ before, broken, after });
    DataMode::getInstance()->setSourcedatList({ nullptr, nullptr, nullptr });
    // Starts at the data model, without a file or a dialog. The rebuild gets rid of the broken
    // record, so broken must not be used after this line.
    access.rebuildLayersFromModel();

    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2", "OSD3" }));
    // onlyItem() can give a null pointer; the condition turns that into a failed comparison
    // instead of a crash.
    QCOMPARE(onlyItem(access, 0) ? onlyItem(access, 0)->osdRecord() : nullptr, before);
    QVERIFY(access.items(1).isEmpty());
    QCOMPARE(onlyItem(access, 2) ? onlyItem(access, 2)->osdRecord() : nullptr, after);
    // The broken record is gone; the data model lists the layers' records only.
    QCOMPARE(DataMode::getInstance()->getOSDInfos(), QList<VideoControlOSD *>({ before, after }));
    // The source list must shrink together with the record list, otherwise the two would no longer
    // pair up.
    QCOMPARE(DataMode::getInstance()->getSourcedatList(),
             QList<SourceData *>({ nullptr, nullptr }));

    // An export afterwards passes the empty tab by.
    ModalDriver::whenModal([](QWidget *modal) {
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
    });
    QTest::mouseClick(access.exportButton(), Qt::LeftButton);
    QCOMPARE(DataMode::getInstance()->getOSDInfos(), QList<VideoControlOSD *>({ before, after }));
}

// Lists of different lengths cannot be paired into layers: the warning, one empty tab, and
// the loaded records freed (which a leak check sees).
void ProjectExchangeTest::inconsistentModelShowsWarning()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    DataMode::getInstance()->setOSDInfos(
        { LayerRecords::newPictureRecord(patternImage(QSize(2, 2), 1), false),
          LayerRecords::newPictureRecord(patternImage(QSize(3, 2), 2), false) });
    // One source entry for two records. The first pair would match, yet no layer may be built from
    // it, because the lists as a whole do not fit.
    DataMode::getInstance()->setSourcedatList({ nullptr });
    access.rebuildLayersFromModel();

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.at(0).title, QStringLiteral("错误提示"));
    QCOMPARE(boxes.seen.at(0).text, kEmptyModelWarning);
    QCOMPARE(titles(access), QStringList({ "OSD1" }));
    QVERIFY(access.items(0).isEmpty());
    // Both lists must be empty: the records have been freed, and entries left behind would point
    // to freed memory.
    QVERIFY(DataMode::getInstance()->getOSDInfos().isEmpty());
    QVERIFY(DataMode::getInstance()->getSourcedatList().isEmpty());
}

void ProjectExchangeTest::failedSaveKeepsPreviousFile_data()
{
    QTest::addColumn<bool>("insideFile");
    // A path below a regular file cannot be created by anyone. Taking away write permission would
    // not do, since it does not stop a test run as root.
    QTest::newRow("target inside a regular file") << true;
#ifdef Q_OS_UNIX
    QTest::newRow("write cut short by a file size limit") << false;
#endif
}

// The previous project is left byte for byte and the user is told that nothing was saved.
void ProjectExchangeTest::failedSaveKeepsPreviousFile()
{
    QFETCH(bool, insideFile);
    // A folder of its own inside the shared one, so that its listing at the end shows exactly what
    // the failed save left behind.
    QTemporaryDir folder(dir.filePath(QStringLiteral("save-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString previous = folder.filePath(QStringLiteral("previous.pic"));
    QVERIFY(saveProject(previous, { QSize(2, 2) }, 700));
    const QByteArray previousBytes = readAll(previous);
    // Either a name below the previous project, which cannot be opened, or the previous project
    // itself, which the save would replace.
    const QString target = insideFile ? previous + QStringLiteral("/new.pic") : previous;

    // Noise does not compress, so its project is far larger than the previous one.
    const QString png = writePng(QStringLiteral("noise.png"), patternImage(QSize(96, 96), 7, true));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, png);
    QVERIFY(onlyItem(access, 0));
    MessageBoxes boxes;

#ifdef Q_OS_UNIX
    rlimit unlimited {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit limited = unlimited;
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user can
    // raise the soft one again afterwards.
    limited.rlim_cur = 16 * 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which is the failure the save has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!insideFile)
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
#endif
    // The last argument tells the helper that the target already exists, so that the dialog's
    // question about overwriting it gets an answer.
    exportTo(access, target, {}, !insideFile);
#ifdef Q_OS_UNIX
    // Restored before the first check: a failed QCOMPARE returns from the function at once and
    // would leave the limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, oldHandler);
#endif

    QCOMPARE(boxes.seen.size(), 1);
    const Box error = boxes.seen.at(0);
    QCOMPARE(error.title, QStringLiteral("错误提示"));
    QCOMPARE(error.button, QStringLiteral("OK"));
    const QString why = Control::getInstance()->errorString();
    QVERIFY(!why.isEmpty());
    QVERIFY2(error.text.contains(QDir::toNativeSeparators(target)), qPrintable(error.text));
    QVERIFY2(error.text.contains(why), qPrintable(error.text));
    // The target is either this file or a path below it, so in both rows its content must be
    // untouched.
    QCOMPARE(readAll(previous), previousBytes);
    // Hidden entries are listed too, so a temporary file left by the broken save would be found.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({ QStringLiteral("previous.pic") }));
}

// The top-left of a tab's scene as the canvas paints it, on the canvas's background.
QImage ProjectExchangeTest::renderedScene(const LayerDeskTestAccess &access, int tab)
{
    // Larger than the 40 x 30 picture, so a strip of background is captured around it and a layer
    // that moved or grew would change the result.
    QImage shot(QSize(48, 40), QImage::Format_RGB32);
    shot.fill(qRgb(38, 38, 38));
    QPainter painter(&shot);
    // Source and target are the same rectangle, so one scene unit becomes one pixel and nothing is
    // scaled or smoothed.
    access.view(tab)->scene()->render(&painter, QRectF(shot.rect()), QRectF(shot.rect()));
    return shot;
}

void ProjectExchangeTest::canvasShowsWhatIsSaved_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("transparent");
    // Words that canvasShowsWhatIsSaved carries out in order. A word it does not know is handled
    // as "switch off", so a new step needs a branch of its own there.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QSize>("shownSize");
    // The size of the picture the test draws; crop below is the size of its cropping rectangle.
    // They must be changed together with the values in the test.
    const QSize whole(40, 30);
    const QSize crop(20, 12);
    QTest::newRow("picture") << false << false << QStringList() << whole;
    QTest::newRow("picture with transparency") << false << true << QStringList() << whole;
    QTest::newRow("cropped picture")
        << false << false << QStringList({ "crop", "switch on" }) << crop;
    QTest::newRow("keyed, cropped, keyed picture")
        << false << false << QStringList({ "key", "crop", "switch on", "key again" }) << crop;
    // The crop is made but switched off at the end, so the full picture has to be shown and saved.
    QTest::newRow("cropped, keyed, reset, switched off")
        << false << false << QStringList({ "crop", "switch on", "key", "reset", "switch off" })
        << whole;
    // The switch comes before there is any crop, so the order of these two steps must not matter
    // for the size shown.
    QTest::newRow("switched on, cropped, keyed")
        << false << false << QStringList({ "switch on", "crop", "key" }) << crop;
    QTest::newRow("text") << true << false << QStringList() << QSize(20, 8);
    QTest::newRow("keyed text") << true << false << QStringList({ "key" }) << QSize(20, 8);
}

// Whatever was done to a layer, the canvas rebuilt by an import of its export paints exactly
// the pixels it painted before.
void ProjectExchangeTest::canvasShowsWhatIsSaved()
{
    QFETCH(bool, text);
    QFETCH(bool, transparent);
    QFETCH(QStringList, steps);
    QFETCH(QSize, shownSize);

    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;

    if (text) {
        QImage textImage(20, 8, QImage::Format_RGB32);
        textImage.fill(qRgb(55, 225, 215));
        textImage.setPixel(3, 4, qRgb(200, 30, 40));
        QVERIFY(QMetaObject::invokeMethod(
            &desk, "on_exportTextImage", Qt::DirectConnection, Q_ARG(QImage *, &textImage),
            Q_ARG(QColor, QColor(200, 30, 40)), Q_ARG(QFont, QFont()), Q_ARG(QString, "T")));
    } else {
        QImage picture = patternImage(QSize(40, 30), 5);
        if (transparent) {
            // The picture needs an alpha channel before the next lines can store one. Row 2
            // becomes fully transparent and row 3 about half, so both the background showing
            // through and the blending are compared.
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int x = 0; x < picture.width(); ++x) {
                picture.setPixel(x, 2, qRgba(200, 10, 10, 0));
                picture.setPixel(x, 3, qRgba(10, 200, 10, 128));
            }
        }
        loadPicture(access, writePng(QStringLiteral("shown.png"), picture));
    }
    OSDItem *item = onlyItem(access, 0);
    QVERIFY(item);

    // Built from a corner and a size, unlike the two corners in roundTrip: it covers x from 5 to
    // 24 and y from 4 to 15.
    const QRect cropRect(QPoint(5, 4), QSize(20, 12));
    for (const QString &step : steps) {
        if (step == QLatin1String("key")) {
            access.slider(0)->setMaxValueAndUpdate(120);
        } else if (step == QLatin1String("key again")) {
            // Moves a different slider from the first keying, so both settings apply together.
            access.slider(1)->setMinValueAndUpdate(60);
        } else if (step == QLatin1String("crop")) {
            // As the crop dialog delivers its result: cut from the picture it was given.
            item->slot_applyCutImage(item->loadedImage().copy(cropRect), cropRect);
        } else if (step == QLatin1String("reset")) {
            QTest::mouseClick(access.resetButton(), Qt::LeftButton);
        } else {
            const bool on = step == QLatin1String("switch on");
            // The menu entry toggles, so it is chosen only when the state differs. A crop already
            // turns the switch on, and choosing the entry after it would turn it off again.
            if (item->isCutEnabled() != on)
                QVERIFY(chooseMenuEntry(item, QStringLiteral("OSD截取开关")));
        }
    }
    QCOMPARE(item->pixmap().size(), shownSize);
    QCOMPARE(item->currentImage().size(), shownSize);
    // Painted before the import, which deletes this item and its scene content. After it only this
    // picture is left to compare with.
    const QImage before = renderedScene(access, 0);
    // Boxes shown by the steps above do not count; the check below is about the export and the
    // import alone.
    boxes.seen.clear();

    const QString project = dir.filePath(QStringLiteral("shown.pic"));
    // All rows write the same file, so from the second row on it exists and the question about
    // overwriting has to be answered.
    exportTo(access, project, {}, QFile::exists(project));
    importFiles(access, { project });
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(access.tabs()->count(), 1);
    QVERIFY(onlyItem(access, 0));
    QCOMPARE(renderedScene(access, 0), before);
}

void ProjectExchangeTest::exportAddsFilterSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("existed");
    QTest::newRow("no suffix, pic filter") << "plain" << kPicFilter << "plain.pic" << false;
    QTest::newRow("no suffix, logo filter") << "plain" << kLogoFilter << "plain.logo" << false;
    // ".v2" is not a project suffix, so the filter's suffix is added behind it and does not
    // replace it.
    QTest::newRow("other suffix") << "dotted.v2" << kLogoFilter << "dotted.v2.logo" << false;
    // A name that already ends in either project suffix is kept, even when the other filter is
    // chosen.
    QTest::newRow("logo name, pic filter") << "named.logo" << kPicFilter << "named.logo" << false;
    // Suffixes are recognised regardless of case, and the name keeps its capitals.
    QTest::newRow("suffix in capitals") << "upper.PIC" << kLogoFilter << "upper.PIC" << false;
    // Nothing called "kept" exists, so the dialog has no reason to ask. The clash appears only
    // once ".pic" has been added, and the window has to ask then.
    QTest::newRow("completed name exists: not replaced unasked")
        << "kept" << kPicFilter << "kept.pic" << true;
}

// The name typed in the save dialog, completed with the chosen filter's suffix; an existing
// file under the completed name is replaced only after a question ("否" here).
void ProjectExchangeTest::exportAddsFilterSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(bool, existed);
    // A new folder for each row, so the listing below can be compared with exactly one name.
    QTemporaryDir folder;
    const QString target = folder.filePath(written);
    const QByteArray previous("an earlier file");
    if (existed)
        QVERIFY(writeAll(target, previous));

    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    loadPicture(access, writePng(QStringLiteral("suffix.png"), patternImage(QSize(4, 3), 9)));
    // The typed name is passed without its suffix, so the helper and the dialog see a file that
    // does not exist yet.
    exportTo(access, folder.filePath(typed),
             [&filter](QFileDialog *dialog) { dialog->selectNameFilter(filter); });

    QVERIFY(QFile::exists(target));
    // Just the completed name: no second file under the name as typed, and no temporary file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({ written }));
    if (existed) {
        // The question is answered with no unless answerQuestionsYes is set, so the earlier
        // content must still be there.
        QCOMPARE(readAll(target), previous);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().text.contains(QStringLiteral("已存在")),
                 qPrintable(boxes.seen.first().text));
    } else {
        QVERIFY(boxes.seen.isEmpty());
        // Existence alone would also be satisfied by an empty file.
        QVERIFY(readAll(target).size() > 0);
    }
}

// Creates the application object and runs all private slots as tests. The class is declared in
// this source file, so the include below is needed to bring in the code moc generates for it.
QTEST_MAIN(ProjectExchangeTest)
#include "tst_projectexchange.moc"
