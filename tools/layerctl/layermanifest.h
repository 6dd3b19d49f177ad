#pragma once

#include "exitcode.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class SourceData;
class VideoControlOSD;

// A colour key as a manifest gives it: ranges, or a picked colour widened by a tolerance,
// keyed into the layer with a fill colour; or only the fill colour and the key switch of a
// layer whose pixels are keyed already (what extract writes).
struct ManifestKey {
    enum class Mode { None, Ranges, Pick, FieldsOnly };
    Mode mode = Mode::None;
    QColor low;
    QColor high;
    QColor picked;
    int tolerance = 0;
    QColor fill = QColor(0, 0, 0);
    bool enabled = false;
};

// One layer of a manifest, checked and with its file names made absolute.
struct ManifestLayer {
    bool text = false;
    QString picture; // the pixels: a picture layer's, or a text layer's as stored
    QPoint location;
    bool cropSwitch = false;
    QRect crop; // unset: no crop was accepted
    ManifestKey key;
    bool hasKeyColour = false;
    int keyColour[3] = { 0, 0, 0 };
    // A text layer: what the editor renders it from.
    QString content;
    QString family;
    int pointSize = 24;
    int weight = 50;
    bool italic = false;
    bool underline = false;
    QColor colour = QColor(0, 0, 0);
    Qt::Alignment alignment = Qt::AlignLeft;
    QSize maxSize = QSize(1900, 1030);
};

// The JSON manifest of a project: {"layers": [...]}, one object per layer in tab order. It is
// read by "build" and written by "extract"; "info --json" prints the same fields.
class LayerManifest {
public:
    // The largest manifest read, checked before it is read.
    static constexpr qint64 kMaxManifestBytes = qint64(16) << 20;
    // The longest text of a text layer, in UTF-16 units.
    static constexpr int kMaxTextLength = 1 << 20;

    // Reads and checks fileName; picture names are taken relative to its folder. False with
    // failure set, naming the field.
    bool read(const QString &fileName, Failure &failure);
    const QList<ManifestLayer> &layers() const { return m_layers; }

    // The fields of a record (and of its text source) as a manifest layer object, without
    // file names.
    static QJsonObject layerObject(const VideoControlOSD &record, const SourceData *source);
    // The fields of an object as ManifestLayer reads them from a text layer's source, for
    // rendering it again.
    static ManifestLayer textLayerOf(const VideoControlOSD &record, const SourceData &source);

    static QString colourName(const QColor &colour);
    static QString alignmentName(Qt::Alignment alignment);

private:
    bool readLayer(const QJsonObject &object, const QString &where, const QString &folder,
                   ManifestLayer &layer, Failure &failure);

    QList<ManifestLayer> m_layers;
};
