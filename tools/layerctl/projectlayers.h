#pragma once

#include "exitcode.h"

#include <QString>
#include <vector>

#include <memory>

class SourceData;
class VideoControlOSD;

// The layers of one project file, read and written by the project file library through the
// data model, as the window's export and import do. The records belong to this object.
class ProjectLayers {
public:
    struct Layer {
        std::unique_ptr<VideoControlOSD> record;
        std::unique_ptr<SourceData> source; // null for a picture layer
    };

    ProjectLayers();
    ~ProjectLayers();
    ProjectLayers(const ProjectLayers &) = delete;
    ProjectLayers &operator=(const ProjectLayers &) = delete;

    // Reads fileName with every check of the library and the limits of the window's import
    // (its layer numbers and pixel budget); false with failure set, and no layers.
    bool load(const QString &fileName, Failure &failure);
    // Writes the layers to fileName (".logo" makes a logo project); false with failure set.
    bool save(const QString &fileName, Failure &failure) const;

    // The format version and kind ("pic" or "logo") of the file last loaded.
    int formatVersion() const { return m_version; }
    QString kind() const { return m_kind; }

    std::vector<Layer> &layers() { return m_layers; }
    const std::vector<Layer> &layers() const { return m_layers; }

private:
    std::vector<Layer> m_layers;
    int m_version = 0;
    QString m_kind;
};
