// The four commands of layerctl.
#include "layerctl.h"

#include "layerbuilder.h"
#include "layermanifest.h"
#include "projectlayers.h"
#include "stderrmute.h"

#include "canvas/compositionrenderer.h"
#include "exchange/layerlimits.h"
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"
#include "shell/picturereader.h"

#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// What the reader checked in a file it accepted, in its order.
const char *const kReaderChecks[] = {
    "magic",
    "format version",
    "header checksum",
    "kind of file and flags",
    "file length against the header",
    "layer table checksum",
    "each entry's kind, flags, sizes, lengths, colours and fonts",
    "pixel data lengths",
    "the import's limits (256 layers, 1 GiB of packed pixels)",
    "each layer's pixel checksum and frame",
};

// The record's packed pixels as they would be saved: a record read from a file holds them,
// one made here is packed from its image.
QImage layerImage(const VideoControlOSD &record)
{
    // The packed bytes are interpreted by the sizes in the record. The result can be null, and
    // both callers test for that before they use the image.
    return unpackPixelsRgb32(LayerRecords::packedBytes(&record), record.size().width(),
                             record.size().height(), record.completionImageWidth());
}

// Both extract and render go through this function, so a single layer's PNG and the composition
// start from the same crop and key fields. A field the renderer gains has to be copied here to
// reach either command.
CompositionRenderer::Layer rendererLayer(const VideoControlOSD &record, const QImage &image)
{
    CompositionRenderer::Layer layer;
    layer.image = image;
    layer.location = record.location();
    layer.cutEnabled = record.IsCanEnableCut();
    layer.cutRect = record.CutImageSize();
    layer.keyed = record.IsSelectColor();
    layer.fill = record.selectColor();
    return layer;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString quoted(QString text)
{
    // Backslashes have to be doubled first, since the next two steps add backslashes of their own.
    // The text a"b becomes a\"b this way; in the reverse order the added backslash would be
    // doubled too, and the quote would no longer be escaped.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool writeFile(const QString &fileName, const QByteArray &bytes, Failure &failure)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and puts it in place of the target at commit(), so a
    // failure before that leaves an existing file as it was. A short write counts as a failure and
    // skips the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()) };
        return false;
    }
    return true;
}

bool writePng(const QString &fileName, const QImage &image, Failure &failure)
{
    QSaveFile file(fileName);
    // The format is named instead of being taken from the file name, so the output is a PNG
    // whatever its extension. As in writeFile(), the target is replaced only after the whole image
    // has been encoded.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()) };
        return false;
    }
    return true;
}

} // namespace

// Loads the whole project before it prints anything, so a refused file gives an error line and no
// partial report. After that it prints either one JSON document or lines of text, never both.
int LayerCtl::runInfo(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the format version of FILE, each layer's size, location, crop "
                       "switch and rectangle, key colour, fill colour and keyed flag, a text "
                       "layer's text, font, colour and alignment, and the checks the reader "
                       "made."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a project file"));
    parser.addOption({ QStringLiteral("json"), QStringLiteral("Print the same as JSON.") });
    int code = 0;
    if (!parse(parser, QStringLiteral("info"), arguments, 1, code))
        return code;
    const QString fileName = parser.positionalArguments().at(0);
    ProjectLayers project;
    Failure failure;
    if (!project.load(fileName, failure))
        return fail(failure);

    if (parser.isSet(QStringLiteral("json"))) {
        QJsonObject root;
        root.insert(QStringLiteral("file"), fileName);
        root.insert(QStringLiteral("formatVersion"), project.formatVersion());
        root.insert(QStringLiteral("kind"), project.kind());
        QJsonArray checks;
        // A file that the reader refused has returned above, so the checks are listed as passed
        // without asking the project about each one.
        for (const char *check : kReaderChecks)
            checks.append(QJsonObject { { QStringLiteral("check"), QLatin1String(check) },
                                        { QStringLiteral("passed"), true } });
        root.insert(QStringLiteral("checks"), checks);
        QJsonArray layers;
        // The objects are the ones extract starts from for its manifest, without the "shown" and
        // "picture" names that extract adds. A null source is what marks a layer as a picture.
        for (const ProjectLayers::Layer &layer : project.layers())
            layers.append(LayerManifest::layerObject(*layer.record, layer.source.get()));
        root.insert(QStringLiteral("layers"), layers);
        m_out << QJsonDocument(root).toJson(QJsonDocument::Indented);
        m_out.flush();
        return int(ExitCode::Ok);
    }

    say(QStringLiteral("%1: format version %2, %3 project, %4 layers")
            .arg(fileName)
            .arg(project.formatVersion())
            .arg(project.kind())
            .arg(int(project.layers().size())));
    QStringList checks;
    for (const char *check : kReaderChecks)
        checks << QLatin1String(check);
    say(QStringLiteral("checks passed: ") + checks.join(QStringLiteral(", ")));
    // Layers are counted from 0, and the number printed here is the N in the layerN.png that
    // extract writes.
    for (int i = 0; i < int(project.layers().size()); ++i) {
        const VideoControlOSD &r = *project.layers()[size_t(i)].record;
        // Null for a picture layer. The pointer is borrowed from the project, which has to stay
        // alive while it is used.
        const SourceData *source = project.layers()[size_t(i)].source.get();
        say(QStringLiteral("layer %1: %2, %3 x %4 pixels at (%5, %6)")
                .arg(i)
                .arg(source ? QStringLiteral("text") : QStringLiteral("picture"))
                .arg(r.size().width())
                .arg(r.size().height())
                .arg(r.location().x())
                .arg(r.location().y()));
        // The rectangle is reported independently of the switch, so a layer can show "off"
        // together with a stored rectangle. isNull() holds only when width and height are both 0.
        const QRect cut = r.CutImageSize();
        say(QStringLiteral("  crop switch %1, crop rectangle %2")
                .arg(r.IsCanEnableCut() ? QStringLiteral("on") : QStringLiteral("off"))
                .arg(cut.isNull() ? QStringLiteral("none")
                                  : QStringLiteral("(%1, %2) %3 x %4")
                                        .arg(cut.x())
                                        .arg(cut.y())
                                        .arg(cut.width())
                                        .arg(cut.height())));
        // The fill colour may be missing, which an invalid QColor stands for, and then "none" is
        // printed. The key colour is three plain numbers and has no such state.
        say(QStringLiteral("  key colour (%1, %2, %3), fill colour %4, keyed %5")
                .arg(r.red())
                .arg(r.green())
                .arg(r.blue())
                .arg(r.selectColor().isValid() ? LayerManifest::colourName(r.selectColor())
                                               : QStringLiteral("none"))
                .arg(yesNo(r.IsSelectColor())));
        if (source) {
            const QFont font = source->getTextFont();
            say(QStringLiteral("  text %1").arg(quoted(source->getContent())));
            say(QStringLiteral("  font %1, %2 pt, weight %3, italic %4, underline %5; colour %6, "
                               "alignment %7")
                    .arg(font.family())
                    .arg(font.pointSize())
                    .arg(font.weight())
                    .arg(yesNo(font.italic()))
                    .arg(yesNo(font.underline()))
                    .arg(LayerManifest::colourName(source->getTextColor()))
                    .arg(LayerManifest::alignmentName(Qt::Alignment(source->getTextAlignment()))));
        }
    }
    return int(ExitCode::Ok);
}

// Writes the pictures layer by layer and the manifest last, so a run that stops at a picture
// writes no manifest for an incomplete set. Pictures written before the failure stay in DIR.
int LayerCtl::runExtract(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes each layer of FILE into DIR as layerN.png as the device shows it "
                       "(cropped where the crop switch is on), layerN-full.png with the "
                       "layer's whole pixels where they differ, and manifest.json with the "
                       "fields of \"info\", which \"build\" reads back into an equal project."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a project file"));
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("the folder to write into; it is created"));
    parser.addOption({ QStringLiteral("keyed-transparent"),
                       QStringLiteral("Make the fill colour of a keyed layer transparent in "
                                      "layerN.png.") });
    int code = 0;
    if (!parse(parser, QStringLiteral("extract"), arguments, 2, code))
        return code;
    const QString fileName = parser.positionalArguments().at(0);
    const QString dirName = parser.positionalArguments().at(1);
    const bool transparent = parser.isSet(QStringLiteral("keyed-transparent"));
    ProjectLayers project;
    Failure failure;
    // Loading comes before the folder is made, so a refused FILE leaves no new folder behind.
    if (!project.load(fileName, failure))
        return fail(failure);
    QDir dir(dirName);
    // The path "." makes the folder itself together with any missing parents, and it succeeds when
    // the folder exists already.
    if (!dir.mkpath(QStringLiteral(".")))
        return fail(ExitCode::OutputFailed, QStringLiteral("cannot create %1").arg(dirName));

    QJsonArray layers;
    for (int i = 0; i < int(project.layers().size()); ++i) {
        const VideoControlOSD &record = *project.layers()[size_t(i)].record;
        const SourceData *source = project.layers()[size_t(i)].source.get();
        const QImage image = layerImage(record);
        if (image.isNull()) {
            // A layer left out here is missing from the manifest too, but the numbering goes on:
            // if layer 1 of three is skipped, layer0.png and layer2.png are written and the
            // manifest lists two layers. The exit code is still success.
            say(QStringLiteral("layer %1 has no pixels matching its size; left out").arg(i));
            continue;
        }
        CompositionRenderer::Layer shown = rendererLayer(record, image);
        // Without --keyed-transparent the flag is cleared in this copy, so the fill colour stays
        // visible in the PNG. The option has no effect on a layer that is not keyed, and the
        // record itself is not changed.
        shown.keyed = shown.keyed && transparent;
        const QImage device = CompositionRenderer::deviceImage(shown);
        const QString shownName = QStringLiteral("layer%1.png").arg(i);
        if (!writePng(dir.filePath(shownName), device, failure))
            return fail(failure);
        QJsonObject object = LayerManifest::layerObject(record, source);
        // Only informs the person reading the manifest: readLayer() does not look at "shown" and
        // takes its pixels from "picture".
        object.insert(QStringLiteral("shown"), shownName);
        QString pixelsName = shownName;
        // The shown picture can stand for the whole layer only if nothing was cropped away or made
        // transparent. A layer of 100 x 80 cropped to 50 x 80 differs in size, so its 100 x 80
        // pixels go to layerN-full.png; otherwise one file serves both purposes.
        if (device.size() != image.size() || device.hasAlphaChannel()) {
            pixelsName = QStringLiteral("layer%1-full.png").arg(i);
            if (!writePng(dir.filePath(pixelsName), image, failure))
                return fail(failure);
        }
        // A text layer is rendered again from its fields; its pixels are named only when that
        // would not give them back (a keyed text, or fonts that render otherwise here).
        const bool rendersAgain = source
            && LayerBuilder::renderText(LayerManifest::textLayerOf(record, *source))
                    .convertToFormat(QImage::Format_RGB32)
                == image;
        // For a picture layer rendersAgain is false because there is no source, so "picture" is
        // written for each of them, as readLayer() requires. For a text layer the comparison needs
        // equal size and equal pixels, and a null rendering counts as different.
        if (!rendersAgain)
            object.insert(QStringLiteral("picture"), pixelsName);
        layers.append(object);
        say(QStringLiteral("layer %1: %2").arg(i).arg(dir.filePath(shownName)));
    }
    QJsonObject root;
    // The version and the kind are for information; LayerManifest::read() uses only "layers", and
    // build takes the kind of file from the extension of OUT.
    root.insert(QStringLiteral("formatVersion"), project.formatVersion());
    root.insert(QStringLiteral("kind"), project.kind());
    root.insert(QStringLiteral("layers"), layers);
    const QString manifest = dir.filePath(QStringLiteral("manifest.json"));
    if (!writeFile(manifest, QJsonDocument(root).toJson(QJsonDocument::Indented), failure))
        return fail(failure);
    say(QStringLiteral("manifest: %1").arg(manifest));
    return int(ExitCode::Ok);
}

// Goes from cheap checks to costly ones: the extension, the whole manifest, then the pictures and
// texts of each layer. save() is called once all layers are built, so an error in the last layer
// still leaves OUT unwritten.
int LayerCtl::runBuild(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the project OUT (.pic or .logo) from MANIFEST, as the window exports the same "
        "steps: picture layers from PNG, BMP or JPEG files with position, crop and key, text "
        "layers rendered as the text editor renders them. See the manual page for the fields."));
    parser.addPositionalArgument(QStringLiteral("OUT"),
                                 QStringLiteral("the project file to write, OUT.pic or OUT.logo"));
    parser.addPositionalArgument(QStringLiteral("MANIFEST"), QStringLiteral("the JSON manifest"));
    int code = 0;
    if (!parse(parser, QStringLiteral("build"), arguments, 2, code))
        return code;
    const QString out = parser.positionalArguments().at(0);
    const QString manifestName = parser.positionalArguments().at(1);
    // suffix() takes what follows the last dot, so "a.b.PIC" gives "pic" and is accepted. A name
    // without a dot gives an empty suffix and is refused.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix != QLatin1String("pic") && suffix != QLatin1String("logo"))
        return fail(
            ExitCode::Usage,
            QStringLiteral("build: OUT needs the extension .pic or .logo, not \"%1\"").arg(out));
    LayerManifest manifest;
    Failure failure;
    if (!manifest.read(manifestName, failure))
        return fail(failure);
    ProjectLayers project;
    // One builder serves all layers because it keeps a running count of their packed pixel bytes;
    // a new one for each layer would start that count at zero again.
    LayerBuilder builder;
    for (const ManifestLayer &layer : manifest.layers()) {
        if (!builder.build(layer, project, failure))
            return fail(failure);
    }
    if (!project.save(out, failure))
        return fail(failure);
    say(QStringLiteral("%1: %2 layers").arg(out).arg(int(project.layers().size())));
    return int(ExitCode::Ok);
}

// Checks the options and reads the background before it loads FILE, so a wrong --frame is reported
// first even when FILE is unreadable too.
int LayerCtl::runRender(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws every layer of FILE at its location in tab order (the first at the bottom), "
        "cropped where the crop switch is on and with the fill colour of keyed layers "
        "transparent, over the background in a frame, and writes it as OUT.png."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a project file"));
    parser.addPositionalArgument(QStringLiteral("OUT.png"), QStringLiteral("the picture to write"));
    parser.addOption({ QStringLiteral("frame"),
                       QStringLiteral("The frame's size in pixels (default 1920x1080)."),
                       QStringLiteral("WxH"), QStringLiteral("1920x1080") });
    parser.addOption({ QStringLiteral("background"),
                       QStringLiteral("A colour (#rrggbb or a name; default black) or a picture "
                                      "scaled to the frame."),
                       QStringLiteral("COLOUR|PICTURE") });
    int code = 0;
    if (!parse(parser, QStringLiteral("render"), arguments, 2, code))
        return code;
    const QString fileName = parser.positionalArguments().at(0);
    const QString out = parser.positionalArguments().at(1);

    CompositionRenderer renderer;
    // At most five digits keep toInt() from overflowing. "1280x720" captures 1280 and 720; without
    // a match both captures are empty and convert to 0, so the conversions below can run before
    // hasMatch() is tested.
    const QRegularExpression frameForm(QStringLiteral("^(\\d{1,5})[x×X](\\d{1,5})$"));
    const QRegularExpressionMatch frame = frameForm.match(parser.value(QStringLiteral("frame")));
    const int width = frame.captured(1).toInt();
    const int height = frame.captured(2).toInt();
    // Both sides are bounded before the size reaches the renderer. Five digits alone would still
    // admit 0 and 99999.
    if (!frame.hasMatch() || width < 1 || height < 1 || width > LayerLimits::kMaxSide
        || height > LayerLimits::kMaxSide)
        return fail(ExitCode::Usage,
                    QStringLiteral("--frame needs WIDTHxHEIGHT, each 1 to %1 pixels")
                        .arg(LayerLimits::kMaxSide));
    renderer.setFrameSize(QSize(width, height));
    if (parser.isSet(QStringLiteral("background"))) {
        const QString value = parser.value(QStringLiteral("background"));
        // An existing path wins over a colour name: with a file called "red" in the working
        // folder, "red" means that picture, and without it the colour.
        if (!QFileInfo::exists(value) && QColor::isValidColor(value)) {
            renderer.setBackground(QColor(value));
        } else if (!QFileInfo(value).isFile()) {
            // A folder ends here as well, even one named "red": since it exists it is not taken
            // for a colour, and it is no regular file either.
            return fail(ExitCode::MissingInput,
                        QStringLiteral("--background: no colour and no picture \"%1\"").arg(value));
        } else {
            PictureReader reader;
            QImage picture;
            {
                // The inner braces limit the mute to the read, so it has ended before fail()
                // writes its own line to the error stream.
                const StderrMute mute;
                picture = reader.read(value);
            }
            if (picture.isNull())
                return fail(
                    ExitCode::BadPicture,
                    QStringLiteral("picture %1 refused: %2").arg(value, reader.errorString()));
            renderer.setBackground(picture);
        }
    }

    ProjectLayers project;
    Failure failure;
    if (!project.load(fileName, failure))
        return fail(failure);
    QList<CompositionRenderer::Layer> layers;
    for (const ProjectLayers::Layer &layer : project.layers()) {
        const QImage image = layerImage(*layer.record);
        // Layers without usable pixels are passed over silently here, where extract prints a line
        // for them. The remaining ones keep their order, which decides what covers what.
        if (!image.isNull())
            layers << rendererLayer(*layer.record, image);
    }
    const QImage composition = renderer.render(layers);
    if (composition.isNull())
        return fail(ExitCode::OutputFailed,
                    QStringLiteral("no memory for a frame of %1 x %2").arg(width).arg(height));
    if (!writePng(out, composition, failure))
        return fail(failure);
    // Counts the layers handed to the renderer, which can be fewer than the project holds when
    // some had no pixels.
    say(QStringLiteral("%1: %2 layers in %3 x %4")
            .arg(out)
            .arg(layers.size())
            .arg(width)
            .arg(height));
    return int(ExitCode::Ok);
}
