#pragma once

#include "layercodec.h"

#include <QString>

#include <limits>
#include <vector>

// Reads and checks a whole project file. Nothing is handed out unless every part is sound:
// magic, version, lengths, checksums, every table entry and every layer's pixel data.
class ProjectReader {
public:
    // No limit beyond those of the format.
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

    // On success the file's layers, in file order, with their new records and sources.
    // A file of more than maxLayers layers, or whose packed pixels add up to more than
    // maxPixelBytes, is refused before any pixel data is decompressed.
    bool read(const QString &fileName, std::vector<LayerCodec::Entry> *layers,
              qint64 maxLayers = kNoLimit, qint64 maxPixelBytes = kNoLimit);
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);

    QString m_error;
};
