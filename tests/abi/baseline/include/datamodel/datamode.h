#pragma once

#include "datamodel_export.h"

#include <QList>

class VideoControlOSD;
class SourceData;

// The composition as the project files see it: one VideoControlOSD per layer and,
// at the same index, the layer's SourceData (null for a picture layer).
// The lists hold pointers; the model does not own the records.
class DATAMODEL_EXPORT DataMode {
public:
    // The one instance, the same on every call.
    static DataMode *getInstance();

    void setOSDInfos(const QList<VideoControlOSD *> &infos);
    void setSourcedatList(const QList<SourceData *> &sources);
    QList<VideoControlOSD *> getOSDInfos() const;
    QList<SourceData *> getSourcedatList() const;

    // Both lists become empty.
    void clearDataModel();

private:
    DataMode() = default;
    Q_DISABLE_COPY(DataMode)

    QList<VideoControlOSD *> m_osdInfos;
    QList<SourceData *> m_sources;
};
