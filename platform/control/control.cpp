#include "control.h"

#include "controllog.h"
#include "layercodec.h"
#include "projectreader.h"
#include "projectwriter.h"

#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

namespace {
Control *s_instance = nullptr;
}

Control *Control::getInstance()
{
    // Created on first use and kept for the life of the process.
    if (!s_instance)
        s_instance = new Control;
    return s_instance;
}

QString Control::errorString() const
{
    return m_error;
}

bool Control::fail(const QString &fileName, const QString &reason)
{
    m_error = reason;
    qCWarning(lcControl) << fileName << reason;
    return false;
}

bool Control::savaOSDfile(const QString &fileName)
{
    const DataMode *model = DataMode::getInstance();
    ProjectWriter writer;
    if (!writer.write(fileName, model->getOSDInfos(), model->getSourcedatList()))
        return fail(fileName, writer.errorString());
    m_error.clear();
    qCDebug(lcControl) << "saved" << model->getOSDInfos().size() << "layers to" << fileName;
    return true;
}

bool Control::loadOSDfile(const QString &fileName)
{
    return loadOSDfile(fileName, LoadLimits { ProjectReader::kNoLimit, ProjectReader::kNoLimit });
}

bool Control::loadOSDfile(const QString &fileName, const LoadLimits &limits)
{
    DataMode *model = DataMode::getInstance();
    QList<VideoControlOSD *> records = model->getOSDInfos();
    QList<SourceData *> sources = model->getSourcedatList();
    if (records.size() != sources.size()) {
        // Appending would pair this file's records with other layers' sources.
        return fail(fileName,
                    QStringLiteral("the data model holds %1 records but %2 sources")
                        .arg(records.size())
                        .arg(sources.size()));
    }
    std::vector<LayerCodec::Entry> layers;
    ProjectReader reader;
    if (!reader.read(fileName, &layers, limits.maxLayers, limits.maxPixelBytes))
        return fail(fileName, reader.errorString());

    for (LayerCodec::Entry &layer : layers) {
        records.append(layer.record.release());
        sources.append(layer.source.release());
    }
    model->setOSDInfos(records);
    model->setSourcedatList(sources);
    m_error.clear();
    qCDebug(lcControl) << "loaded" << layers.size() << "layers from" << fileName;
    return true;
}
