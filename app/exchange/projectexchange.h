#pragma once

#include "exchange/projectimport.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

class QByteArray;
class QImage;
class QSize;
class SourceData;
class VideoControlOSD;

// Export and import of a composition through the data model and the project file library,
// without widgets: the export gathers the layers' records, the import reads files and decides
// whether their layers replace the composition or the composition stays. The window shows
// the results (its boxes and questions) and builds the layers.
class ProjectExchange {
public:
    // One layer of the composition as the export finds it on its canvas.
    struct Layer {
        VideoControlOSD *record = nullptr; // a layer without a record is left out
        SourceData *source = nullptr; // null for a picture
        QPointF position; // in its scene
        bool isPicture = true;
        bool cutEnabled = false; // the crop switch as the user sees it
    };

    struct ExportResult {
        QList<VideoControlOSD *> records;
        QList<SourceData *> sources;
        qint64 pixelBytes = 0; // the packed pixels the save will write
    };

    struct SaveResult {
        bool saved = false;
        QString error; // the library's reason when not saved
    };

    struct ImportResult {
        enum class Decision {
            Rebuild, // layers were read: they may replace the composition
            Keep, // nothing usable was read: the composition stays as it is
        };
        Decision decision = Decision::Keep;
        // With Rebuild, the layers read (parallel lists), the caller's to install or discard.
        QList<VideoControlOSD *> records;
        QList<SourceData *> sources;
        // The files that gave less than all their layers, and the box text naming them
        // (empty when every file gave all its layers).
        QList<ProjectImport::Shortfall> shortfalls;
        QString report;
    };

    // Whether a rebuild can give every record a tab.
    enum class Rebuildable { Yes, EmptyOrMismatched, TooManyLayers };

    // Gives each record its layer's location (each coordinate truncated toward zero) and, for
    // a picture, its crop switch; the records and sources go to the data model in order.
    static ExportResult collect(const QList<Layer> &layers);
    // Writes the data model's lists to fileName.
    static SaveResult save(const QString &fileName);

    // Reads files one after the other into an empty data model within one budget. The data
    // model's own lists (the composition's) wait aside and are back in it afterwards, whatever
    // the decision. beforeFile and afterFile, when given, run around each file's load.
    static ImportResult import(const QStringList &files, const ProjectImport::Budget &limits,
                               const std::function<void(const QString &)> &beforeFile = nullptr,
                               const std::function<void()> &afterFile = nullptr);
    // Frees the layers an import read when they are not used; result keeps none after.
    static void discard(ImportResult &result);

    static Rebuildable rebuildable(const QList<VideoControlOSD *> &records,
                                   const QList<SourceData *> &sources);
    // The picture a record carries (32-bit RGB), or a null image when its packed pixels do not
    // hold exactly its rows of completion-width pixels.
    static QImage layerImage(const VideoControlOSD *record);
    // The same from a record's packed pixels, size and completion width.
    static QImage layerImage(const QByteArray &bytes, const QSize &size, int completionWidth);
    // After a rebuild: the data model lists the records whose layer was built (built[i]), and
    // the others are freed, each once and never one that a built layer carries.
    static void keepBuiltLayers(const QList<VideoControlOSD *> &records,
                                const QList<SourceData *> &sources, const QList<bool> &built);
};
