#pragma once

#include "colourkey/colourkeyer.h"
#include "colourkey/keysettings.h"

#include <QColor>
#include <QImage>
#include <QRect>

// Keys a layer with the colour key's settings, without a widget: every keying starts again
// from the layer's unkeyed image, so ranges never accumulate. The result carries the keyed
// image, what the keying replaced (in the whole image and inside the layer's crop) and the
// values it writes into the layer's record.
class LayerKeyer {
public:
    struct Result {
        QImage keyed;
        // Pixels replaced and pixels keyed, of the whole image; replaced is -1 for an image
        // restored unkeyed (a reset: nothing was keyed).
        qint64 replaced = -1;
        qint64 total = 0;
        // The same inside the crop rectangle; cropReplaced is -1 without a crop.
        qint64 cropReplaced = -1;
        qint64 cropTotal = 0;
        // The record's key fields after this keying: the fill colour and the key flag.
        QColor recordFill;
        bool recordKeyEnabled = false;
        // Every line of keyed was handed to the row given to key(), top to bottom.
        bool rowsGiven = false;
    };

    explicit LayerKeyer(const KeySettings &settings);

    // The unkeyed image keyed with the settings. crop is the layer's crop rectangle (a null
    // rectangle for none), bounded by the image. reuse, when it is the only holder of pixels
    // of the same size, format and line length as unkeyed, takes the keyed pixels instead of
    // a new buffer (a slider step then writes into memory already mapped); otherwise the
    // keyed image is a copy of unkeyed made by the keying's first write.
    // The 32-bit formats are keyed in one pass that reads unkeyed and writes the keyed image
    // (into reuse or a new buffer); row, when set, then gets each keyed line as it is
    // written (rowsGiven in the result). Other formats are copied and keyed in place, and
    // row is not called.
    Result key(const QImage &unkeyed, const QRect &crop = QRect(), QImage reuse = QImage(),
               const KeyedRow &row = KeyedRow()) const;

    // What a key reset leaves: the unkeyed image itself, no counts, the record's key fields.
    Result restore(const QImage &unkeyed) const;

    // Keys image in place; returns the number of pixels replaced.
    qint64 keyInPlace(QImage &image) const;

private:
    KeySettings m_settings;
};
