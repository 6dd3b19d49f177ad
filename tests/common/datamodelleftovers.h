#pragma once

#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QSet>

// Empties the data model and frees the records a test put into it that no layer took (the
// window frees its own layers); a record listed twice is freed once.
inline void freeDataModelLeftovers()
{
    DataMode *model = DataMode::getInstance();
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    model->clearDataModel();
    qDeleteAll(QSet<VideoControlOSD *>(records.cbegin(), records.cend()));
    qDeleteAll(QSet<SourceData *>(sources.cbegin(), sources.cend()));
}
