#include "exchange/projectexchange.h"

#include "exchange/layerlimits.h"
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"
#include "exchange/truncatedcoordinate.h"

#include "control.h"
#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QImage>
#include <QPoint>
#include <QSet>

namespace {

// Frees each record and source of the lists once (a list may name one twice).
void freeLists(const QList<VideoControlOSD *> &records, const QList<SourceData *> &sources)
{
    const QSet<VideoControlOSD *> uniqueRecords(records.cbegin(), records.cend());
    const QSet<SourceData *> uniqueSources(sources.cbegin(), sources.cend());
    qDeleteAll(uniqueRecords);
    qDeleteAll(uniqueSources);
}

} // namespace

ProjectExchange::ExportResult ProjectExchange::collect(const QList<Layer> &layers)
{
    ExportResult result;
    for (const Layer &layer : layers) {
        VideoControlOSD *record = layer.record;
        if (!record)
            continue;
        record->setLocation(QPoint(truncatedCoordinate(layer.position.x()),
                                   truncatedCoordinate(layer.position.y())));
        // The crop switch may have been toggled after the record was made; the file keeps
        // the state the user sees.
        if (layer.isPicture) {
            record->setIsCanEnableCut(layer.cutEnabled);
            record->setIsEnableCutImage(layer.cutEnabled);
        }
        result.records.append(record);
        result.sources.append(layer.source);
        result.pixelBytes += LayerRecords::packedLength(record);
    }
    DataMode::getInstance()->setOSDInfos(result.records);
    DataMode::getInstance()->setSourcedatList(result.sources);
    return result;
}

ProjectExchange::SaveResult ProjectExchange::save(const QString &fileName)
{
    Control *control = Control::getInstance();
    SaveResult result;
    // The writer takes each record's bytes: the layers' packed pixels are made for the save
    // and let go after it, so that between saves a layer keeps only its image.
    const QList<VideoControlOSD *> packed
        = LayerRecords::packPending(DataMode::getInstance()->getOSDInfos());
    result.saved = control->savaOSDfile(fileName);
    LayerRecords::dropPacked(packed);
    if (!result.saved)
        result.error = control->errorString();
    return result;
}

ProjectExchange::ImportResult
ProjectExchange::import(const QStringList &files, const ProjectImport::Budget &limits,
                        const std::function<void(const QString &)> &beforeFile,
                        const std::function<void()> &afterFile)
{
    DataMode *model = DataMode::getInstance();
    const QList<VideoControlOSD *> keptRecords = model->getOSDInfos();
    const QList<SourceData *> keptSources = model->getSourcedatList();
    model->clearDataModel();

    // Every file counts against one budget of layers and pixel bytes for the import.
    ProjectImport import(limits);
    for (const QString &file : files) {
        if (beforeFile)
            beforeFile(file);
        import.load(file);
        if (afterFile)
            afterFile();
    }
    ImportResult result;
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    const bool hasLayers = !records.isEmpty() && records.size() == sources.size();
    result.shortfalls = import.shortfalls();
    result.report = import.report(hasLayers);
    if (hasLayers) {
        result.decision = ImportResult::Decision::Rebuild;
        result.records = records;
        result.sources = sources;
    } else {
        freeLists(records, sources);
    }
    model->setOSDInfos(keptRecords);
    model->setSourcedatList(keptSources);
    return result;
}

void ProjectExchange::discard(ImportResult &result)
{
    freeLists(result.records, result.sources);
    result.records.clear();
    result.sources.clear();
}

ProjectExchange::Rebuildable ProjectExchange::rebuildable(const QList<VideoControlOSD *> &records,
                                                          const QList<SourceData *> &sources)
{
    if (records.size() != sources.size() || records.isEmpty())
        return Rebuildable::EmptyOrMismatched;
    // Every tab needs a layer number of its own.
    if (records.size() > LayerLimits::kLayerNumbers)
        return Rebuildable::TooManyLayers;
    return Rebuildable::Yes;
}

QImage ProjectExchange::layerImage(const VideoControlOSD *record)
{
    // A record to rebuild from holds the bytes it was read with; empty bytes are a broken
    // record, whatever heap image it has.
    if (!record)
        return QImage();
    return layerImage(record->image(), record->size(), record->completionImageWidth());
}

QImage ProjectExchange::layerImage(const QByteArray &bytes, const QSize &size, int completionWidth)
{
    if (bytes.isEmpty() || size.width() < 1 || size.height() < 1 || completionWidth < 1
        || qint64(bytes.size()) != qint64(completionWidth) * size.height() * 3)
        return QImage();
    return unpackPixelsRgb32(bytes, size.width(), size.height(), completionWidth);
}

void ProjectExchange::keepBuiltLayers(const QList<VideoControlOSD *> &records,
                                      const QList<SourceData *> &sources, const QList<bool> &built)
{
    QList<VideoControlOSD *> shownRecords;
    QList<SourceData *> shownSources;
    for (int i = 0; i < records.size(); ++i) {
        if (built.value(i)) {
            shownRecords << records.at(i);
            shownSources << sources.value(i);
        }
    }
    if (shownRecords.size() == records.size())
        return;
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos(shownRecords);
    model->setSourcedatList(shownSources);
    QSet<VideoControlOSD *> settledRecords(shownRecords.cbegin(), shownRecords.cend());
    QSet<SourceData *> settledSources(shownSources.cbegin(), shownSources.cend());
    for (int i = 0; i < records.size(); ++i) {
        if (built.value(i))
            continue;
        // Each freed once, and never one that a layer carries.
        VideoControlOSD *record = records.at(i);
        if (record && !settledRecords.contains(record)) {
            settledRecords.insert(record);
            delete record;
        }
        SourceData *source = sources.value(i);
        if (source && !settledSources.contains(source)) {
            settledSources.insert(source);
            delete source;
        }
    }
}
