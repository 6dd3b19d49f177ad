/*
 * Moves layers between the data model's two parallel lists and project files, leaving the format
 * to ProjectWriter and ProjectReader. Both ways of loading end in appendLayers(), which extends
 * local copies of the lists and hands them back to the model only after the file was read. Whether
 * an outcome is passed decides if a file beyond the limits is refused or taken in part. Saving and
 * loading set m_error on failure and clear it on success.
 */
#include "control.h"

#include <QCoreApplication>

#include "controllog.h"
#include "layercodec.h"
#include "projectreader.h"
#include "projectwriter.h"

#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

namespace {
Control *s_instance = nullptr;

bool appendLayers(const QString &fileName, const Control::LoadLimits &limits,
                  Control::LoadOutcome *outcome, QString *reason);
} // namespace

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

// Returns false so that a caller can record, log and report a failure in one return statement.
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
    return loadOSDfile(fileName, LoadLimits());
}

bool Control::loadOSDfile(const QString &fileName, const LoadLimits &limits)
{
    QString reason;
    if (!appendLayers(fileName, limits, nullptr, &reason))
        return fail(fileName, reason);
    m_error.clear();
    return true;
}

bool Control::loadLayersThatFit(const QString &fileName, const LoadLimits &limits,
                                LoadOutcome *outcome)
{
    LoadOutcome result;
    QString reason;
    const bool loaded = appendLayers(fileName, limits, &result, &reason);
    // Handed over before the failure check, so that after a refused load the caller finds counts
    // of zero and not those of an earlier file.
    if (outcome)
        *outcome = result;
    if (!loaded)
        return fail(fileName, reason);
    m_error.clear();
    // A partial load still counts as a success and leaves errorString() empty; what is missing is
    // told only by the outcome and this warning.
    if (!result.leftOut.isEmpty())
        qCWarning(lcControl) << fileName << result.leftOut;
    return true;
}

namespace {

// Reads fileName and appends its layers to the data model's lists; with outcome, only the
// layers within the limits, and outcome says what was left out. False with the reason when
// nothing was appended.
bool appendLayers(const QString &fileName, const Control::LoadLimits &limits,
                  Control::LoadOutcome *outcome, QString *reason)
{
    DataMode *model = DataMode::getInstance();
    QList<VideoControlOSD *> records = model->getOSDInfos();
    QList<SourceData *> sources = model->getSourcedatList();
    if (records.size() != sources.size()) {
        // Appending would pair this file's records with other layers' sources.
        *reason = QCoreApplication::translate("Control",
                                              "the data model holds %1 records but %2 sources")
                      .arg(records.size())
                      .arg(sources.size());
        return false;
    }
    std::vector<LayerCodec::Entry> layers;
    ProjectReader reader;
    if (!reader.read(fileName, &layers, limits, outcome ? &outcome->leftOut : nullptr)) {
        *reason = reader.errorString();
        return false;
    }
    if (outcome) {
        outcome->layersInFile = int(reader.layersInFile());
        outcome->layersLoaded = int(layers.size());
    }

    // Both lists grow by one entry per layer, which keeps record and source at the same index:
    // with 3 layers in the model and 2 in the file, the new pairs get indexes 3 and 4. release()
    // gives up the entry's ownership, so the objects outlive the local vector.
    for (LayerCodec::Entry &layer : layers) {
        records.append(layer.record.release());
        sources.append(layer.source.release());
    }
    model->setOSDInfos(records);
    model->setSourcedatList(sources);
    qCDebug(lcControl) << "loaded" << layers.size() << "layers from" << fileName;
    return true;
}

} // namespace
