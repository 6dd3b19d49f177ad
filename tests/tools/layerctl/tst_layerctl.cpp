// layerctl against the window: the same three layers made with the window's dialogs and with
// "layerctl build" give equal files; info, extract and render report and show them; every
// kind of failure ends with one line and its own exit code.
#include "datamodelleftovers.h"
#include "projectfixtures.h"
#include "resources/resources.h"

#include "checkboxex.h"
#include "colourkey/pickrange.h"
#include "crop/osdimagecutdll.h"
#include "exchange/layerlimits.h"
#include "exchange/pixelpacking.h"
#include "labelex.h"
#include "spinboxex.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

namespace {

// The code stays -1 unless the process ended normally. None of the tests expects that value, so a
// crash or a time-out fails the first comparison of exit codes instead of passing as some result.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects both output streams. The child inherits this process's
// current directory, so relative names in the arguments count on the last QDir::setCurrent(), as
// in failures(). A program that cannot be started, or that still runs after two minutes, gives the
// default Run.
Run layerctl(const QStringList &arguments)
{
    QProcess process;
    // Under LeakSanitizer the list of suppressions used would follow the one error line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Options already in the environment are kept. Entries are separated by colons and a later one
    // overrides an earlier one, so the addition goes last: "verbosity=1" becomes
    // "verbosity=1:print_suppressions=0", and an unset variable gives the addition without a
    // leading colon.
    const QString leaks = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       (leaks.isEmpty() ? QString() : leaks + QLatin1Char(':'))
                           + QStringLiteral("print_suppressions=0"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LAYERCTL_PATH), arguments);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A layer as a file holds it: the record's fields and a text layer's source.
struct LoadedLayer {
    RecordFields fields;
    bool text = false;
    QString content;
    QFont font;
    QColor colour;
    int alignment = 0;
};

// Reads a project with the window's own loader and copies the outcome into a list. The loader
// works on the one shared DataMode, so it is cleared before the load and its leftovers are freed
// after the copying; a list returned earlier stays usable while another file is loaded. A refused
// file gives an empty list.
QList<LoadedLayer> loadLayers(const QString &path)
{
    QList<LoadedLayer> layers;
    DataMode *model = DataMode::getInstance();
    model->clearDataModel();
    if (!Control::getInstance()->loadOSDfile(path, Control::LoadLimits { 256, qint64(1) << 30 }))
        return layers;
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    for (int i = 0; i < records.size(); ++i) {
        LoadedLayer layer;
        layer.fields = fieldsOf(records.at(i));
        // The two lists run in parallel: source i belongs to record i, and a null entry marks a
        // picture. value() also gives null past the end of a shorter source list, where at() would
        // assert.
        if (SourceData *source = sources.value(i)) {
            layer.text = true;
            layer.content = source->getContent();
            layer.font = source->getTextFont();
            layer.colour = source->getTextColor();
            layer.alignment = source->getTextAlignment();
        }
        layers << layer;
    }
    freeDataModelLeftovers();
    return layers;
}

// A failed check returns from this function only: QtTest has recorded the failure, but the calling
// test goes on, so both callers make this their last statement. The counts are compared first
// because that keeps at(i) in range for both lists.
void compareLayers(const QList<LoadedLayer> &actual, const QList<LoadedLayer> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const RecordFields &a = actual.at(i).fields;
        const RecordFields &e = expected.at(i).fields;
        QCOMPARE(a.location, e.location);
        QCOMPARE(a.size, e.size);
        QVERIFY2(a.image == e.image, qPrintable(QStringLiteral("layer %1's pixels differ").arg(i)));
        QCOMPARE(a.completionImageWidth, e.completionImageWidth);
        QCOMPARE(a.fileLength, e.fileLength);
        QCOMPARE(a.available, e.available);
        QCOMPARE(a.canEnableCut, e.canEnableCut);
        QCOMPARE(a.enableCutImage, e.enableCutImage);
        QCOMPARE(a.cutImageSize, e.cutImageSize);
        QCOMPARE(a.red, e.red);
        QCOMPARE(a.green, e.green);
        QCOMPARE(a.blue, e.blue);
        QCOMPARE(a.selectColor, e.selectColor);
        QCOMPARE(a.isSelectColor, e.isSelectColor);
        QCOMPARE(actual.at(i).text, expected.at(i).text);
        QCOMPARE(actual.at(i).content, expected.at(i).content);
        QCOMPARE(actual.at(i).font, expected.at(i).font);
        QCOMPARE(actual.at(i).font.toString(), expected.at(i).font.toString());
        QCOMPARE(actual.at(i).colour, expected.at(i).colour);
        QCOMPARE(actual.at(i).alignment, expected.at(i).alignment);
    }
}

QImage unpacked(const RecordFields &fields)
{
    return unpackPixelsRgb32(fields.image, fields.size.width(), fields.size.height(),
                             fields.completionImageWidth);
}

// Left half a flat green with small steps (a pick with a tolerance takes them all), right
// half colours that all differ.
QImage keyPicture()
{
    QImage image(QSize(240, 160), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Left of column 120 red runs from 30 to 34, green from 197 to 200 and blue stays 90,
            // so two pixels there differ by at most 4 in a channel, within the tolerance of 6 used
            // for the pick. The right half starts far off: pixel (120, 0) is (88, 0, 120), since
            // 600 & 0xff is 88.
            line[x] = x < 120 ? qRgb(30 + x % 5, 200 - y % 4, 90)
                              : qRgb((x * 5) & 0xff, (y * 7) & 0xff, (x + y) & 0xff);
        }
    }
    return image;
}

// Enters a value by keyboard: selecting the old text makes the digits replace it, and Return
// commits. For 300 the field sees 3, 30 and 300 in turn, so this suits fields whose range admits
// the shorter numbers; pasteInto() serves the others.
void typeInto(SpinBoxEx *spin, int value)
{
    QTest::mouseClick(spin, Qt::LeftButton);
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

// Pastes a number into a crop field and confirms it with Return, as a user does where every
// digit typed alone would be below the field's minimum.
void pasteInto(SpinBoxEx *spin, int value)
{
    QGuiApplication::clipboard()->setText(QString::number(value));
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Return);
}

// Chooses an entry in the opened list, so that activated() is sent as for a user's choice, which
// setCurrentIndex() on the combo box would leave out. The index has to be in modelColumn(), the
// column the list shows.
void pickEntry(QComboBox *combo, int index)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

// Text that is not a JSON object gives an empty object, so it is the comparison of a value looked
// up in it that fails, not the parsing.
QJsonObject jsonOf(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    return writeAll(path, QJsonDocument(object).toJson());
}

} // namespace

// The test functions share one temporary folder and the files initTestCase() makes in it: the
// window's export, the manifest of the same steps and the project built from that manifest. If
// initTestCase() fails, QtTest runs none of the others, so they open these files without looking
// for them first. Their own results go to other names, which leaves the shared files unchanged.
class LayerCtlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAndBuildAgree();
    void infoReportsFields();
    void extractShowsDeviceView();
    void extractThenBuildIsEqual();
    void renderComposes();
    void keyAsRangesEqualsPick();
    void failures_data();
    void failures();
    void helpPerCommand_data();
    void helpPerCommand();

private:
    // The three layers through the window: a picture, a cropped and keyed picture, a centred
    // text; exported to windowFile, and the same steps written as a manifest.
    void makeWithWindow();

    QTemporaryDir dir;
    QString windowFile;
    QString builtFile;
    QString manifest;
    QImage picture;
    // Covers columns 16 to 175 and rows 8 to 103 of the 240 x 160 picture. It spans the border at
    // column 120, with 104 columns of the flat half and 56 of the varied one.
    QRect crop = QRect(16, 8, 160, 96);
    QPoint pick = QPoint(40, 30); // in the cropped picture the canvas shows
    // A colour keyPicture() does not produce: blue is 90 on the left, and red 255 on the right
    // needs x * 5 to be 255 modulo 256, true for x = 51 but for no column from 120 to 239. A
    // stored pixel of this colour has therefore been keyed.
    QColor fill = QColor(255, 0, 255);
};

void LayerCtlTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Set before a dialog is created: the file and colour dialogs are then Qt's own widgets, which
    // the test can find and fill in, unlike native ones.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
    picture = keyPicture();
    QVERIFY(picture.save(dir.filePath(QStringLiteral("key.png")), "PNG"));
    windowFile = dir.filePath(QStringLiteral("window.pic"));
    builtFile = dir.filePath(QStringLiteral("built.pic"));
    manifest = dir.filePath(QStringLiteral("manifest.json"));
    makeWithWindow();
    // A check that fails inside makeWithWindow() returns from there only. The export is one of its
    // last steps, so a missing project shows that it stopped early, before the build is tried on
    // files that are not there.
    QVERIFY(QFileInfo::exists(windowFile));
    const Run run = layerctl({ QStringLiteral("build"), builtFile, manifest });
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.err, QString());
}

// Each layer is made by mouse and keyboard and then described in the JSON array, so the two
// accounts have to be changed together. Where the test does not choose a value, such as the picked
// colour, the font or the text area, the array takes it from the window. The answer to a file
// dialog is prepared before the click that opens it, because a modal dialog keeps the click from
// returning.
void LayerCtlTest::makeWithWindow()
{
    const QString png = dir.filePath(QStringLiteral("key.png"));
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    QJsonArray layers;

    // A plain picture at (12, 34).
    answerFileDialog(png, QDialogButtonBox::Open);
    QTest::mouseClick(access.pictureButton(), Qt::LeftButton);
    QVERIFY(onlyItem(access, 0));
    typeInto(access.positionXSpin(), 12);
    typeInto(access.positionYSpin(), 34);
    layers.append(
        QJsonObject { { "type", "picture" }, { "picture", "key.png" }, { "x", 12 }, { "y", 34 } });

    // A cropped picture keyed by a pick with a tolerance, with a fill colour, at (300, 40).
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    answerFileDialog(png, QDialogButtonBox::Open);
    QTest::mouseClick(access.pictureButton(), Qt::LeftButton);
    OSDItem *keyed = onlyItem(access, 1);
    QVERIFY(keyed);
    typeInto(access.positionXSpin(), 300);
    typeInto(access.positionYSpin(), 40);
    QVERIFY(chooseMenuEntry(keyed, QStringLiteral("截取")));
    OSDImageCutDLL *cropDialog = nullptr;
    // The menu entry does not hand out its dialog, so it is looked for among the top-level
    // widgets. Hidden ones of the same class do not count; with none visible the pointer stays
    // null and the next check stops here.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<OSDImageCutDLL *>(window))
            cropDialog = found->isVisible() ? found : cropDialog;
    }
    QVERIFY(cropDialog);
    QVERIFY(QTest::qWaitForWindowExposed(cropDialog));
    // The start first: a start field moves the left or top edge only.
    const char *fields[] = { "X", "Y", "W", "H" };
    // In the order of the name endings above. A width entered before X would change again, since
    // moving the left edge alone resizes the rectangle.
    const int values[] = { crop.x(), crop.y(), crop.width(), crop.height() };
    for (int i = 0; i < 4; ++i) {
        auto *field = cropDialog->findChild<SpinBoxEx *>(QStringLiteral("spinBox_contrast_")
                                                         + QLatin1String(fields[i]));
        QVERIFY(field);
        pasteInto(field, values[i]);
    }
    QTest::mouseClick(cropDialog->findChild<QAbstractButton *>(QStringLiteral("pushButton_ok")),
                      Qt::LeftButton);
    QTRY_VERIFY(!cropDialog->isVisible());
    QCOMPARE(keyed->osdRecord()->CutImageSize(), crop);

    QTest::mouseClick(access.keyEnableCheck(), Qt::LeftButton);
    QVERIFY(access.keyEnableCheck()->isChecked());
    // Prepared before the click on the swatch, which opens a modal dialog. A modal window of
    // another kind is closed so that the test does not hang in it; the fill colour then stays as
    // it was and the wait for it below fails.
    ModalDriver::whenModal([this](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->setCurrentColor(fill);
        dialog->accept();
    });
    QTest::mouseClick(access.fillSwatch(), Qt::LeftButton);
    QTRY_COMPARE(access.fillColor(), fill);
    typeInto(access.toleranceSpin(), 6);
    QGraphicsView *view = access.currentView();
    // Half a pixel is added to aim at the middle, (40.5, 30.5), so that rounding to whole view
    // coordinates does not land on a neighbour. With the crop's start added this is pixel (56, 38)
    // of the full picture, in its flat half, with the colour (31, 198, 90).
    const QPoint at = view->mapFromScene(keyed->mapToScene(QPointF(pick) + QPointF(0.5, 0.5)));
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(view->viewport(), at + QPoint(1, 0));
    QTRY_VERIFY(keyed->osdRecord()->IsSelectColor());
    // The colour picked, as the panel shows it: one of the flat part's.
    const QStringList rgb = access.currentColorText()->text().remove('(').remove(')').split(',');
    QCOMPARE(rgb.size(), 3);
    const QColor picked(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
    QVERIFY(picked.red() >= 30 && picked.red() < 35 && picked.blue() == 90);
    layers.append(QJsonObject {
        { "type", "picture" },
        { "picture", "key.png" },
        { "x", 300 },
        { "y", 40 },
        { "crop",
          QJsonObject { { "rect", QJsonArray { crop.x(), crop.y(), crop.width(), crop.height() } },
                        { "enabled", true } } },
        { "key",
          QJsonObject { { "pick", picked.name() },
                        { "tolerance", 6 },
                        { "fill", fill.name() },
                        { "enabled", true } } } });

    // A bold red text, centred, wrapped at the editor's width, at (50, 400).
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    // The editor's largest image: the layer area less its margins when it opens.
    const QSize area = access.tabs()->size() - QSize(20, 50);
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    ExportTextImage *editor = access.textEditor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto *edit = editor->findChild<QPlainTextEdit *>();
    auto *font = editor->findChild<QFontComboBox *>(QStringLiteral("comboFont"));
    auto *colour = editor->findChild<QComboBox *>(QStringLiteral("comboColor"));
    QVERIFY(edit && font && colour);
    const QString typed = QStringLiteral("Centred words wrap at the spaces between them, never "
                                         "inside a word, however long the sentence grows\nend");
    const QStringList lines = typed.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines.at(i));
    }
    editor->findChild<QAction *>(QStringLiteral("actionTextBold"))->trigger();
    // The row is looked up in QColor::colorNames(), which counts on the combo box listing its
    // colours in that order. Another order would pick another colour and differ from the
    // manifest's #ff0000.
    pickEntry(colour, QColor::colorNames().indexOf(QStringLiteral("red")));
    editor->findChild<QAction *>(QStringLiteral("actionAlignCenter"))->trigger();
    editor->findChild<QAction *>(QStringLiteral("actionExport"))->trigger();
    OSDItem *text = onlyItem(access, 2);
    QVERIFY(text && text->sourceData());
    editor->close();
    typeInto(access.positionXSpin(), 50);
    typeInto(access.positionYSpin(), 400);
    // The test does not touch the size in the editor, so 24 has to be the one it opens with. Width
    // and height are those measured before the editor opened.
    layers.append(QJsonObject { { "type", "text" },
                                { "text", typed },
                                { "font", font->currentText() },
                                { "size", 24 },
                                { "weight", "bold" },
                                { "colour", "#ff0000" },
                                { "alignment", "centre" },
                                { "width", area.width() },
                                { "height", area.height() },
                                { "x", 50 },
                                { "y", 400 } });

    exportTo(access, windowFile);
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(writeJson(manifest, QJsonObject { { "layers", layers } }));
}

// The file of "layerctl build" loads to the layers the window exported, pixel for pixel and
// field for field.
void LayerCtlTest::windowAndBuildAgree()
{
    // Two files that both lacked the crop or the key would compare equal, so the window's layers
    // are checked on their own first. The count comes before that because the lines after it index
    // into the list.
    const QList<LoadedLayer> window = loadLayers(windowFile);
    QCOMPARE(window.size(), 3);

    // The steps took: the crop switch, the key and the wrapped, centred text.
    QVERIFY(window.at(1).fields.canEnableCut && window.at(1).fields.isSelectColor);
    QCOMPARE(window.at(2).alignment, int(Qt::AlignHCenter));
    // The typed text has one line break, so without wrapping it takes two lines. A height beyond
    // two line heights shows that wrapping added at least one more.
    QVERIFY(window.at(2).fields.size.height() > 2 * QFontMetrics(window.at(2).font).height());
    compareLayers(loadLayers(builtFile), window);
}

void LayerCtlTest::infoReportsFields()
{
    const Run text = layerctl({ QStringLiteral("info"), windowFile });
    QCOMPARE(text.code, 0);
    QVERIFY(text.out.contains(QStringLiteral("format version")));
    QVERIFY(text.out.contains(QStringLiteral("crop switch on, crop rectangle (16, 8) 160 x 96")));
    QVERIFY(text.out.contains(QStringLiteral("fill colour #ff00ff, keyed yes")));
    QVERIFY(text.out.contains(QStringLiteral("alignment centre")));

    const Run run = layerctl({ QStringLiteral("info"), windowFile, QStringLiteral("--json") });
    QCOMPARE(run.code, 0);
    const QJsonObject info = jsonOf(run.out);
    QVERIFY(info.value("formatVersion").toInt() >= 1);
    QCOMPARE(info.value("kind").toString(), QStringLiteral("pic"));
    const QJsonArray checks = info.value("checks").toArray();
    // Checked before the loop, which would pass over an empty list without testing anything.
    QVERIFY(!checks.isEmpty());
    for (const QJsonValue &check : checks)
        QVERIFY(check.toObject().value("passed").toBool());
    const QJsonArray layers = info.value("layers").toArray();
    QCOMPARE(layers.size(), 3);
    const QJsonObject keyed = layers.at(1).toObject();
    QCOMPARE(keyed.value("x").toInt(), 300);
    QCOMPARE(keyed.value("imageSize").toArray(), (QJsonArray { 240, 160 }));
    QCOMPARE(keyed.value("crop").toObject().value("rect").toArray(),
             (QJsonArray { crop.x(), crop.y(), crop.width(), crop.height() }));
    QCOMPARE(keyed.value("key").toObject().value("fill").toString(), fill.name());
    QVERIFY(keyed.value("keyed").toBool());
    const QJsonObject text2 = layers.at(2).toObject();
    QCOMPARE(text2.value("type").toString(), QStringLiteral("text"));
    QVERIFY(text2.value("text").toString().startsWith(QStringLiteral("Centred words")));
    QCOMPARE(text2.value("colour").toString(), QStringLiteral("#ff0000"));
    QCOMPARE(text2.value("weight").toInt(), 75);
    QCOMPARE(text2.value("keyColour").toArray(), (QJsonArray { 0, 255, 255 }));
}

// layerN.png is the crop where the switch is on; with --keyed-transparent the fill colour of
// the keyed layer is transparent and nothing else is.
void LayerCtlTest::extractShowsDeviceView()
{
    const QList<LoadedLayer> window = loadLayers(windowFile);
    const QString out = dir.filePath(QStringLiteral("shown"));
    const Run run = layerctl(
        { QStringLiteral("extract"), windowFile, out, QStringLiteral("--keyed-transparent") });
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QImage full = unpacked(window.at(1).fields);
    const QImage cropped = full.copy(crop);
    const QImage shown(QDir(out).filePath(QStringLiteral("layer1.png")));
    QCOMPARE(shown.size(), crop.size());
    int clear = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb device = shown.pixel(x, y);
            const QRgb stored = cropped.pixel(x, y);
            // The mask leaves out the alpha byte, so the colours alone decide. The other branch
            // compares the full value: an RGB32 image gives alpha 255, so a pixel that was not
            // keyed must be opaque as well as of the same colour.
            if ((stored & RGB_MASK) == (fill.rgb() & RGB_MASK)) {
                QCOMPARE(qAlpha(device), 0);
                ++clear;
            } else {
                QCOMPARE(device, stored);
            }
        }
    }
    // The crop holds 104 x 96 = 9984 pixels of the flat half; 1000 is a loose floor that shows the
    // transparent branch was really taken.
    QVERIFY(clear > 1000); // the flat part keyed
    // The uncropped picture is written beside the crop. QCOMPARE on images compares the format
    // too, and a PNG may load in another one, hence the conversion.
    QCOMPARE(QImage(QDir(out).filePath(QStringLiteral("layer1-full.png")))
                 .convertToFormat(QImage::Format_RGB32),
             full);
    QCOMPARE(QImage(QDir(out).filePath(QStringLiteral("layer0.png")))
                 .convertToFormat(QImage::Format_RGB32),
             unpacked(window.at(0).fields));
}

// A round trip: extract turns the project into a manifest with pictures, build turns that into a
// project again, and both must hold equal layers. The result is a .logo, the other extension build
// accepts.
void LayerCtlTest::extractThenBuildIsEqual()
{
    const QString out = dir.filePath(QStringLiteral("extracted"));
    QCOMPARE(layerctl({ QStringLiteral("extract"), windowFile, out }).code, 0);
    const QJsonObject extracted
        = jsonOf(QString::fromUtf8(readAll(QDir(out).filePath("manifest.json"))));
    // The text renders again from its fields; its pixels are not needed.
    QVERIFY(!extracted.value("layers").toArray().at(2).toObject().contains("picture"));
    const QString again = dir.filePath(QStringLiteral("again.logo"));
    const Run run
        = layerctl({ QStringLiteral("build"), again, QDir(out).filePath("manifest.json") });
    QVERIFY2(run.code == 0, qPrintable(run.err));
    compareLayers(loadLayers(again), loadLayers(windowFile));
}

// Tab order with the first at the bottom, the crop, keyed pixels showing the background.
void LayerCtlTest::renderComposes()
{
    // The sampled pixels each have one known source. The first layer covers x 12 to 251 and y 34
    // to 193, the keyed one x 300 to 459 and y 40 to 135, and the text starts at (50, 400), below
    // both.
    const QList<LoadedLayer> window = loadLayers(windowFile);
    const QString out = dir.filePath(QStringLiteral("render.png"));
    const QColor background(0x12, 0x34, 0x56);
    const Run run = layerctl({ QStringLiteral("render"), windowFile, out, QStringLiteral("--frame"),
                               QStringLiteral("800x600"), QStringLiteral("--background"),
                               background.name() });
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QImage frame = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(frame.size(), QSize(800, 600));
    const QImage first = unpacked(window.at(0).fields);
    const QImage keyed = unpacked(window.at(1).fields);
    const QImage text = unpacked(window.at(2).fields);
    QCOMPARE(frame.pixel(12, 34), first.pixel(0, 0));
    QCOMPARE(frame.pixel(0, 0), background.rgb());
    // The keyed layer: its crop at (300, 40), keyed pixels see the background.
    QCOMPARE(frame.pixel(300 + crop.width() - 1, 40), keyed.pixel(crop.right(), crop.top()));
    // (340, 70) is the picked pixel, so the background shows through it. The next line looks just
    // past the crop at x = 460, where more of the picture would appear if the crop were ignored.
    QCOMPARE(frame.pixel(300 + pick.x(), 40 + pick.y()), background.rgb());
    QCOMPARE(frame.pixel(300 + crop.width(), 40), background.rgb());
    QCOMPARE(frame.pixel(50, 400), text.pixel(0, 0));

    // A picture as background, scaled to the frame.
    const QString png = dir.filePath(QStringLiteral("back.png"));
    QImage back(QSize(4, 3), QImage::Format_RGB32);
    back.fill(QColor(7, 8, 9));
    QVERIFY(back.save(png));
    QCOMPARE(
        layerctl({ QStringLiteral("render"), windowFile, out, QStringLiteral("--background"), png })
            .code,
        0);
    const QImage onPicture = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onPicture.size(), QSize(1920, 1080));
    QCOMPARE(onPicture.pixel(1900, 1000), qRgb(7, 8, 9));
}

// A key given as the ranges a pick sets keys the same pixels as the pick.
void LayerCtlTest::keyAsRangesEqualsPick()
{
    const QJsonObject manifestObject = jsonOf(QString::fromUtf8(readAll(manifest)));
    QJsonArray layers = manifestObject.value("layers").toArray();
    QJsonObject keyed = layers.at(1).toObject();
    QJsonObject key = keyed.value("key").toObject();
    const PickRange range
        = PickRange::around(QColor(key.value("pick").toString()), key.value("tolerance").toInt());
    key.remove("pick");
    key.remove("tolerance");
    key.insert("min", QJsonArray { range.low.red(), range.low.green(), range.low.blue() });
    key.insert("max", QJsonArray { range.high.red(), range.high.green(), range.high.blue() });
    // QJsonObject and QJsonArray are values: key, keyed and layers are copies, so a changed one
    // has to be put back into the one that holds it, key into keyed and keyed into layers, before
    // the file is written.
    keyed.insert("key", key);
    layers.replace(1, keyed);
    const QString rangesManifest = dir.filePath(QStringLiteral("ranges.json"));
    QVERIFY(writeJson(rangesManifest, QJsonObject { { "layers", layers } }));
    const QString out = dir.filePath(QStringLiteral("ranges.pic"));
    const Run run = layerctl({ QStringLiteral("build"), out, rangesManifest });
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QList<LoadedLayer> ranged = loadLayers(out);
    const QList<LoadedLayer> window = loadLayers(windowFile);
    QVERIFY(!ranged.isEmpty());
    QCOMPARE(ranged.at(1).fields.image, window.at(1).fields.image);
    QCOMPARE(ranged.at(1).fields.selectColor, window.at(1).fields.selectColor);
}

// The rows follow the exit codes: 2 for the command line, 3 for a file that cannot be read, 4 for
// one that cannot be written, 5 for a refused project, 6 for the manifest's content, 7 for a
// refused picture and 8 for too many layers. WINDOW and TRUNCATED stand for paths that failures()
// puts in. A bad value in the manifest is expected to be named by its path, such as
// layers[0].crop.rect.w.
void LayerCtlTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file"); // written before the run: name=content
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    // The file failures() writes a row's content to. A row with a null QString writes none, so it
    // must not depend on what an earlier row left there.
    const QString m = QStringLiteral("bad.json");
    QTest::newRow("no command") << QStringList() << QString() << 2 << "no command";
    QTest::newRow("unknown command")
        << QStringList { "paint" } << QString() << 2 << "unknown command";
    QTest::newRow("extra argument") << QStringList { "info", "a.pic", "b.pic" } << QString() << 2
                                    << "1 arguments expected, 2 given";
    QTest::newRow("unknown option")
        << QStringList { "render", "a.pic", "o.png", "--colour" } << QString() << 2 << "colour";
    QTest::newRow("bad frame") << QStringList { "render", "WINDOW", "o.png", "--frame", "0x5" }
                               << QString() << 2 << "--frame";
    QTest::newRow("wrong extension")
        << QStringList { "build", "out.png", m } << QString() << 2 << ".pic or .logo";
    QTest::newRow("missing file") << QStringList { "info", "none.pic" } << QString() << 3
                                  << "cannot read";
    QTest::newRow("missing manifest")
        << QStringList { "build", "o.pic", "none.json" } << QString() << 3 << "cannot read";
    QTest::newRow("missing picture")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"picture","picture":"none.png"}]})" << 3 << "none.png";
    QTest::newRow("unwritable output")
        << QStringList { "build", "no/such/dir/o.pic", m }
        << R"({"layers":[{"type":"picture","picture":"key.png"}]})" << 4 << "cannot write";
    QTest::newRow("not a project") << QStringList { "info", m } << "{}" << 5 << "refused";
    QTest::newRow("truncated project")
        << QStringList { "info", "TRUNCATED" } << QString() << 5 << "refused";
    QTest::newRow("not json") << QStringList { "build", "o.pic", m } << "{\"layers\": [" << 6
                              << "not JSON";
    QTest::newRow("no layers") << QStringList { "build", "o.pic", m } << R"({"layers":[]})" << 6
                               << "\"layers\"";
    QTest::newRow("bad type") << QStringList { "build", "o.pic", m }
                              << R"({"layers":[{"type":"video"}]})" << 6 << "layers[0].type";
    QTest::newRow("crop out of range")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"picture","picture":"key.png","crop":{"rect":[0,0,0,9]}}]})" << 6
        << "layers[0].crop.rect.w";
    QTest::newRow("tolerance out of range")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"picture","picture":"key.png","key":{"pick":"#000000","tolerance":129}}]})"
        << 6 << "layers[0].key.tolerance";
    QTest::newRow("bad colour")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"text","text":"a","font":"Sans","colour":"red"}]})" << 6
        << "layers[0].colour";
    // The string is raw, so each \n is a JSON escape: the text is two line breaks with nothing to
    // draw.
    QTest::newRow("text without width")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"text","text":"\n\n","font":"Sans"}]})" << 6 << "no pixels";
    // The manifest names itself as the picture: a file that can be read but is no image, which
    // separates code 7 from the 3 of a missing picture.
    QTest::newRow("not a picture")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"picture","picture":"bad.json"}]})" << 7 << "refused";
    QTest::newRow("picture too large")
        << QStringList { "build", "o.pic", m }
        << R"({"layers":[{"type":"picture","picture":"huge.png"}]})" << 7 << "16384";
    // The same small picture 257 times. The comma after the last entry is cut off to keep the text
    // valid JSON, so that the count is what gets refused.
    QString many = QStringLiteral(R"({"layers":[)");
    for (int i = 0; i < 257; ++i)
        many += QStringLiteral(R"({"type":"picture","picture":"key.png"},)");
    many.chop(1);
    many += QStringLiteral("]}");
    QTest::newRow("too many layers") << QStringList { "build", "o.pic", m } << many << 8 << "257";
}

// The rows name their files relative to the temporary folder, so the current directory is moved
// there before the run and the child process inherits it.
void LayerCtlTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QDir::setCurrent(dir.path());
    // Null and empty differ here: a null string means that the row needs no file, while an empty
    // one would be written.
    if (!file.isNull())
        QVERIFY(writeAll(dir.filePath(QStringLiteral("bad.json")), file.toUtf8()));
    // A project cut short, and a picture wider than a layer.
    const QByteArray project = readAll(windowFile);
    QVERIFY(
        writeAll(dir.filePath(QStringLiteral("truncated.pic")), project.left(project.size() - 9)));
    // One pixel beyond the largest side but a single row high, which keeps the file small while
    // its width alone is too much.
    QImage wide(LayerLimits::kMaxSide + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QVERIFY(wide.save(dir.filePath(QStringLiteral("huge.png")), "PNG"));
    for (QString &argument : arguments) {
        if (argument == QLatin1String("WINDOW"))
            argument = windowFile;
        if (argument == QLatin1String("TRUNCATED"))
            argument = dir.filePath(QStringLiteral("truncated.pic"));
    }
    const Run run = layerctl(arguments);
    QCOMPARE(run.code, code);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("layerctl: ")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
    // The folder is shared by the rows, and none of them is meant to succeed in building, so an
    // o.pic found here was left by a failed build.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("o.pic"))));
}

void LayerCtlTest::helpPerCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("option");
    QTest::newRow("info") << "info"
                          << "--json";
    QTest::newRow("extract") << "extract"
                             << "--keyed-transparent";
    QTest::newRow("build") << "build"
                           << "MANIFEST";
    QTest::newRow("render") << "render"
                            << "--background";
}

void LayerCtlTest::helpPerCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, option);
    const Run run = layerctl({ command, QStringLiteral("--help") });
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.startsWith(QStringLiteral("Usage: layerctl ") + command));
    QVERIFY(run.out.contains(option));
    QVERIFY(run.out.contains(QStringLiteral("Exit codes:")));
    QCOMPARE(run.err, QString());
}

// Makes a QApplication, which the window and its dialogs need. The .moc file is included because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(LayerCtlTest)
#include "tst_layerctl.moc"
