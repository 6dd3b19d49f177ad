/*
 * Checks that layers saved from the data model to a project file come back unchanged, and that
 * saves and loads which break the format's rules are refused with a fitting message. The tests
 * share two singletons: DataMode holds the layers as two parallel lists, and Control writes them
 * to a file or appends a file's layers to them. Most tests fill the model with fillModel, save,
 * empty the model, and load again; the damage tests alter the saved bytes in between and recompute
 * checksums where the altered field itself is to be judged. After every test the model is freed.
 */
#include "control.h"
#include "projectformat.h"
#include "xxhash64.h"

#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace ProjectFormat;

namespace {

// Packed-pixel bytes: a flat OSD-like pattern or noise.
QByteArray pixelBytes(int width, int height, bool noise, quint32 seed)
{
    // The same size, seed and kind give the same bytes, so a test can build the expected pixels
    // again instead of keeping the record. The flat pattern changes every 3000 bytes through 0,
    // 60, 120 and 180: a 64 x 16 picture has 3072 bytes, 3000 of them 0 and the last 72 of them
    // 60.
    QByteArray bytes(width * height * 3, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = noise ? char(rng.bounded(256)) : char((i / 3000) % 4 * 60);
    return bytes;
}

// Makes a record whose fields agree: the completion width equals the width, and the file length is
// width * height * 3, which is also the number of bytes in the image. The refused saves start from
// such a record and break one agreement at a time. The caller owns the result.
VideoControlOSD *newRecord(int width, int height, bool noise, quint32 seed)
{
    auto *record = new VideoControlOSD;
    record->setImage(pixelBytes(width, height, noise, seed));
    record->setSize(QSize(width, height));
    record->setCompletionImageWidth(width);
    record->setOSDFileLength(width * height * 3);
    record->setIsAvailable(true);
    return record;
}

// A picture with its crop switch on and the colour key set, a text layer with a rich font
// and a translucent colour, and an empty picture whose fields keep their defaults.
void fillModel(quint32 seed)
{
    // The odd size 37 x 21 has rows of 111 bytes, so padding or alignment added to a row by
    // mistake would show.
    VideoControlOSD *picture = newRecord(37, 21, true, seed);
    picture->setLocation(QPoint(-10, 20));
    picture->setIsCanEnableCut(true);
    picture->setIsEnableCutImage(true);
    picture->setCutImageSize(QRect(QPoint(3, 4), QPoint(30, 17)));
    picture->setSelectColor(QColor(12, 34, 56, 78));
    picture->setIsSelectColor(true);

    VideoControlOSD *text = newRecord(64, 16, false, seed + 1);
    text->setLocation(QPoint(100, 200));
    text->setIsCanEnableCut(true);
    text->setRed(255 - 10);
    text->setGreen(255 - 20);
    text->setBlue(255 - 30);
    auto *source = new SourceData;
    source->setContent(QStringLiteral("OSD 文字\n第二行 \U0001F600"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(13.5);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    font.setCapitalization(QFont::SmallCaps);
    font.setStyleStrategy(QFont::PreferAntialias);
    source->setTextFont(font);
    source->setTextColor(QColor(10, 20, 30, 128));
    // Centred text makes the saved file use the second format version, so the alignment byte is
    // present; one of the damaged files relies on that.
    source->setTextAlignment(Qt::AlignHCenter);

    auto *empty = new VideoControlOSD;
    empty->setSize(QSize(0, 0));

    // The lists run in parallel: entry i of both describes layer i, and a layer without text has a
    // null source. Their lengths must agree, or the save is refused.
    DataMode::getInstance()->setOSDInfos({ picture, text, empty });
    DataMode::getInstance()->setSourcedatList({ nullptr, source, nullptr });
}

void freeModel()
{
    // The objects are deleted before the lists are cleared, as clearDataModel drops only the
    // pointers. Null entries are fine for qDeleteAll. A test that still needs its saved objects
    // calls clearDataModel alone and deletes them itself.
    DataMode *model = DataMode::getInstance();
    qDeleteAll(model->getOSDInfos());
    qDeleteAll(model->getSourcedatList());
    model->clearDataModel();
}

// A file that cannot be opened reads as empty, so a test that compares two files first makes sure
// that the expected one exists.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates the old content, so a shortened image is shorter on disk too. A
// short write returns false.
bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compares field by field, as the loaded record is a different object. A failed QCOMPARE returns
// from this function only, not from the test that called it.
void compareRecords(const VideoControlOSD *loaded, const VideoControlOSD *saved)
{
    QCOMPARE(loaded->location(), saved->location());
    QCOMPARE(loaded->size(), saved->size());
    QCOMPARE(loaded->image(), saved->image());
    QCOMPARE(loaded->completionImageWidth(), saved->completionImageWidth());
    QCOMPARE(loaded->OSDFileLength(), saved->OSDFileLength());
    QCOMPARE(loaded->IsAvailable(), saved->IsAvailable());
    QCOMPARE(loaded->IsCanEnableCut(), saved->IsCanEnableCut());
    QCOMPARE(loaded->IsEnableCutImage(), saved->IsEnableCutImage());
    QCOMPARE(loaded->CutImageSize(), saved->CutImageSize());
    QCOMPARE(loaded->red(), saved->red());
    QCOMPARE(loaded->green(), saved->green());
    QCOMPARE(loaded->blue(), saved->blue());
    QCOMPARE(loaded->selectColor(), saved->selectColor());
    QCOMPARE(loaded->selectColor().isValid(), saved->selectColor().isValid());
    QCOMPARE(loaded->IsSelectColor(), saved->IsSelectColor());
    // Not compared with the saved record: a freshly loaded one must have null here.
    QCOMPARE(loaded->PImageValue(), nullptr);
}

// The four bytes from offset must lie inside the array; nothing checks this. The offset need not
// be aligned.
quint32 u32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Little-endian stores into a file image, byte by byte.
void put(QByteArray &bytes, int offset, quint64 value, int count)
{
    // Lowest byte first: the value 0x0102 with count 2 is stored as 02 01. Negative numbers are
    // cast to quint32 by the callers, so -5 goes in as FB FF FF FF.
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

void putU32(QByteArray &bytes, int offset, quint32 value)
{
    put(bytes, offset, value, 4);
}

void resealHeader(QByteArray &bytes)
{
    // The checksum covers the header bytes in front of it and is stored right behind them. After a
    // deliberate change it must be recomputed, or the load stops at "header is damaged" before the
    // changed field is judged.
    put(bytes, kHeaderChecksumOffset, xxhash64(bytes.constData(), kHeaderChecksumOffset), 8);
}

void resealTable(QByteArray &bytes)
{
    // The table's length is taken from the header, so that field must still be right when this is
    // called. The checksum follows the table directly and does not cover itself.
    const int tableLength = int(u32At(bytes, kTableLengthOffset));
    put(bytes, kTableOffset + tableLength,
        xxhash64(bytes.constData() + kTableOffset, size_t(tableLength)), 8);
}

// A file kept under tests/data/control; empty when it is missing.
QString fixturePath(const QString &name)
{
    const QString path = QStringLiteral(CONTROL_TEST_DATA "/") + name;
    return QFile::exists(path) ? path : QString();
}

int dataOffset(const QByteArray &bytes)
{
    // The pixel data starts behind the table and the table's checksum. As the length is read from
    // the header, call this before the header is damaged.
    return kTableOffset + int(u32At(bytes, kTableLengthOffset)) + kChecksumBytes;
}

} // namespace

class TestControl : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void appendsFilesInOrder();
    void loadLimits_data();
    void loadLimits();
    void layersThatFit_data();
    void layersThatFit();
    void writtenVersion_data();
    void writtenVersion();
    void picturesMatchFirstRelease();
    void refusedSaves_data();
    void refusedSaves();
    void badFiles_data();
    void badFiles();
    void versionOneFileLoadsLeftAligned();
    void interruptedSaveKeepsPreviousFile();
    void readOnlyFolderKeepsPreviousFile();

private:
    // Shared by the tests of one run, so each uses a file name of its own. The two tests that list
    // a folder or change its permissions make a separate one.
    QTemporaryDir m_dir;
};

void TestControl::cleanup()
{
    // Runs after every data row, also after a failed one, so no layer is left in the singleton for
    // the next row.
    freeModel();
}

void TestControl::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("kind");
    QTest::newRow("picture project") << QStringLiteral("layers.pic") << int(FileKind::Picture);
    QTest::newRow("logo project") << QStringLiteral("layers.logo") << int(FileKind::Logo);
}

void TestControl::roundTrip()
{
    QFETCH(QString, fileName);
    QFETCH(int, kind);
    const QString path = m_dir.filePath(fileName);
    fillModel(1);
    const QList<VideoControlOSD *> saved = DataMode::getInstance()->getOSDInfos();
    const QList<SourceData *> savedSources = DataMode::getInstance()->getSourcedatList();
    Control *control = Control::getInstance();
    QVERIFY2(control->savaOSDfile(path), qPrintable(control->errorString()));
    QVERIFY(control->errorString().isEmpty());
    QCOMPARE(qFromLittleEndian<quint16>(readAll(path).constData() + kKindOffset), quint16(kind));

    // Only the lists are emptied. The saved objects stay alive to be compared with the loaded ones
    // and are deleted at the end of the test.
    DataMode::getInstance()->clearDataModel();
    QVERIFY2(control->loadOSDfile(path), qPrintable(control->errorString()));
    const QList<VideoControlOSD *> loaded = DataMode::getInstance()->getOSDInfos();
    const QList<SourceData *> sources = DataMode::getInstance()->getSourcedatList();
    QCOMPARE(loaded.size(), 3);
    QCOMPARE(sources.size(), 3);
    for (int i = 0; i < 3; ++i) {
        compareRecords(loaded[i], saved[i]);
        // Stops at the first record that differs and names it, since the failure inside
        // compareRecords did not end this function.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("record %1 differs").arg(i)));
    }
    QCOMPARE(sources[0], nullptr);
    QCOMPARE(sources[2], nullptr);
    QVERIFY(sources[1]);
    QCOMPARE(sources[1]->objectName(), QStringLiteral("SourceData"));
    QCOMPARE(sources[1]->getContent(), savedSources[1]->getContent());
    QCOMPARE(sources[1]->getTextColor(), savedSources[1]->getTextColor());
    QCOMPARE(sources[1]->getTextColor().alpha(), 128);
    QCOMPARE(sources[1]->getTextAlignment(), int(Qt::AlignHCenter));
    const QFont font = sources[1]->getTextFont();
    const QFont savedFont = savedSources[1]->getTextFont();
    QCOMPARE(font, savedFont);
    QCOMPARE(font.toString(), savedFont.toString());
    // The resolve mask tells which attributes were set explicitly and so are not inherited from
    // elsewhere; two fonts can have equal values and still differ in it.
    QCOMPARE(font.resolve(), savedFont.resolve());
    // Literal values, because comparing loaded with saved would not notice an attribute that was
    // already lost when the model was filled.
    QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
    QCOMPARE(font.capitalization(), QFont::SmallCaps);
    QCOMPARE(font.styleStrategy(), QFont::PreferAntialias);

    qDeleteAll(saved);
    qDeleteAll(savedSources);
}

void TestControl::appendsFilesInOrder()
{
    Control *control = Control::getInstance();
    DataMode *model = DataMode::getInstance();
    const QString first = m_dir.filePath(QStringLiteral("first.pic"));
    const QString second = m_dir.filePath(QStringLiteral("second.logo"));
    fillModel(10);
    QVERIFY(control->savaOSDfile(first));
    const QList<VideoControlOSD *> firstRecords = model->getOSDInfos();
    const QList<SourceData *> firstSources = model->getSourcedatList();
    // Replacing the lists does not delete the first file's objects: they live on in firstRecords
    // and firstSources and are freed at the end. The freeModel call below frees just the second
    // file's layer.
    model->setOSDInfos({ newRecord(5, 3, true, 20) });
    model->setSourcedatList({ new SourceData });
    QVERIFY(control->savaOSDfile(second));
    freeModel();

    QVERIFY(control->loadOSDfile(first));
    QVERIFY(control->loadOSDfile(second));
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    // Three layers from the first file and one from the second, in the order of the loads; the
    // sources must grow in step with them.
    QCOMPARE(records.size(), 4);
    QCOMPARE(sources.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(records[i]->image(), firstRecords[i]->image());
    QCOMPARE(records[3]->size(), QSize(5, 3));
    // The record that was saved is already deleted, so its pixels are made again from the seed 20.
    QCOMPARE(records[3]->image(), pixelBytes(5, 3, true, 20));
    QCOMPARE(sources[0], nullptr);
    QVERIFY(sources[1]);
    QCOMPARE(sources[2], nullptr);
    QVERIFY(sources[3]);

    // A third load keeps the records already listed, pointer for pointer.
    QVERIFY(control->loadOSDfile(second));
    QCOMPARE(model->getOSDInfos().mid(0, 4), records);
    QCOMPARE(model->getOSDInfos().size(), 5);
    qDeleteAll(firstRecords);
    qDeleteAll(firstSources);
}

void TestControl::loadLimits_data()
{
    QTest::addColumn<qint64>("maxLayers");
    QTest::addColumn<qint64>("maxPixelBytes");
    QTest::addColumn<qint64>("maxImageBytes");
    QTest::addColumn<QString>("reason");
    // The model of fillModel: three layers, 37 x 21 and 64 x 16 pixels and an empty one.
    const qint64 pixels = (37 * 21 + 64 * 16) * 3;
    // Packed pixels take three bytes and decoded ones four. The layers have 777 + 1024 = 1801
    // pixels, so the file needs 5403 packed and 7204 decoded bytes.
    const qint64 images = (37 * 21 + 64 * 16) * 4;
    const qint64 none = Control::LoadLimits().maxLayers;
    QTest::newRow("the defaults") << none << none << none << QString();
    // The limits are inclusive: needing exactly the allowed amount passes, and the rows below fail
    // by one layer or one byte each, leaving the other two limits satisfied.
    QTest::newRow("at every limit") << qint64(3) << pixels << images << QString();
    QTest::newRow("one layer too many")
        << qint64(2) << pixels << images << QStringLiteral("3 layers");
    QTest::newRow("no layer left") << qint64(0) << pixels << images << QStringLiteral("3 layers");
    QTest::newRow("one pixel byte too many")
        << qint64(3) << pixels - 1 << images << QStringLiteral("%1 bytes").arg(pixels);
    QTest::newRow("one decoded byte too many")
        << qint64(3) << pixels << images - 1 << QStringLiteral("%1 bytes decoded").arg(images);
}

// A load within the caller's limits reads as any load; beyond them the file is refused and
// the data model keeps what it held.
void TestControl::loadLimits()
{
    QFETCH(qint64, maxLayers);
    QFETCH(qint64, maxPixelBytes);
    QFETCH(qint64, maxImageBytes);
    QFETCH(QString, reason);
    Control *control = Control::getInstance();
    DataMode *model = DataMode::getInstance();
    const QString file = m_dir.filePath(QStringLiteral("limits.pic"));
    fillModel(30);
    QVERIFY(control->savaOSDfile(file));
    freeModel();

    Control::LoadLimits limits;
    limits.maxLayers = maxLayers;
    limits.maxPixelBytes = maxPixelBytes;
    limits.maxImageBytes = maxImageBytes;
    const bool loaded = control->loadOSDfile(file, limits);
    QCOMPARE(loaded, reason.isEmpty());
    // All or nothing: with room for two of the three layers this load still adds none, unlike
    // loadLayersThatFit.
    QCOMPARE(model->getOSDInfos().size(), loaded ? 3 : 0);
    QVERIFY2(control->errorString().contains(reason), qPrintable(control->errorString()));
    // A brace-made value is the default one.
    if (maxLayers == Control::LoadLimits().maxLayers && maxPixelBytes == maxLayers
        && maxImageBytes == maxLayers) {
        freeModel();
        QVERIFY2(control->loadOSDfile(file, Control::LoadLimits {}),
                 qPrintable(control->errorString()));
        QCOMPARE(model->getOSDInfos().size(), 3);
    }
}

void TestControl::layersThatFit_data()
{
    QTest::addColumn<qint64>("maxLayers");
    QTest::addColumn<qint64>("maxPixelBytes");
    QTest::addColumn<qint64>("maxImageBytes");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("leftOut");
    // fillModel's layers: 37 x 21, 64 x 16 and an empty one.
    const qint64 first = 37 * 21;
    const qint64 both = 37 * 21 + 64 * 16;
    const qint64 none = Control::LoadLimits().maxLayers;
    QTest::newRow("all fit") << none << none << none << 3 << QString();
    QTest::newRow("two layers") << qint64(2) << none << none << 2
                                << QStringLiteral("layer 3 of 3 was left out: the file holds 3 "
                                                  "layers, more than the 2 this load may add");
    QTest::newRow("one layer") << qint64(1) << none << none << 1
                               << QStringLiteral("layers 2 to 3 of 3 were left out");
    QTest::newRow("pixels of the first") << none << first * 3 << none << 1
                                         << QStringLiteral("with layer 2 the pixels would take "
                                                           "%1 bytes")
                                                .arg(both * 3);
    // The first layer decodes to 777 * 4 = 3108 bytes, and both together to 7204. A limit of 7203
    // has room for the first and is one byte short for the second, so one layer loads.
    QTest::newRow("decoded images of the first")
        << none << none << both * 4 - 1 << 1
        << QStringLiteral("with layer 2 the decoded images would take %1 bytes").arg(both * 4);
    // The empty third layer takes nothing.
    QTest::newRow("pixels of both") << none << both * 3 << both * 4 << 3 << QString();
    QTest::newRow("no layer") << qint64(0) << none << none << 0
                              << QStringLiteral("the file holds 3 layers, more than the 0");
    // A limit of 3107 is one byte less than the first layer's 3108, so nothing loads and the call
    // fails.
    QTest::newRow("not even the first")
        << none << none << first * 4 - 1 << 0
        << QStringLiteral("with layer 1 the decoded images would take %1 bytes").arg(first * 4);
}

// Beyond the limits, the first layers that keep within them load with their pixels and the
// others are named; when not even the first fits, nothing loads.
void TestControl::layersThatFit()
{
    QFETCH(qint64, maxLayers);
    QFETCH(qint64, maxPixelBytes);
    QFETCH(qint64, maxImageBytes);
    QFETCH(int, loaded);
    QFETCH(QString, leftOut);
    Control *control = Control::getInstance();
    DataMode *model = DataMode::getInstance();
    const QString file = m_dir.filePath(QStringLiteral("fit.pic"));
    fillModel(80);
    QVERIFY(control->savaOSDfile(file));
    const QList<VideoControlOSD *> saved = model->getOSDInfos();
    const QList<SourceData *> savedSources = model->getSourcedatList();
    model->clearDataModel();
    // A layer that is already in the model. The load must append behind it, which is why the
    // expected sizes are 1 + loaded and the comparison starts at index 1.
    VideoControlOSD *earlier = newRecord(2, 2, true, 81);
    model->setOSDInfos({ earlier });
    model->setSourcedatList({ nullptr });

    Control::LoadLimits limits;
    limits.maxLayers = maxLayers;
    limits.maxPixelBytes = maxPixelBytes;
    limits.maxImageBytes = maxImageBytes;
    Control::LoadOutcome outcome;
    const bool ok = control->loadLayersThatFit(file, limits, &outcome);
    // Success means that at least one layer was added; when none fits, the reason is in
    // errorString and not in the outcome.
    QCOMPARE(ok, loaded > 0);
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    QCOMPARE(records.size(), 1 + loaded);
    QCOMPARE(model->getSourcedatList().size(), 1 + loaded);
    QCOMPARE(records.first(), earlier);
    for (int i = 0; i < loaded; ++i)
        compareRecords(records.at(1 + i), saved.at(i));
    if (ok) {
        QCOMPARE(outcome.layersInFile, 3);
        QCOMPARE(outcome.layersLoaded, loaded);
        QVERIFY(control->errorString().isEmpty());
        // Every string contains the empty one, so the rows in which all layers fit ask for an
        // empty message explicitly.
        QVERIFY2(leftOut.isEmpty() ? outcome.leftOut.isEmpty() : outcome.leftOut.contains(leftOut),
                 qPrintable(outcome.leftOut));
    } else {
        QVERIFY2(control->errorString().contains(leftOut), qPrintable(control->errorString()));
    }
    qDeleteAll(saved);
    qDeleteAll(savedSources);
}

void TestControl::writtenVersion_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("version");
    // -1: no text layer.
    QTest::newRow("pictures only") << -1 << 1;
    QTest::newRow("left-aligned text") << int(Qt::AlignLeft) << 1;
    QTest::newRow("justified text (stored as left)") << int(Qt::AlignJustify) << 1;
    QTest::newRow("centred text") << int(Qt::AlignHCenter) << 2;
    QTest::newRow("right-aligned text") << int(Qt::AlignRight) << 2;
}

// A file takes the first format version unless a text needs the alignment of the second, and
// reads back with the same fields either way.
void TestControl::writtenVersion()
{
    QFETCH(int, alignment);
    QFETCH(int, version);
    DataMode *model = DataMode::getInstance();
    fillModel(90);
    QList<SourceData *> sources = model->getSourcedatList();
    if (alignment < 0) {
        // The list here is a copy. After the delete it must be put back with its null entry, or
        // the model would keep a pointer to the deleted source and the save would read it. The
        // other branch changes the shared object in place and needs no such step.
        delete sources[1];
        sources[1] = nullptr;
        model->setSourcedatList(sources);
    } else {
        sources[1]->setTextAlignment(alignment);
    }
    const QList<VideoControlOSD *> saved = model->getOSDInfos();
    const QString path = m_dir.filePath(QStringLiteral("version.pic"));
    Control *control = Control::getInstance();
    QVERIFY2(control->savaOSDfile(path), qPrintable(control->errorString()));
    const QByteArray bytes = readAll(path);
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + kVersionOffset), quint16(version));

    model->clearDataModel();
    QVERIFY2(control->loadOSDfile(path), qPrintable(control->errorString()));
    const QList<VideoControlOSD *> loaded = model->getOSDInfos();
    QCOMPARE(loaded.size(), 3);
    for (int i = 0; i < 3; ++i)
        compareRecords(loaded.at(i), saved.at(i));
    const SourceData *text = model->getSourcedatList().at(1);
    QCOMPARE(text != nullptr, alignment >= 0);
    if (text) {
        QCOMPARE(text->getContent(), sources[1]->getContent());
        QCOMPARE(text->getTextFont(), sources[1]->getTextFont());
        // The first version has no field for the alignment, so its texts come back left-aligned,
        // the justified one included.
        QCOMPARE(text->getTextAlignment(), version == 1 ? int(Qt::AlignLeft) : alignment);
    }
    qDeleteAll(saved);
    qDeleteAll(sources);
}

// Two picture layers saved now give, byte for byte, the file that the first release wrote
// for them (and reads).
void TestControl::picturesMatchFirstRelease()
{
    const QString fixture = fixturePath(QStringLiteral("pictures-v1.pic"));
    // Without this check a missing fixture would read as an empty array, and the comparison at the
    // end would fail without naming the cause.
    QVERIFY(!fixture.isEmpty());
    const auto record = [](int width, int height, int seed) {
        auto *r = new VideoControlOSD;
        // A plain formula keeps the pixels fixed for good, whatever a random generator does: with
        // seed 1 the bytes start 1, 38, 75, and byte 7 is 260 & 0xff = 4. Changing the formula or
        // any field set below means that the fixture no longer matches.
        QByteArray bytes(width * height * 3, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 37 + seed) & 0xff);
        r->setImage(bytes);
        r->setSize(QSize(width, height));
        r->setCompletionImageWidth(width);
        r->setOSDFileLength(width * height * 3);
        r->setIsAvailable(true);
        return r;
    };
    VideoControlOSD *cropped = record(5, 3, 1);
    cropped->setLocation(QPoint(12, 34));
    cropped->setIsCanEnableCut(true);
    cropped->setIsEnableCutImage(true);
    cropped->setCutImageSize(QRect(QPoint(1, 0), QPoint(3, 2)));
    cropped->setSelectColor(QColor(10, 20, 30));
    cropped->setIsSelectColor(true);
    VideoControlOSD *plain = record(2, 2, 7);
    plain->setLocation(QPoint(400, 300));
    DataMode::getInstance()->setOSDInfos({ cropped, plain });
    DataMode::getInstance()->setSourcedatList({ nullptr, nullptr });
    const QString path = m_dir.filePath(QStringLiteral("first-release.pic"));
    Control *control = Control::getInstance();
    QVERIFY2(control->savaOSDfile(path), qPrintable(control->errorString()));
    // Compares whole files, so a changed default, field order or extra byte in the writer shows
    // here even when loading would still accept it.
    QCOMPARE(readAll(path), readAll(fixture));
}

void TestControl::refusedSaves_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("lists of different length") << 0 << QStringLiteral("3 records but 2 sources");
    QTest::newRow("missing record") << 1 << QStringLiteral("layer 2 has no record");
    QTest::newRow("bytes disagree with the size") << 2 << QStringLiteral("bytes of pixels");
    QTest::newRow("file length disagrees") << 3 << QStringLiteral("file length");
    QTest::newRow("negative size") << 4 << QStringLiteral("outside 0 to");
    QTest::newRow("no file name") << 5 << QStringLiteral("no file name");
    QTest::newRow("completion width below the width")
        << 6 << QStringLiteral("completion width 1 is smaller than the width 37");
    QTest::newRow("location far outside the canvas") << 7 << QStringLiteral("location");
    QTest::newRow("crop corner far outside the image") << 8 << QStringLiteral("crop corners");
    QTest::newRow("colour component above 255") << 9 << QStringLiteral("colour 256");
}

void TestControl::refusedSaves()
{
    QFETCH(int, fault);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("refused.pic"));
    // Removed first, so the final check proves that this refused save created no file.
    QFile::remove(path);
    fillModel(30);
    DataMode *model = DataMode::getInstance();
    QList<VideoControlOSD *> records = model->getOSDInfos();
    switch (fault) {
    case 0:
        // Drops the last source, which is null, so nothing is leaked.
        model->setSourcedatList(model->getSourcedatList().mid(0, 2));
        break;
    case 1:
        // The list is a copy, so the null must be set back into the model; otherwise both the save
        // and the later cleanup would use the deleted record. Messages count layers from 1, so
        // index 1 is "layer 2".
        delete records[1];
        records[1] = nullptr;
        model->setOSDInfos(records);
        break;
    case 2:
        // 37 x 22 pixels need 2442 bytes, but the image still has the 2331 of 37 x 21.
        records[0]->setSize(QSize(37, 22));
        break;
    case 3:
        records[0]->setOSDFileLength(5);
        break;
    case 4:
        records[0]->setSize(QSize(-1, -1));
        break;
    case 6:
        // One packed column of 21 rows is 63 bytes. Image and file length are set to match, so the
        // lengths agree with each other and the width rule alone is broken.
        records[0]->setCompletionImageWidth(1);
        records[0]->setImage(records[0]->image().left(21 * 3));
        records[0]->setOSDFileLength(21 * 3);
        break;
    case 7:
        records[1]->setLocation(QPoint(0, 1 << 20));
        break;
    case 8:
        // The corners themselves must be checked: a width computed from the lowest and the highest
        // int overflows.
        records[0]->setCutImageSize(QRect(QPoint(std::numeric_limits<int>::min(), 0),
                                          QPoint(std::numeric_limits<int>::max(), 3)));
        break;
    case 9:
        records[1]->setRed(256);
        break;
    default:
        break;
    }
    Control *control = Control::getInstance();
    QVERIFY(!control->savaOSDfile(fault == 5 ? QString() : path));
    QVERIFY2(control->errorString().contains(reason), qPrintable(control->errorString()));
    QVERIFY(!QFile::exists(path));
}

void TestControl::badFiles_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << 0 << QStringLiteral("empty");
    QTest::newRow("wrong magic") << 1 << QStringLiteral("wrong magic");
    QTest::newRow("text file") << 2 << QStringLiteral("wrong magic");
    QTest::newRow("future version") << 3 << QStringLiteral("newer than this program");
    QTest::newRow("version zero") << 4 << QStringLiteral("unknown format version");
    QTest::newRow("truncated in the magic") << 5 << QStringLiteral("truncated");
    QTest::newRow("truncated in the header") << 6 << QStringLiteral("truncated");
    QTest::newRow("truncated in the table") << 7 << QStringLiteral("truncated");
    QTest::newRow("truncated in the pixel data") << 8 << QStringLiteral("truncated");
    QTest::newRow("last byte missing") << 9 << QStringLiteral("truncated");
    QTest::newRow("bytes after the end") << 10 << QStringLiteral("after its end");
    QTest::newRow("flipped byte in the header") << 11 << QStringLiteral("header is damaged");
    QTest::newRow("flipped byte in a record") << 12 << QStringLiteral("table is damaged");
    QTest::newRow("flipped byte in the text") << 13 << QStringLiteral("table is damaged");
    QTest::newRow("flipped byte in the pixel data")
        << 14 << QStringLiteral("layer 2: the pixel data is damaged");
    QTest::newRow("huge width and height") << 15 << QStringLiteral("layer 1: size 1000000");
    QTest::newRow("negative width") << 16 << QStringLiteral("outside 0 to");
    QTest::newRow("size disagrees with the bytes") << 17 << QStringLiteral("bytes of pixels");
    QTest::newRow("count larger than the file") << 18 << QStringLiteral("room for");
    QTest::newRow("count smaller than the table") << 19 << QStringLiteral("after its last layer");
    QTest::newRow("unknown kind of file") << 20 << QStringLiteral("unknown kind");
    QTest::newRow("unknown layer flag") << 21 << QStringLiteral("unknown flags");
    QTest::newRow("stored length beyond the data") << 22 << QStringLiteral("disagree");
    QTest::newRow("unknown text alignment") << 23 << QStringLiteral("unknown text alignment 7");
    // A sliver of packed pixels that would show as a huge image.
    QTest::newRow("completion width below the width")
        << 24 << QStringLiteral("layer 1: completion width 1 is smaller than the width 37");
    QTest::newRow("crop corners of the int range") << 25 << QStringLiteral("layer 1: crop corners");
    QTest::newRow("crop corner past the largest side") << 26 << QStringLiteral("crop corners");
    QTest::newRow("location of the int range") << 27 << QStringLiteral("layer 1: location");
    QTest::newRow("negative colour component") << 28 << QStringLiteral("layer 1: colour");
    QTest::newRow("colour component above 255") << 29 << QStringLiteral("layer 1: colour");
}

void TestControl::badFiles()
{
    QFETCH(int, fault);
    QFETCH(QString, reason);
    Control *control = Control::getInstance();
    const QString path = m_dir.filePath(QStringLiteral("bad.pic"));
    fillModel(40);
    QVERIFY(control->savaOSDfile(path));
    freeModel();
    QByteArray bytes = readAll(path);
    const int entry = kTableOffset; // the first layer's entry
    // Taken while the header is still intact, because it reads the table length from there.
    const int data = dataOffset(bytes);
    switch (fault) {
    case 0:
        bytes.clear();
        break;
    case 1:
        bytes[1] = 'X';
        break;
    case 2:
        bytes = "layer one\nlayer two\n";
        break;
    case 3:
    case 4:
        // Resealed so that the version is the only thing wrong with the header.
        put(bytes, kVersionOffset, fault == 3 ? kVersion + 1 : 0, 2);
        resealHeader(bytes);
        break;
    case 5:
        bytes.truncate(5);
        break;
    case 6:
        bytes.truncate(kHeaderBytes - 12);
        break;
    case 7:
        bytes.truncate(kTableOffset + 30);
        break;
    case 8:
        bytes.truncate(data + 100);
        break;
    case 9:
        bytes.chop(1);
        break;
    case 10:
        // The length is given explicitly, as the text starts with a zero byte and would otherwise
        // count as empty.
        bytes.append("\0\0\0\0", 4);
        break;
    case 11:
        // Deliberately not resealed: the checksum itself has to notice the single flipped bit. The
        // flips in the table and in the text below work the same way.
        bytes[kLayerCountOffset] = char(bytes[kLayerCountOffset] ^ 0x01);
        break;
    case 12:
        bytes[entry + kEntryLocationOffset] = char(bytes[entry + kEntryLocationOffset] ^ 0x40);
        break;
    case 13: {
        // The second layer's text follows its fixed part.
        const int text = entry + 2 * kEntryFixedBytes + 6;
        // Two fixed parts are skipped because the first layer is a picture with no text of its
        // own; 6 more bytes lead into the second layer's text.
        bytes[text] = char(bytes[text] ^ 0x01);
        break;
    }
    case 14:
        // The third layer is empty, so the last bytes of the file belong to the second, and the
        // message must name layer 2.
        bytes[bytes.size() - 10] = char(bytes[bytes.size() - 10] ^ 0x10);
        break;
    case 15:
        // At three bytes a pixel this size means 3,000,000,000,000 bytes, which overflows 32-bit
        // arithmetic. The sides have to be refused before such a product is relied on or memory is
        // reserved.
        putU32(bytes, entry + kEntrySizeOffset, 1000000);
        putU32(bytes, entry + kEntrySizeOffset + 4, 1000000);
        resealTable(bytes);
        break;
    case 16:
        // Read back as a signed number this is -5; read as unsigned it would be a huge width.
        putU32(bytes, entry + kEntrySizeOffset, quint32(-5));
        resealTable(bytes);
        break;
    case 17:
        // 38 * 21 * 3 is 2394 bytes, while the layer has 2331.
        putU32(bytes, entry + kEntryCompletionWidthOffset, 38);
        resealTable(bytes);
        break;
    case 18:
        // The table is far too short for this many entries, so the count must be refused against
        // the table's length and not used to reserve memory.
        putU32(bytes, kLayerCountOffset, 100000000);
        resealHeader(bytes);
        break;
    case 19:
        // The table still holds three entries, so one is left over after the second.
        putU32(bytes, kLayerCountOffset, 2);
        resealHeader(bytes);
        break;
    case 20:
        put(bytes, kKindOffset, 7, 2);
        resealHeader(bytes);
        break;
    case 21:
        bytes[entry + kEntryFlagsOffset] = char(bytes[entry + kEntryFlagsOffset] | 0x80);
        resealTable(bytes);
        break;
    case 23: {
        // The text layer's alignment is the last byte before the third entry, the last one.
        const int tableEnd = kTableOffset + int(u32At(bytes, kTableLengthOffset));
        // This byte exists only because fillModel centres its text; a file of the first version
        // has no alignment to damage.
        bytes[tableEnd - kEntryFixedBytes - 1] = char(7);
        resealTable(bytes);
        break;
    }
    case 22:
        // One byte more than the layer really has, so the lengths no longer add up to the pixel
        // data in the file.
        putU32(bytes, entry + kEntryStoredLengthOffset,
               u32At(bytes, entry + kEntryStoredLengthOffset) + 1);
        resealTable(bytes);
        break;
    case 24:
        // 37 x 21 pixels from one column of packed bytes: the lengths agree with each other.
        putU32(bytes, entry + kEntryCompletionWidthOffset, 1);
        putU32(bytes, entry + kEntryFileLengthOffset, 21 * 3);
        putU32(bytes, entry + kEntryRawLengthOffset, 21 * 3);
        resealTable(bytes);
        break;
    case 25:
        putU32(bytes, entry + kEntryCutRectOffset, quint32(std::numeric_limits<int>::min()));
        putU32(bytes, entry + kEntryCutRectOffset + 8, quint32(std::numeric_limits<int>::max()));
        resealTable(bytes);
        break;
    case 26:
        putU32(bytes, entry + kEntryCutRectOffset + 12, quint32(kMaxSide + 1));
        resealTable(bytes);
        break;
    case 27:
        putU32(bytes, entry + kEntryLocationOffset, quint32(std::numeric_limits<int>::min()));
        resealTable(bytes);
        break;
    case 28:
        // The second component goes below 0 here and the third above 255 in the next case, so both
        // ends of the range are tried and on different components.
        putU32(bytes, entry + kEntryColourKeyOffset + 4, quint32(-1));
        resealTable(bytes);
        break;
    case 29:
        putU32(bytes, entry + kEntryColourKeyOffset + 8, 256);
        resealTable(bytes);
        break;
    default:
        break;
    }
    QVERIFY(writeAll(path, bytes));

    // The model holds a layer of an earlier file; a failed load must leave it as it is.
    DataMode *model = DataMode::getInstance();
    VideoControlOSD *earlier = newRecord(2, 2, true, 50);
    model->setOSDInfos({ earlier });
    model->setSourcedatList({ nullptr });
    QVERIFY(!control->loadOSDfile(path));
    QVERIFY2(control->errorString().contains(reason), qPrintable(control->errorString()));
    // Compares pointers: the very same object must still be listed, not an equal copy, and nothing
    // from the bad file may have been added.
    QCOMPARE(model->getOSDInfos(), QList<VideoControlOSD *>({ earlier }));
    QCOMPARE(model->getSourcedatList(), QList<SourceData *>({ nullptr }));
}

// A file written before the alignment was stored: its text layer comes back left-aligned,
// with the text it was saved with.
void TestControl::versionOneFileLoadsLeftAligned()
{
    const QString path = fixturePath(QStringLiteral("text-layer-v1.pic"));
    QVERIFY(!path.isEmpty());
    // Makes sure that the fixture really is of the first version; a file saved again in the second
    // would pass through other code.
    QCOMPARE(qFromLittleEndian<quint16>(readAll(path).constData() + kVersionOffset), quint16(1));
    Control *control = Control::getInstance();
    QVERIFY2(control->loadOSDfile(path), qPrintable(control->errorString()));
    const QList<VideoControlOSD *> records = DataMode::getInstance()->getOSDInfos();
    const QList<SourceData *> sources = DataMode::getInstance()->getSourcedatList();
    QCOMPARE(records.size(), 2);
    QCOMPARE(sources.at(0), nullptr);
    QVERIFY(sources.at(1));
    QCOMPARE(records.at(1)->size(), QSize(4, 2));
    QCOMPARE(sources.at(1)->getContent(), QStringLiteral("line one\nline two"));
    QCOMPARE(sources.at(1)->getTextColor(), QColor(2, 2, 2));
    QCOMPARE(sources.at(1)->getTextFont().pointSize(), 24);
    QCOMPARE(sources.at(1)->getTextAlignment(), int(Qt::AlignLeft));
}

void TestControl::interruptedSaveKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    Control *control = Control::getInstance();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.pic"));
    fillModel(60);
    QVERIFY(control->savaOSDfile(path));
    const QByteArray previous = readAll(path);
    freeModel();

    // A larger project, written while the process may not grow a file past 64 KiB: the disk
    // "fills up" in the middle of the pixel data.
    DataMode::getInstance()->setOSDInfos({ newRecord(300, 300, true, 61) });
    DataMode::getInstance()->setSourcedatList({ nullptr });
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered. A process without privileges can raise that again up to the
    // hard limit, but could not restore a lowered hard limit.
    limited.rlim_cur = 64 * 1024;
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the save can report, so it is set before the limit takes effect.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved64k = control->savaOSDfile(path);
    // Limit and handler are restored before any check, since a failing QVERIFY returns at once and
    // would leave them in force for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved64k);
    QVERIFY(!control->errorString().isEmpty());
    QCOMPARE(readAll(path), previous);
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({ QStringLiteral("project.pic") }));
#else
    QSKIP("file size limits are a POSIX feature");
#endif
}

void TestControl::readOnlyFolderKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    // Folder permissions do not hold root back, so the save would succeed and the test would fail
    // for the wrong reason.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
#endif
    Control *control = Control::getInstance();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.logo"));
    fillModel(70);
    QVERIFY(control->savaOSDfile(path));
    const QByteArray previous = readAll(path);
    // Only the folder loses its write permission; the project file keeps its own. Overwriting it
    // in place would still work, so the expected failure also shows that a save needs to create a
    // file in the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool savedAgain = control->savaOSDfile(path);
    // Restored before the checks, as the temporary folder cannot remove its content without write
    // permission.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!savedAgain);
    QVERIFY(!control->errorString().isEmpty());
    QCOMPARE(readAll(path), previous);
}

QTEST_MAIN(TestControl)
#include "tst_control.moc"
