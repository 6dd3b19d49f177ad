#pragma once

#include "exchange/layerlimits.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// The loading of one import's project files into the data model: the files one after the
// other, each appending its layers, within one budget for the whole import of layers (every
// tab needs a number of its own), packed pixel bytes and decoded image bytes (4 a pixel, as
// the canvas shows them). A file beyond what is left of the budget gives its first layers
// that fit. Each file that gave less than all its layers is kept with its reason, so that
// the user learns what was left out and why.
class ProjectImport {
    Q_DECLARE_TR_FUNCTIONS(ProjectImport)

public:
    struct Budget {
        qint64 layers = LayerLimits::kLayerNumbers;
        qint64 pixelBytes = LayerLimits::kMaxImportPixelBytes;
        qint64 imageBytes = LayerLimits::kMaxImportImageBytes;
    };

    struct Shortfall {
        enum class Kind {
            Refused, // the file gave no layer: reason says why
            NoLayers, // a sound file without layers
            LeftOut, // the file gave its first layers: reason names the others and why
        };
        QString file;
        Kind kind = Kind::Refused;
        QString reason;
    };

    // The budget of an import of the program (LayerLimits).
    ProjectImport();
    explicit ProjectImport(const Budget &budget);

    // Appends the layers of file that fit in what is left of the budget to the data model.
    void load(const QString &file);

    // The files that gave less than all their layers, in the order they were loaded.
    const QList<Shortfall> &shortfalls() const { return m_shortfalls; }

    // The text of the box that tells the user of the shortfalls: the files that gave nothing
    // with their reasons, then those that gave some of their layers with what was left out,
    // and with hasLayers false that the composition stays as it is. Empty without shortfalls.
    QString report(bool hasLayers) const;

private:
    Budget m_left;
    QList<Shortfall> m_shortfalls;
};
