#include "shell/picturesource.h"

PictureSource::PictureSource(QIODevice *device, QObject *parent)
    : QIODevice(parent)
    , m_device(device)
{
}

bool PictureSource::isSequential() const
{
    return false;
}

qint64 PictureSource::size() const
{
    return m_device ? m_device->size() : 0;
}

void PictureSource::resetNotes()
{
    m_shortRead = false;
    m_readAtEnd = false;
}

qint64 PictureSource::readData(char *data, qint64 maxSize)
{
    if (!m_device || maxSize <= 0)
        return m_device ? 0 : -1;
    // The wrapped device follows this one's position (kept by QIODevice, as QBuffer uses it).
    if (m_device->pos() != pos() && !m_device->seek(pos()))
        return -1;
    const qint64 read = m_device->read(data, maxSize);
    if (read < maxSize) {
        m_shortRead = true;
        if (read <= 0)
            m_readAtEnd = true;
    }
    return read;
}

qint64 PictureSource::writeData(const char *, qint64)
{
    return -1;
}
