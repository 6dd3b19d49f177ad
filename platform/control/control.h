#pragma once

#include "control_export.h"

#include <QString>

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
    // maxPixelBytes. Checked once the layer table is read, before any pixel data is
    // decompressed.
    struct LoadLimits {
        qint64 maxLayers = 0;
        qint64 maxPixelBytes = 0;
    };
    // As loadOSDfile, refusing a file beyond the limits.
    bool loadOSDfile(const QString &fileName, const LoadLimits &limits);

    // Why the last save or load failed, in a sentence; empty after a success.
    QString errorString() const;

private:
    Control() = default;
    Q_DISABLE_COPY(Control)

    bool fail(const QString &fileName, const QString &reason);

    QString m_error;
};
