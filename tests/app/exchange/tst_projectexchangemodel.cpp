// The export's gathering of records and the import's read-rebuild-or-keep decision, without a
// window: what goes to the data model, what comes back, and what is freed.
#include "datamodelleftovers.h"

#include "exchange/layerlimits.h"
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"
#include "exchange/projectexchange.h"

#include "control.h"
#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Every pixel has the same colour, so a test can pick sizes freely without caring about the
// content. Format_RGB32 holds four bytes per pixel in memory, while the packed records are counted
// at three per pixel.
QImage flatImage(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A project of flat picture layers of the given sizes, written by the library.
bool saveProject(const QString &path, const QList<QSize> &sizes)
{
    // The two lists run in parallel: index i of the sources belongs to index i of the records, so
    // each picture gets a null source to keep the lengths equal.
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (const QSize &size : sizes) {
        records << LayerRecords::newPictureRecord(flatImage(size, qRgb(10, 20, 30)), false);
        sources << nullptr;
    }
    DataMode *model = DataMode::getInstance();
    // The save call below is given only a path, so the layers have to reach it through the data
    // model.
    model->setOSDInfos(records);
    model->setSourcedatList(sources);
    const bool saved = ProjectExchange::save(path).saved;
    // The model lets go of the pointers before the records are deleted, otherwise its lists would
    // point at freed memory. Keeping the result in a variable lets this run after a failed save
    // too.
    model->clearDataModel();
    qDeleteAll(records);
    return saved;
}

using Decision = ProjectExchange::ImportResult::Decision;
using Rebuildable = ProjectExchange::Rebuildable;

} // namespace

// Test columns carry their values as meta types, so both enums must be declared before addColumn
// and QFETCH use them. The macro has to stand at global scope, hence after the namespace closes.
Q_DECLARE_METATYPE(Decision)
Q_DECLARE_METATYPE(Rebuildable)

class ProjectExchangeModelTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each data row, also when a failed QCOMPARE or QVERIFY has left the
    // test function before its own clearing of the model.
    void cleanup() { freeDataModelLeftovers(); }
    void collectSetsLocationAndCrop_data();
    void collectSetsLocationAndCrop();
    void collectKeepsOrderAndSkipsLayersWithoutRecord();
    void importDecides_data();
    void importDecides();
    void rebuildable_data();
    void rebuildable();
    void layerImage_data();
    void layerImage();
    void keepBuiltLayers();

private:
    // Lives as long as the test object, so files written by a _data function are still there when
    // its rows run.
    QTemporaryDir dir;
};

void ProjectExchangeModelTest::collectSetsLocationAndCrop_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("isPicture");
    QTest::addColumn<bool>("cutEnabled");
    QTest::addColumn<QPoint>("location");
    QTest::addColumn<bool>("cropFlags"); // both crop flags of the record afterwards
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    QTest::newRow("truncated") << QPointF(10.7, 20.2) << true << false << QPoint(10, 20) << false;
    // Both values are negative, which tells truncation from flooring: flooring would give (-4,
    // -1), and truncation gives (-3, 0).
    QTest::newRow("toward zero") << QPointF(-3.9, -0.5) << true << true << QPoint(-3, 0) << true;
    // Coordinates outside the range of int are clamped to its ends. A plain cast of such a double
    // would be undefined behaviour.
    QTest::newRow("beyond int") << QPointF(1e12, -1e12) << true << true << QPoint(most, least)
                                << true;
    // Each axis is handled alone: the x that is not a number becomes 0, while y is still truncated
    // from 5.5 to 5.
    QTest::newRow("not a number") << QPointF(nan, 5.5) << true << false << QPoint(0, 5) << false;
    // A text keeps the flags its record was made with (set on below).
    QTest::newRow("text") << QPointF(1, 2) << false << false << QPoint(1, 2) << true;
}

void ProjectExchangeModelTest::collectSetsLocationAndCrop()
{
    QFETCH(QPointF, position);
    QFETCH(bool, isPicture);
    QFETCH(bool, cutEnabled);
    QFETCH(QPoint, location);
    QFETCH(bool, cropFlags);
    // The record starts with its crop flags on. A false in the first row can therefore only come
    // from collect() applying cutEnabled, and a true in the text row shows that collect() left the
    // flags alone. The unique_ptr stays the owner, as the layer only borrows the record.
    std::unique_ptr<VideoControlOSD> record(
        LayerRecords::newPictureRecord(flatImage(QSize(3, 2), qRgb(1, 2, 3)), true));
    ProjectExchange::Layer layer;
    layer.record = record.get();
    layer.position = position;
    layer.isPicture = isPicture;
    layer.cutEnabled = cutEnabled;

    const ProjectExchange::ExportResult result = ProjectExchange::collect({ layer });
    QCOMPARE(record->location(), location);
    QCOMPARE(record->IsCanEnableCut(), cropFlags);
    QCOMPARE(record->IsEnableCutImage(), cropFlags);
    QCOMPARE(result.records, QList<VideoControlOSD *>() << record.get());
    // collect() has put the record into the data model, so the model is cleared before the
    // unique_ptr frees the record at the end of the scope.
    DataMode::getInstance()->clearDataModel();
}

void ProjectExchangeModelTest::collectKeepsOrderAndSkipsLayersWithoutRecord()
{
    std::unique_ptr<VideoControlOSD> picture(
        LayerRecords::newPictureRecord(flatImage(QSize(4, 3), qRgb(1, 2, 3)), false));
    std::unique_ptr<VideoControlOSD> text(
        LayerRecords::newPictureRecord(flatImage(QSize(2, 5), qRgb(4, 5, 6)), false));
    // Lives on the stack, so this test relies on neither collect() nor clearDataModel() deleting
    // the sources they are given.
    SourceData source;
    ProjectExchange::Layer first;
    first.record = picture.get();
    // Its record is never set. It sits between two good layers so that skipping it must close the
    // gap in both lists.
    ProjectExchange::Layer empty;
    ProjectExchange::Layer last;
    last.record = text.get();
    last.source = &source;
    last.isPicture = false;

    const ProjectExchange::ExportResult result = ProjectExchange::collect({ first, empty, last });
    const QList<VideoControlOSD *> records { picture.get(), text.get() };
    // The skipped layer leaves no null entry behind: index 0 pairs the picture with no source,
    // index 1 the text with its own. A gap in only one list would shift the source to the wrong
    // record.
    const QList<SourceData *> sources { nullptr, &source };
    QCOMPARE(result.records, records);
    QCOMPARE(result.sources, sources);
    QCOMPARE(DataMode::getInstance()->getOSDInfos(), records);
    QCOMPARE(DataMode::getInstance()->getSourcedatList(), sources);
    // Three bytes per pixel, summed over the layers that were kept: 36 for the 4 x 3 image and 30
    // for the 2 x 5 one, 66 in all.
    QCOMPARE(result.pixelBytes, qint64(4 * 3 * 3 + 2 * 5 * 3));
    DataMode::getInstance()->clearDataModel();
}

void ProjectExchangeModelTest::importDecides_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<qint64>("layerBudget");
    QTest::addColumn<Decision>("decision");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("shortfalls");
    QVERIFY(saveProject(dir.filePath("two.pic"), { QSize(4, 4), QSize(6, 2) }));
    QVERIFY(saveProject(dir.filePath("none.pic"), {}));
    QFile garbage(dir.filePath("garbage.logo"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a project file at all");
    garbage.close();
    const QString two = dir.filePath("two.pic");
    const QString none = dir.filePath("none.pic");
    const QString bad = garbage.fileName();
    const QString missing = dir.filePath("missing.pic");
    const qint64 all = LayerLimits::kLayerNumbers;
    QTest::newRow("sound file") << QStringList { two } << all << Decision::Rebuild << 2 << 0;
    QTest::newRow("two files") << QStringList { two, two } << all << Decision::Rebuild << 4 << 0;
    // The first file uses 2 of the 3 layers, so the second can give only 1 of its 2. That makes 3
    // layers and one shortfall, and a partial import still rebuilds.
    QTest::newRow("budget cuts the second")
        << QStringList { two, two } << qint64(3) << Decision::Rebuild << 3 << 1;
    QTest::newRow("one bad of two")
        << QStringList { bad, two } << all << Decision::Rebuild << 2 << 1;
    // A file that reads well but holds no layers counts as a shortfall too, and with nothing to
    // show the decision is Keep.
    QTest::newRow("no layers") << QStringList { none } << all << Decision::Keep << 0 << 1;
    QTest::newRow("damaged") << QStringList { bad } << all << Decision::Keep << 0 << 1;
    QTest::newRow("missing") << QStringList { missing } << all << Decision::Keep << 0 << 1;
    // With no files there is also nothing to rebuild, but nothing went wrong either, so there is
    // no shortfall and the report stays empty.
    QTest::newRow("no file") << QStringList() << all << Decision::Keep << 0 << 0;
}

void ProjectExchangeModelTest::importDecides()
{
    QFETCH(QStringList, files);
    QFETCH(qint64, layerBudget);
    QFETCH(Decision, decision);
    QFETCH(int, layers);
    QFETCH(int, shortfalls);
    // The composition's own lists, which the import must leave in the data model.
    std::unique_ptr<VideoControlOSD> kept(
        LayerRecords::newPictureRecord(flatImage(QSize(2, 2), qRgb(9, 9, 9)), false));
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos({ kept.get() });
    model->setSourcedatList({ nullptr });

    // Only the layer count is set here; the other limits keep the defaults of Budget.
    ProjectImport::Budget budget;
    budget.layers = layerBudget;
    QStringList before;
    int after = 0;
    ProjectExchange::ImportResult result = ProjectExchange::import(
        files, budget, [&before](const QString &file) { before << file; }, [&after] { ++after; });

    // Both callbacks run once per file, in the given order, for a damaged or missing file and for
    // a path listed twice as well.
    QCOMPARE(before, files);
    QCOMPARE(after, files.size());
    QCOMPARE(result.decision, decision);
    QCOMPARE(result.records.size(), layers);
    QCOMPARE(result.sources.size(), layers);
    QCOMPARE(result.shortfalls.size(), shortfalls);
    QCOMPARE(result.report.isEmpty(), shortfalls == 0);
    for (const VideoControlOSD *record : result.records)
        QVERIFY(!ProjectExchange::layerImage(record).isNull());
    // Whatever the decision, the model must hold the same pointers as before the import. The
    // records read from the files are handed over in the result only.
    QCOMPARE(model->getOSDInfos(), QList<VideoControlOSD *>() << kept.get());
    QCOMPARE(model->getSourcedatList(), QList<SourceData *>() << nullptr);

    // The records in the result are the caller's to deal with. This test builds no layers from
    // them, so it gives them up here, which also empties the list.
    ProjectExchange::discard(result);
    QVERIFY(result.records.isEmpty());
    model->clearDataModel();
}

void ProjectExchangeModelTest::rebuildable_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("sources");
    QTest::addColumn<Rebuildable>("expected");
    const int most = LayerLimits::kLayerNumbers;
    QTest::newRow("empty") << 0 << 0 << Rebuildable::EmptyOrMismatched;
    QTest::newRow("mismatched") << 2 << 1 << Rebuildable::EmptyOrMismatched;
    QTest::newRow("one") << 1 << 1 << Rebuildable::Yes;
    // The limit is inclusive: exactly kLayerNumbers layers pass, and one more is refused.
    QTest::newRow("every number") << most << most << Rebuildable::Yes;
    QTest::newRow("one too many") << most + 1 << most + 1 << Rebuildable::TooManyLayers;
}

void ProjectExchangeModelTest::rebuildable()
{
    QFETCH(int, records);
    QFETCH(int, sources);
    QFETCH(Rebuildable, expected);
    // A QVector made from a length holds that many null pointers, so the answer can rest on the
    // list lengths alone and no record may be dereferenced.
    QCOMPARE(ProjectExchange::rebuildable(QVector<VideoControlOSD *>(records).toList(),
                                          QVector<SourceData *>(sources).toList()),
             expected);
}

void ProjectExchangeModelTest::layerImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("completion");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("usable");
    // The byte count is completion x 3 x height, here 3 x 3 x 2 = 18. The completion is the number
    // of pixels stored per row, which may exceed the width.
    QTest::newRow("as written") << QSize(3, 2) << 3 << 18 << true;
    // The image is 2 pixels wide but each stored row has 3, so the last pixel of every row is
    // padding that must not show up in the image.
    QTest::newRow("wider rows") << QSize(2, 2) << 3 << 18 << true;
    // The length has to match exactly; this row and the next miss 18 by one byte on either side.
    QTest::newRow("one byte short") << QSize(3, 2) << 3 << 17 << false;
    QTest::newRow("one byte over") << QSize(3, 2) << 3 << 19 << false;
    QTest::newRow("no width") << QSize(0, 2) << 3 << 18 << false;
    QTest::newRow("no completion") << QSize(3, 2) << 0 << 18 << false;
    QTest::newRow("no bytes") << QSize(3, 2) << 3 << 0 << false;
}

void ProjectExchangeModelTest::layerImage()
{
    QFETCH(QSize, size);
    QFETCH(int, completion);
    QFETCH(int, bytes);
    QFETCH(bool, usable);
    QByteArray packed;
    // Steps of 11 give at most 18 x 11 = 198, so no value repeats within a row's data and a wrong
    // offset or swapped channel shows up.
    for (int i = 0; i < bytes; ++i)
        packed.append(char(i * 11));
    VideoControlOSD record;
    record.setSize(size);
    record.setCompletionImageWidth(completion);
    record.setImage(packed);
    const QImage image = ProjectExchange::layerImage(&record);
    QCOMPARE(!image.isNull(), usable);
    if (usable) {
        QCOMPARE(image.size(), size);
        // Blue, green, red of the second pixel of the second row.
        const int k = (completion + 1) * 3;
        // With a completion of 3, k is 12 and the bytes are 132, 143 and 154 for blue, green and
        // red. In the wider row, stepping by the width of 2 would start at 9 instead. The uchar
        // cast matters because char may be signed and these values exceed 127.
        QCOMPARE(image.pixel(1, 1),
                 qRgb(uchar(packed[k + 2]), uchar(packed[k + 1]), uchar(packed[k])));
    }
    QVERIFY(ProjectExchange::layerImage(nullptr).isNull());
}

// The records of layers that were built stay listed; the others are freed once, never one
// that a built layer also carries.
void ProjectExchangeModelTest::keepBuiltLayers()
{
    // Listed twice below, at index 0 and 3, to stand for two layers that carry one record.
    auto *shared = LayerRecords::newPictureRecord(flatImage(QSize(2, 2), qRgb(1, 1, 1)), false);
    auto *dropped = LayerRecords::newPictureRecord(flatImage(QSize(2, 2), qRgb(2, 2, 2)), false);
    auto *kept = LayerRecords::newPictureRecord(flatImage(QSize(2, 2), qRgb(3, 3, 3)), false);
    auto *source = new SourceData;
    const QList<VideoControlOSD *> records { shared, dropped, kept, shared };
    const QList<SourceData *> sources { nullptr, source, nullptr, nullptr };
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos(records);
    model->setSourcedatList(sources);

    // With every layer built nothing is dropped, so the list keeps its order and its duplicate.
    ProjectExchange::keepBuiltLayers(records, sources, { true, true, true, true });
    QCOMPARE(model->getOSDInfos(), records);

    // Indexes 1 and 3 were not built. Index 1 goes with its source, and neither pointer may be
    // used after this call. Index 3 only loses its place in the list, because its record is still
    // carried by index 0. What stays is index 0 and 2.
    ProjectExchange::keepBuiltLayers(records, sources, { true, false, true, false });
    QCOMPARE(model->getOSDInfos(), (QList<VideoControlOSD *> { shared, kept }));
    QCOMPARE(model->getSourcedatList(), (QList<SourceData *> { nullptr, nullptr }));
    // Still alive (the sanitizer build would stop on a freed one).
    QCOMPARE(shared->size(), QSize(2, 2));
    // The model is left filled on purpose: shared and kept are still listed in it when cleanup()
    // runs.
    QCOMPARE(kept->size(), QSize(2, 2));
}

// Supplies main(), which runs the private slots as tests. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ProjectExchangeModelTest)
#include "tst_projectexchangemodel.moc"
