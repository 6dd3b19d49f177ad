/*
 * Turns one manifest layer into a record with its pixels and appends it to a project. build() gets
 * the pixels from renderText() or readPicture(), makes the record, then applies keying, key colour
 * and location in that order. A failed step fills in the exit code and reason and returns false
 * before the layer is appended. The packed size is summed over the calls on one builder, so the
 * limit holds for its layers together.
 */
#include "layerbuilder.h"

#include "layermanifest.h"
#include "stderrmute.h"

#include "colourkey/colourkeyer.h"
#include "colourkey/pickrange.h"
#include "exchange/layerlimits.h"
#include "exchange/layerrecords.h"
#include "shell/picturereader.h"
#include "texteditor/textrender.h"

#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QFileInfo>
#include <QFont>
#include <QPixmap>

// Used both to render the text and to fill the stored source, so the two agree on the font.
QFont LayerBuilder::editorFont(const ManifestLayer &layer)
{
    // The editor's font: the family and point size, then weight, italic and underline.
    QFont font(layer.family, layer.pointSize);
    font.setWeight(layer.weight);
    font.setItalic(layer.italic);
    font.setUnderline(layer.underline);
    return font;
}

// Only red, green and blue are compared, so black of any alpha becomes the opaque (2, 2, 2), while
// (0, 0, 1) is returned unchanged.
QColor LayerBuilder::editorColour(const QColor &colour)
{
    // The editor renders and sends black as (2, 2, 2), so that it is never the inverse of white.
    if (colour.red() == 0 && colour.green() == 0 && colour.blue() == 0)
        return QColor(2, 2, 2, 255);
    return colour;
}

// The image can be null when the text has no width; build() tests for that.
QImage LayerBuilder::renderText(const ManifestLayer &layer)
{
    return TextRender::renderTextImage(layer.content, editorFont(layer), editorColour(layer.colour),
                                       layer.maxSize, layer.alignment)
        .image;
}

bool LayerBuilder::readPicture(const QString &fileName, QImage &image, Failure &failure)
{
    // Tested before decoding so that a missing file or a folder is reported as MissingInput, and
    // BadPicture is left for files that can be opened but not used.
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable()) {
        failure
            = { ExitCode::MissingInput, QStringLiteral("cannot read picture %1").arg(fileName) };
        return false;
    }
    PictureReader reader;
    QImage decoded;
    {
        // The braces end this object's life right after the decoding. The reader is declared
        // outside them because its error text is still needed below.
        const StderrMute mute;
        decoded = reader.read(fileName);
    }
    // The picture command's steps: the decoded picture through a pixmap, opaque as saved.
    const QPixmap pixmap = decoded.isNull() ? QPixmap() : QPixmap::fromImage(decoded);
    // Covers two cases: nothing was decoded, or the decoded image could not become a pixmap. The
    // reason text tells them apart.
    if (pixmap.isNull()) {
        failure = { ExitCode::BadPicture,
                    QStringLiteral("picture %1 refused: %2")
                        .arg(fileName,
                             decoded.isNull() ? reader.errorString()
                                              : QStringLiteral("out of memory")) };
        return false;
    }
    // image is assigned only on success, so a failed call leaves the caller's image as it was.
    image = LayerRecords::savedImage(pixmap.toImage());
    return true;
}

bool LayerBuilder::build(const ManifestLayer &layer, ProjectLayers &project, Failure &failure)
{
    // Built up locally and moved into the project at the very end, so an early return leaves the
    // project's layers unchanged.
    ProjectLayers::Layer built;
    QImage image;
    if (layer.text) {
        QImage sent;
        if (!layer.picture.isEmpty()) {
            // Pixels kept as stored (a keyed text, or fonts that render otherwise here).
            if (!readPicture(layer.picture, sent, failure))
                return false;
        } else {
            sent = renderText(layer);
            if (sent.isNull()) {
                // The text is cut to 40 characters first and its line breaks written out as "\n"
                // afterwards, which keeps the reason on one line. A cut text with two line breaks
                // is thus quoted with 42 characters.
                failure = { ExitCode::BadManifest,
                            QStringLiteral("the text \"%1\" renders to no pixels (no line has "
                                           "any width)")
                                .arg(layer.content.left(40).replace(QLatin1Char('\n'),
                                                                    QLatin1String("\\n"))) };
                return false;
            }
        }
        const QColor colour = editorColour(layer.colour);
        const QPixmap pixmap = QPixmap::fromImage(sent);
        image = pixmap.toImage();
        built.record.reset(LayerRecords::newTextRecord(image, sent.size(), colour, false));
        // Only text layers get a source. It is filled from the manifest even when the pixels came
        // from a picture file.
        built.source.reset(new SourceData);
        built.source->setTextColor(colour);
        built.source->setTextFont(editorFont(layer));
        built.source->setContent(layer.content);
        built.source->setTextAlignment(int(layer.alignment));
    } else {
        if (!readPicture(layer.picture, image, failure))
            return false;
        built.record.reset(LayerRecords::newPictureRecord(image, false));
        // reset() deletes the record made just above and takes over the crop record in its place.
        if (!layer.crop.isNull()) {
            // An accepted crop: a new record of the whole picture with the rectangle.
            built.record.reset(LayerRecords::newCropRecord(image, layer.crop, true));
        }
        // The export stores the crop switch as it is at that time.
        built.record->setIsCanEnableCut(layer.cropSwitch);
        // Both switches are set after the crop step, because replacing the record there would lose
        // them.
        built.record->setIsEnableCutImage(layer.cropSwitch);
    }

    const ManifestKey &key = layer.key;
    // Runs for text and picture layers alike, and on a copy of the image.
    if (key.mode != ManifestKey::Mode::None) {
        // The whole image is keyed, crop or not; the crop is cut from it.
        QImage keyed = image;
        // Ranges brings its bounds from the manifest, while Pick derives them from the picked
        // colour and the tolerance; both then use the same keying call.
        if (key.mode == ManifestKey::Mode::Ranges) {
            keyImageInRanges(keyed, key.low, key.high, key.fill);
        } else if (key.mode == ManifestKey::Mode::Pick) {
            const PickRange range = PickRange::around(key.picked, key.tolerance);
            keyImageInRanges(keyed, range.low, range.high, key.fill);
        }
        LayerRecords::applyKeyedImage(built.record.get(), keyed, key.fill, key.enabled);
    }
    // Comes after the keying step, so a key colour given in the manifest has the last word. The
    // three entries are red, green and blue in that order.
    if (layer.hasKeyColour) {
        built.record->setRed(layer.keyColour[0]);
        built.record->setGreen(layer.keyColour[1]);
        built.record->setBlue(layer.keyColour[2]);
    }
    built.record->setLocation(layer.location);

    // Measured once the record is finished, and added to the total of the earlier calls. A total
    // equal to the limit still passes.
    m_pixelBytes += LayerRecords::packedLength(built.record.get());
    if (m_pixelBytes > LayerLimits::kMaxImportPixelBytes) {
        failure = { ExitCode::OverLimits,
                    QStringLiteral("the layers hold more than %1 bytes of packed pixels, more "
                                   "than one import reads")
                        .arg(LayerLimits::kMaxImportPixelBytes) };
        return false;
    }
    // Layers keep the order of the build() calls. built is moved from here, so its record must not
    // be used afterwards.
    project.layers().push_back(std::move(built));
    return true;
}
