#pragma once

#include "control.h"
#include "layercodec.h"

#include <QString>

#include <vector>

// Reads and checks a whole project file. Nothing is handed out unless every part is sound:
// magic, version, lengths, checksums, every table entry and every layer's pixel data.
class ProjectReader {
public:
    // On success the file's layers, in file order, with their new records and sources.
    // A file beyond the limits is refused before any pixel data is decompressed; when leftOut
    // is given, only the layers beyond them are left out (see Control::loadLayersThatFit)
    // and leftOut says which and why, or is empty when none was.
    bool read(const QString &fileName, std::vector<LayerCodec::Entry> *layers,
              const Control::LoadLimits &limits = {}, QString *leftOut = nullptr);
    // The layer count of the last file whose table was read.
    quint32 layersInFile() const { return m_layersInFile; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);

    QString m_error;
    quint32 m_layersInFile = 0;
};
