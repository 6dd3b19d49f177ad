#pragma once

#include "layercodec.h"

#include <QString>

#include <vector>

// Reads and checks a whole project file. Nothing is handed out unless every part is sound:
// magic, version, lengths, checksums, every table entry and every layer's pixel data.
class ProjectReader {
public:
    // On success the file's layers, in file order, with their new records and sources.
    bool read(const QString &fileName, std::vector<LayerCodec::Entry> *layers);
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);

    QString m_error;
};
