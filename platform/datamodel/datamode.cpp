/*
 * Holds the process-wide lists of layer records and sources as bare pointers; replacing or
 * clearing a list deletes none of the objects.
 */
#include "datamode.h"

namespace {
DataMode *s_instance = nullptr;
}

DataMode *DataMode::getInstance()
{
    // Created on first use and kept for the life of the process.
    if (!s_instance)
        s_instance = new DataMode;
    return s_instance;
}

// Only this list changes; the sources are set separately, so callers keep both in step.
void DataMode::setOSDInfos(const QList<VideoControlOSD *> &infos)
{
    m_osdInfos = infos;
}

void DataMode::setSourcedatList(const QList<SourceData *> &sources)
{
    m_sources = sources;
}

QList<VideoControlOSD *> DataMode::getOSDInfos() const
{
    return m_osdInfos;
}

QList<SourceData *> DataMode::getSourcedatList() const
{
    return m_sources;
}

void DataMode::clearDataModel()
{
    m_osdInfos.clear();
    m_sources.clear();
}
