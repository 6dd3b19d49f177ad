/*
 * Moves layers between a project file and m_layers by way of the shared DataMode and Control
 * singletons. load() has the library fill the model, empties the model and takes over the
 * pointers; save() lends the pointers to the model for one write and empties it again. Both
 * replace whatever the model held before, so neither can be used while other code relies on its
 * contents.
 */
#include "projectlayers.h"

#include "exchange/layerlimits.h"
#include "exchange/projectexchange.h"

#include "control.h"
#include "datamode.h"
#include "projectformat.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

ProjectLayers::ProjectLayers() = default;
ProjectLayers::~ProjectLayers() = default;

bool ProjectLayers::load(const QString &fileName, Failure &failure)
{
    // Cleared before the first check, so a failed open or an empty file also leaves no layers of
    // an earlier load.
    m_layers.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = { ExitCode::MissingInput,
                    QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()) };
        return false;
    }
    if (file.size() == 0) {
        failure = { ExitCode::MissingInput, QStringLiteral("%1 is empty").arg(fileName) };
        return false;
    }
    // Version and kind keep their places in every version; the library checks them again.
    const QByteArray head = file.read(ProjectFormat::kFlagsOffset);
    file.close();
    // A file shorter than the header part skips this block and goes on to the library, which has
    // the last word on whether it loads.
    if (head.size() == ProjectFormat::kFlagsOffset) {
        const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
        m_version = qFromLittleEndian<quint16>(bytes + ProjectFormat::kVersionOffset);
        const quint16 kind = qFromLittleEndian<quint16>(bytes + ProjectFormat::kKindOffset);
        m_kind = kind == quint16(ProjectFormat::FileKind::Logo) ? QStringLiteral("logo")
                                                                : QStringLiteral("pic");
    }

    DataMode *model = DataMode::getInstance();
    model->clearDataModel();
    Control::LoadLimits limits;
    limits.maxLayers = LayerLimits::kLayerNumbers;
    limits.maxPixelBytes = LayerLimits::kMaxImportPixelBytes;
    Control *control = Control::getInstance();
    const bool loaded = control->loadOSDfile(fileName, limits);
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    // The two lists are local copies, so the pointers remain at hand after the model is emptied.
    // The ownership taken below relies on this call dropping the records, not deleting them.
    model->clearDataModel();
    // Runs before the result is tested, so that records of a load that failed midway get an owner
    // too and are freed by the clear below. value(i) gives null where the source list is shorter.
    for (int i = 0; i < records.size(); ++i) {
        Layer layer;
        layer.record.reset(records.at(i));
        layer.source.reset(sources.value(i));
        m_layers.push_back(std::move(layer));
    }
    if (!loaded) {
        m_layers.clear();
        failure = { ExitCode::RefusedProject,
                    QStringLiteral("%1 refused: %2").arg(fileName, control->errorString()) };
        return false;
    }
    return true;
}

bool ProjectLayers::save(const QString &fileName, Failure &failure) const
{
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (const Layer &layer : m_layers) {
        records << layer.record.get();
        sources << layer.source.get();
    }
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos(records);
    model->setSourcedatList(sources);
    Control *control = Control::getInstance();
    const bool saved = ProjectExchange::save(fileName).saved;
    // The records still belong to m_layers; the model must not keep pointers that dangle once this
    // object is gone.
    model->clearDataModel();
    if (!saved) {
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot write %1: %2").arg(fileName, control->errorString()) };
    }
    return saved;
}
