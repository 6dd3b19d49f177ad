// The files of one import against one budget: what each file gives once the files before it
// have taken their share, and the box text that names what was left out.
#include "datamodelleftovers.h"

#include "exchange/layerrecords.h"
#include "exchange/projectexchange.h"
#include "exchange/projectimport.h"

#include "control.h"
#include "datamode.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A project of flat picture layers of the given sizes, written by the library.
bool saveProject(const QString &path, const QList<QSize> &sizes)
{
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (const QSize &size : sizes) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        records << LayerRecords::newPictureRecord(image, false);
        sources << nullptr;
    }
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos(records);
    model->setSourcedatList(sources);
    const bool saved = ProjectExchange::save(path).saved;
    model->clearDataModel();
    qDeleteAll(records);
    return saved;
}

} // namespace

using Kind = ProjectImport::Shortfall::Kind;
Q_DECLARE_METATYPE(Kind)

class ProjectImportTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { freeDataModelLeftovers(); }
    void budgetSpansFiles_data();
    void budgetSpansFiles();
    void report();

private:
    QTemporaryDir dir;
};

void ProjectImportTest::budgetSpansFiles_data()
{
    QTest::addColumn<qint64>("layers");
    QTest::addColumn<qint64>("pixelBytes");
    QTest::addColumn<qint64>("imageBytes");
    QTest::addColumn<int>("loaded"); // of the two files' 2 + 2 layers of 10 x 10
    QTest::addColumn<Kind>("kind"); // of the second file's shortfall
    QTest::addColumn<QString>("reason");
    const qint64 none = Control::LoadLimits().maxLayers;
    const qint64 layerPixels = 10 * 10 * 3;
    const qint64 layerImage = 10 * 10 * 4;
    QTest::newRow("layers: one of the second file")
        << qint64(3) << none << none << 3 << Kind::LeftOut
        << QStringLiteral("layer 2 of 2 was left out: the file holds 2 layers, more than the 1");
    QTest::newRow("layers: none of the second file")
        << qint64(2) << none << none << 2 << Kind::Refused
        << QStringLiteral("the file holds 2 layers, more than the 0");
    QTest::newRow("pixels: one of the second file")
        << none << 3 * layerPixels << none << 3 << Kind::LeftOut
        << QStringLiteral("with layer 2 the pixels would take %1 bytes, more than the %2")
               .arg(2 * layerPixels)
               .arg(layerPixels);
    QTest::newRow("decoded images: none of the second file")
        << none << none << 2 * layerImage + 1 << 2 << Kind::Refused
        << QStringLiteral("with layer 1 the decoded images would take %1 bytes, more than the 1")
               .arg(layerImage);
}

// The budget is one for the whole import: the second file gets only what the first left.
void ProjectImportTest::budgetSpansFiles()
{
    QFETCH(qint64, layers);
    QFETCH(qint64, pixelBytes);
    QFETCH(qint64, imageBytes);
    QFETCH(int, loaded);
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    const QString first = dir.filePath(QStringLiteral("first.pic"));
    const QString second = dir.filePath(QStringLiteral("second.pic"));
    QVERIFY(saveProject(first, { QSize(10, 10), QSize(10, 10) }));
    QVERIFY(saveProject(second, { QSize(10, 10), QSize(10, 10) }));

    ProjectImport::Budget budget;
    budget.layers = layers;
    budget.pixelBytes = pixelBytes;
    budget.imageBytes = imageBytes;
    ProjectImport import(budget);
    import.load(first);
    import.load(second);
    QCOMPARE(DataMode::getInstance()->getOSDInfos().size(), loaded);
    QCOMPARE(import.shortfalls().size(), 1);
    const ProjectImport::Shortfall shortfall = import.shortfalls().first();
    QCOMPARE(shortfall.file, second);
    QCOMPARE(shortfall.kind, kind);
    QVERIFY2(shortfall.reason.contains(reason), qPrintable(shortfall.reason));
}

// One text for the box: the files that gave nothing, then those that gave some layers, and
// when nothing was imported, that the composition stays.
void ProjectImportTest::report()
{
    const QString partial = dir.filePath(QStringLiteral("partial.pic"));
    const QString empty = dir.filePath(QStringLiteral("empty.pic"));
    const QString missing = dir.filePath(QStringLiteral("missing.pic"));
    QVERIFY(saveProject(partial, { QSize(4, 4), QSize(4, 4) }));
    QVERIFY(saveProject(empty, {}));
    ProjectImport::Budget budget;
    budget.layers = 1;
    ProjectImport import(budget);
    QVERIFY(import.report(true).isEmpty());
    import.load(partial);
    import.load(empty);
    import.load(missing);
    const QString name = QDir::toNativeSeparators(partial);
    const QString expected
        = QStringLiteral("无法导入文件:\n%1\n文件中没有图层\n%2\n%3\n"
                         "部分图层未导入:\n%4\n%5")
              .arg(QDir::toNativeSeparators(empty), QDir::toNativeSeparators(missing),
                   import.shortfalls().at(2).reason, name, import.shortfalls().at(0).reason);
    QCOMPARE(import.report(true), expected);
    QCOMPARE(import.report(false),
             expected + QStringLiteral("\n没有导入任何图层, 当前的图层保持不变。"));
    QVERIFY2(
        import.shortfalls().at(0).reason.startsWith(QStringLiteral("layer 2 of 2 was left out")),
        qPrintable(import.shortfalls().at(0).reason));
    QVERIFY2(import.shortfalls().at(2).reason.contains(QStringLiteral("cannot open")),
             qPrintable(import.shortfalls().at(2).reason));
}

QTEST_MAIN(ProjectImportTest)
#include "tst_projectimport.moc"
