#pragma once

#include "exitcode.h"
#include "projectlayers.h"

#include <QImage>

struct ManifestLayer;

// Makes the record (and a text layer's source) of one manifest layer by the steps the window
// takes for it: a picture loaded as the picture command loads it, a text rendered as the
// editor sends it, the crop accepted in the crop dialog, the key of the colour-key panel, and
// the position that the export stores.
class LayerBuilder {
public:
    // Adds the layer to project; false with failure set.
    bool build(const ManifestLayer &layer, ProjectLayers &project, Failure &failure);

    // The image a text layer's record gets from the editor's rendering (null when the text
    // has no width); the font and colour as the editor sends them.
    static QImage renderText(const ManifestLayer &layer);

    // The packed pixel bytes of the layers built so far.
    qint64 pixelBytes() const { return m_pixelBytes; }

private:
    static QFont editorFont(const ManifestLayer &layer);
    static QColor editorColour(const QColor &colour);
    bool readPicture(const QString &fileName, QImage &image, Failure &failure);

    qint64 m_pixelBytes = 0;
};
