#pragma once

#include "control_export.h"

#include <QString>

#include <limits>

// Writes the data model's layers (DataMode's two parallel lists) to a project file, ".pic" or
// ".logo", and reads such files back into it. The layout is in docs/project-file-format.md.
class CONTROL_EXPORT Control {
public:
    // The one instance, the same on every call.
    static Control *getInstance();

    // Writes every record of the data model and the source of each text layer to fileName,
    // replacing the file atomically: after a failure an existing file is left as it was.
    // Refuses lists of different lengths, a missing record, and a record whose size,
    // completion width, file length and packed bytes disagree.
    bool savaOSDfile(const QString &fileName);

    // Reads fileName and appends its layers, in file order, to the end of the data model's
    // lists: a record made with new for each layer and, at the same index, a SourceData made
    // with new for a text layer (object name "SourceData") or null for a picture layer.
    // The file is checked completely first; on any failure the data model is unchanged.
    // The new records and sources pass to the caller, who frees them once they are no longer
    // needed; this library never frees what the data model lists. PImageValue stays null.
    bool loadOSDfile(const QString &fileName);

    // What one load may bring: at most maxLayers layers whose packed pixels add up to at most
    // maxPixelBytes and whose images, decoded at 4 bytes a pixel (width x height x 4), add up
    // to at most maxImageBytes. Checked once the layer table is read, before any pixel data is
    // decompressed. A limit left at its default sets none.
    struct LoadLimits {
        qint64 maxLayers = std::numeric_limits<qint64>::max();
        qint64 maxPixelBytes = std::numeric_limits<qint64>::max();
        qint64 maxImageBytes = std::numeric_limits<qint64>::max();
    };
    // As loadOSDfile, refusing a file beyond the limits.
    bool loadOSDfile(const QString &fileName, const LoadLimits &limits);

    // What loadLayersThatFit took from a file.
    struct LoadOutcome {
        int layersInFile = 0;
        // The first layersLoaded layers of the file were appended, the others left out.
        int layersLoaded = 0;
        // Which layers were left out and the limit they would have passed; empty when every
        // layer was loaded.
        QString leftOut;
    };
    // As loadOSDfile with limits, but a file beyond them is not refused as a whole: its
    // layers are taken in file order as long as they keep within the limits, and the rest is
    // left out (their pixel data is neither read nor checked). Refused like any load when the
    // file is unsound, and when it holds layers of which not even the first fits.
    bool loadLayersThatFit(const QString &fileName, const LoadLimits &limits, LoadOutcome *outcome);

    // Why the last save or load failed, in a sentence; empty after a success.
    QString errorString() const;

private:
    Control() = default;
    Q_DISABLE_COPY(Control)

    bool fail(const QString &fileName, const QString &reason);

    QString m_error;
};
