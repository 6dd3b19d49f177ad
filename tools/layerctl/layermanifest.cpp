/*
 * Translates between the JSON manifest and layer fields, in both directions. read() checks the
 * file and its outer shape, then passes each object to readLayer(), which fills a ManifestLayer
 * through field readers that share one Failure, so the first error met is the one reported.
 * layerObject() writes a stored record under the names readLayer() reads, plus a few it ignores,
 * and textLayerOf() makes a ManifestLayer straight from a record. A field added on one side needs
 * its counterpart on the other.
 */
#include "layermanifest.h"

#include "colourkey/pickrange.h"
#include "exchange/layerlimits.h"

#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <limits>

namespace {

// The checks of one object's fields; the first failure is kept and later ones are ignored.
class FieldReader {
public:
    // The object and the failure are held by reference and have to outlive the reader. That is why
    // readLayer() keeps the crop, rectangle and key objects in named variables instead of passing
    // temporaries.
    FieldReader(const QJsonObject &object, const QString &where, Failure &failure)
        : object(object)
        , where(where)
        , failure(failure)
    {
    }

    // Looks at the shared failure, not at a state of its own, so an error found by a nested reader
    // for "crop" or "key" also makes the outer reader's ok() false.
    bool ok() const { return failure.code == ExitCode::Ok; }
    bool has(const char *name) const { return object.contains(QLatin1String(name)); }

    // Returns false in every case, so a caller can leave with "return f.fail(...)". The message
    // joins the path and the field, as in "layers[2].crop.rect.w: needs ...".
    bool fail(const QString &field, const QString &need)
    {
        if (ok())
            failure
                = { ExitCode::BadManifest, QStringLiteral("%1.%2: %3").arg(where, field, need) };
        return false;
    }

    // An absent field gives the fallback without an error. A wrong one gives the fallback too but
    // records the failure, so the caller may read on and test ok() once at the end.
    int integer(const char *name, int low, int high, int fallback)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return fallback;
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        // Going to qint64 and back exposes a fraction: 2.5 comes back as 2 and is refused, while
        // 3.0 passes as 3. isDouble() stands first so that the NaN used for other types never
        // reaches the conversion.
        if (!value.isDouble() || number != double(qint64(number)) || number < low
            || number > high) {
            fail(QLatin1String(name),
                 QStringLiteral("needs a whole number from %1 to %2").arg(low).arg(high));
            return fallback;
        }
        return int(number);
    }

    bool boolean(const char *name, bool fallback)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return fallback;
        // Only JSON true and false pass; 1, "true" and null are present but of another type and
        // are refused.
        if (!value.isBool()) {
            fail(QLatin1String(name), QStringLiteral("needs true or false"));
            return fallback;
        }
        return value.toBool();
    }

    // An empty text is refused even for an optional field, so an empty result means either an
    // absent field or a recorded failure, never a valid value.
    QString string(const char *name, int longest, bool required)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined() && !required)
            return QString();
        if (!value.isString() || value.toString().isEmpty() || value.toString().size() > longest) {
            fail(QLatin1String(name),
                 QStringLiteral("needs a text of 1 to %1 characters").arg(longest));
            return QString();
        }
        return value.toString();
    }

    // "#rrggbb", opaque.
    QColor colour(const char *name, const QColor &fallback)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return fallback;
        // Stricter than QColor, which would also accept names and short forms such as "#fff". The
        // anchors and the fixed count leave exactly six hex digits.
        const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!value.isString() || !hex.match(value.toString()).hasMatch()) {
            fail(QLatin1String(name), QStringLiteral("needs a colour \"#rrggbb\""));
            return fallback;
        }
        return QColor(value.toString());
    }

    // [red, green, blue], each 0 to 255 (or any int with wide).
    bool triple(const char *name, int out[3], bool wide = false)
    {
        // An absent field, or one that is no array, becomes an empty array here and fails the size
        // test, so this method has no fallback.
        const QJsonArray array = object.value(QLatin1String(name)).toArray();
        const double low = wide ? double(std::numeric_limits<int>::min()) : 0.0;
        const double high = wide ? double(std::numeric_limits<int>::max()) : 255.0;
        bool good = array.size() == 3;
        // Stops at the first bad entry, after the ones before it were stored: with [10, 20, 300]
        // out receives 10 and 20 and the result is false. Callers must not use out then.
        for (int i = 0; good && i < 3; ++i) {
            const double v = array.at(i).toDouble(std::numeric_limits<double>::quiet_NaN());
            good = array.at(i).isDouble() && v == double(qint64(v)) && v >= low && v <= high;
            if (good)
                out[i] = int(v);
        }
        if (!good) {
            return fail(QLatin1String(name),
                        wide ? QStringLiteral("needs three whole numbers")
                             : QStringLiteral("needs [red, green, blue], each 0 to 255"));
        }
        return true;
    }

    // Gives an empty object when the field has another type. The nested reads then run on their
    // fallbacks, and the recorded failure still makes readLayer() return false.
    QJsonObject child(const char *name)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (!value.isObject())
            fail(QLatin1String(name), QStringLiteral("needs an object"));
        return value.toObject();
    }

    const QJsonObject &object;
    const QString where;
    Failure &failure;
};

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

QJsonArray rgbArray(int r, int g, int b)
{
    return QJsonArray { r, g, b };
}

} // namespace

QString LayerManifest::colourName(const QColor &colour)
{
    // An invalid colour has to be caught here, because QColor::name() would return black for it.
    // The HexRgb form has six digits and no alpha, which is the form colour() reads back.
    return colour.isValid() ? colour.name(QColor::HexRgb) : QString();
}

QString LayerManifest::alignmentName(Qt::Alignment alignment)
{
    // Tests single bits, so a value that also carries a vertical flag is still named:
    // Qt::AlignCenter contains AlignHCenter and gives "centre". Whatever has neither bit is called
    // "left".
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("centre");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

bool LayerManifest::read(const QString &fileName, Failure &failure)
{
    m_layers.clear();
    // The failure has to start out clear, since the field readers take any earlier error in it as
    // their own and would drop the new message.
    failure = {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = { ExitCode::MissingInput,
                    QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()) };
        return false;
    }
    // The size is tested before anything is read, so an oversized file is not loaded at all. The
    // read below is capped at the same limit, for input that delivers more than its reported size.
    if (file.size() > kMaxManifestBytes) {
        failure = { ExitCode::BadManifest,
                    QStringLiteral("%1: %2 bytes, more than a manifest may hold (%3)")
                        .arg(fileName)
                        .arg(file.size())
                        .arg(kMaxManifestBytes) };
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxManifestBytes), &error);
    if (error.error != QJsonParseError::NoError) {
        failure = { ExitCode::BadManifest,
                    QStringLiteral("%1: not JSON at byte %2: %3")
                        .arg(fileName)
                        .arg(error.offset)
                        .arg(error.errorString()) };
        return false;
    }
    // object() of a document that is not an object is empty, so this lookup is harmless before
    // isObject() is tested. An empty list is refused as well, so a successful read has at least
    // one layer.
    const QJsonValue layers = document.object().value(QLatin1String("layers"));
    if (!document.isObject() || !layers.isArray() || layers.toArray().isEmpty()) {
        failure = { ExitCode::BadManifest,
                    QStringLiteral("%1: needs an object with a list \"layers\" of at least one "
                                   "layer")
                        .arg(fileName) };
        return false;
    }
    const QJsonArray list = layers.toArray();
    // Too many layers is reported as a limit of the project, with its own exit code, and before
    // any single layer is examined.
    if (list.size() > LayerLimits::kLayerNumbers) {
        failure = { ExitCode::OverLimits,
                    QStringLiteral("%1: %2 layers, more than one project holds (%3)")
                        .arg(fileName)
                        .arg(list.size())
                        .arg(LayerLimits::kLayerNumbers) };
        return false;
    }
    // Relative picture names are resolved against the manifest's folder and not the working
    // folder, so a folder written by extract can be moved and built from anywhere.
    const QString folder = QFileInfo(fileName).absolutePath();
    for (int i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("layers[%1]").arg(i);
        if (!list.at(i).isObject()) {
            failure = { ExitCode::BadManifest, where + QStringLiteral(": needs an object") };
            return false;
        }
        ManifestLayer layer;
        if (!readLayer(list.at(i).toObject(), where, folder, layer, failure))
            return false;
        // Layers accepted before a faulty one stay in the list, so its content counts only when
        // read() returns true.
        m_layers << layer;
    }
    return true;
}

// Returns at once where the following steps depend on a value; elsewhere a bad field leaves its
// fallback and reading goes on. The layer can be partly filled when the result is false.
bool LayerManifest::readLayer(const QJsonObject &object, const QString &where,
                              const QString &folder, ManifestLayer &layer, Failure &failure)
{
    FieldReader f(object, where, failure);
    const QString type = f.string("type", 16, true);
    // The type is settled first because it decides which other fields are required, refused or
    // ignored.
    if (!f.ok())
        return false;
    if (type != QLatin1String("picture") && type != QLatin1String("text"))
        return f.fail(QStringLiteral("type"), QStringLiteral("needs \"picture\" or \"text\""));
    layer.text = type == QLatin1String("text");
    layer.location
        = QPoint(f.integer("x", kIntMin, kIntMax, 0), f.integer("y", kIntMin, kIntMax, 0));
    // Required for a picture and optional for a text, where extract names the stored pixels if
    // rendering the fields would not reproduce them.
    const QString picture = f.string("picture", 4096, !layer.text);
    if (!picture.isEmpty())
        layer.picture = QDir(folder).absoluteFilePath(picture);
    if (f.has("keyColour")) {
        // The wide form admits any int, so key colour numbers that layerObject() copied from a
        // record are read back even outside 0 to 255.
        layer.hasKeyColour = f.triple("keyColour", layer.keyColour, true);
    }

    if (f.has("crop")) {
        if (layer.text)
            return f.fail(QStringLiteral("crop"), QStringLiteral("a text layer has no crop"));
        const QJsonObject cropObject = f.child("crop");
        FieldReader c(cropObject, where + QStringLiteral(".crop"), failure);
        // Giving a crop object switches the crop on unless it says otherwise, so an empty one sets
        // the switch without a rectangle. A key object is the opposite: its "enabled" defaults to
        // false.
        layer.cropSwitch = c.boolean("enabled", true);
        if (c.has("rect")) {
            const QJsonArray rect = cropObject.value(QLatin1String("rect")).toArray();
            // The list is given field names so that integer() can check and report each entry:
            // [10, 20, 300, 200] becomes x 10, y 20, w 300, h 200.
            QJsonObject named { { QStringLiteral("x"), rect.at(0) },
                                { QStringLiteral("y"), rect.at(1) },
                                { QStringLiteral("w"), rect.at(2) },
                                { QStringLiteral("h"), rect.at(3) } };
            FieldReader r(named, where + QStringLiteral(".crop.rect"), failure);
            // Has to come before the reads: a missing entry would look like an absent field and
            // quietly take its fallback, so [10, 20] would pass as a crop of 1 x 1.
            if (rect.size() != 4)
                return r.fail(QStringLiteral("size"),
                              QStringLiteral("needs [x, y, width, height]"));
            // Each number is checked on its own. The picture has not been opened at this point, so
            // its real size plays no part in these ranges.
            const int x = r.integer("x", 0, LayerLimits::kMaxSide - 1, 0);
            const int y = r.integer("y", 0, LayerLimits::kMaxSide - 1, 0);
            const int w = r.integer("w", 1, LayerLimits::kMaxSide, 1);
            const int h = r.integer("h", 1, LayerLimits::kMaxSide, 1);
            layer.crop = QRect(x, y, w, h);
        }
    }

    if (f.has("key")) {
        const QJsonObject keyObject = f.child("key");
        FieldReader k(keyObject, where + QStringLiteral(".key"), failure);
        ManifestKey &key = layer.key;
        key.fill = k.colour("fill", key.fill);
        key.enabled = k.boolean("enabled", false);
        const bool ranges = k.has("min") || k.has("max");
        const bool pick = k.has("pick");
        // The two forms choose different modes, and taking one silently would ignore fields that
        // the manifest's writer gave.
        if (ranges && pick)
            return k.fail(QStringLiteral("pick"),
                          QStringLiteral("give ranges or a pick, not both"));
        if (ranges) {
            int low[3] = { 0, 0, 0 };
            int high[3] = { 255, 255, 255 };
            if (!k.triple("min", low) || !k.triple("max", high))
                return false;
            key.mode = ManifestKey::Mode::Ranges;
            key.low = QColor(low[0], low[1], low[2]);
            key.high = QColor(high[0], high[1], high[2]);
        } else if (pick) {
            key.mode = ManifestKey::Mode::Pick;
            // The tolerance is read only together with a pick; next to ranges the field is
            // ignored.
            key.picked = k.colour("pick", QColor());
            key.tolerance = k.integer("tolerance", 0, PickRange::kMaxTolerance, 0);
        } else {
            // This is the mode that manifests from extract lead to, since layerObject() writes
            // just "fill" and "enabled" into the key.
            key.mode = ManifestKey::Mode::FieldsOnly;
            // Pixels keyed already: a record without a fill colour keeps none.
            if (!k.has("fill"))
                key.fill = QColor();
        }
    }

    if (layer.text) {
        layer.content = f.string("text", kMaxTextLength, true);
        layer.family = f.string("font", 1024, true);
        layer.pointSize = f.integer("size", 1, 2000, layer.pointSize);
        const QJsonValue weight = object.value(QLatin1String("weight"));
        // The weight may be a word or a number, so the type is tested before integer(), which
        // would refuse a string. Both words become values on the same 0 to 99 scale that a number
        // uses.
        if (weight.isString()) {
            if (weight.toString() == QLatin1String("bold"))
                layer.weight = 75;
            else if (weight.toString() == QLatin1String("normal"))
                layer.weight = 50;
            else
                return f.fail(QStringLiteral("weight"),
                              QStringLiteral("needs \"normal\", \"bold\" or 0 to 99"));
        } else {
            layer.weight = f.integer("weight", 0, 99, layer.weight);
        }
        layer.italic = f.boolean("italic", false);
        layer.underline = f.boolean("underline", false);
        layer.colour = f.colour("colour", layer.colour);
        const QString alignment = f.string("alignment", 16, false);
        // An empty string also comes back when the field had a wrong type; the layer is then set
        // to left, but the recorded failure makes the final ok() false.
        if (alignment.isEmpty() || alignment == QLatin1String("left"))
            layer.alignment = Qt::AlignLeft;
        else if (alignment == QLatin1String("centre") || alignment == QLatin1String("center"))
            layer.alignment = Qt::AlignHCenter;
        else if (alignment == QLatin1String("right"))
            layer.alignment = Qt::AlignRight;
        else
            return f.fail(QStringLiteral("alignment"),
                          QStringLiteral("needs \"left\", \"centre\" or \"right\""));
        layer.maxSize
            = QSize(f.integer("width", 1, LayerLimits::kMaxSide, layer.maxSize.width()),
                    f.integer("height", 1, LayerLimits::kMaxSide, layer.maxSize.height()));
    }
    // Collects the failures of all reads above that were not tested on the spot.
    return f.ok();
}

// Serves both info --json and extract. "imageSize" and "keyed" are there for the reader of the
// output; readLayer() looks at neither.
QJsonObject LayerManifest::layerObject(const VideoControlOSD &record, const SourceData *source)
{
    QJsonObject o;
    o.insert(QStringLiteral("type"), source ? QStringLiteral("text") : QStringLiteral("picture"));
    o.insert(QStringLiteral("x"), record.location().x());
    o.insert(QStringLiteral("y"), record.location().y());
    o.insert(QStringLiteral("imageSize"),
             QJsonArray { record.size().width(), record.size().height() });
    QJsonObject crop;
    crop.insert(QStringLiteral("enabled"), record.IsCanEnableCut());
    const QRect rect = record.CutImageSize();
    // A null rectangle is left out because [0, 0, 0, 0] could not be read back: readLayer()
    // requires a width and height of at least 1.
    if (!rect.isNull())
        crop.insert(QStringLiteral("rect"),
                    QJsonArray { rect.x(), rect.y(), rect.width(), rect.height() });
    // readLayer() refuses a crop on a text layer, so one is never written there, even when the
    // record holds crop values.
    if (!source)
        o.insert(QStringLiteral("crop"), crop);
    o.insert(QStringLiteral("keyColour"), rgbArray(record.red(), record.green(), record.blue()));
    QJsonObject key;
    // A missing fill is expressed by leaving the field out, which readLayer() turns back into an
    // invalid colour.
    if (record.selectColor().isValid())
        key.insert(QStringLiteral("fill"), colourName(record.selectColor()));
    key.insert(QStringLiteral("enabled"), record.IsSelectColor());
    if (record.selectColor().isValid() || record.IsSelectColor())
        o.insert(QStringLiteral("key"), key);
    o.insert(QStringLiteral("keyed"), record.IsSelectColor());
    if (source) {
        const QFont font = source->getTextFont();
        o.insert(QStringLiteral("text"), source->getContent());
        o.insert(QStringLiteral("font"), font.family());
        // A font sized in pixels has no point size; its pixels are named then (extract).
        if (font.pointSize() > 0)
            o.insert(QStringLiteral("size"), font.pointSize());
        o.insert(QStringLiteral("weight"), font.weight());
        o.insert(QStringLiteral("italic"), font.italic());
        o.insert(QStringLiteral("underline"), font.underline());
        o.insert(QStringLiteral("colour"), colourName(source->getTextColor()));
        o.insert(QStringLiteral("alignment"),
                 alignmentName(Qt::Alignment(source->getTextAlignment())));
        // The stored image's size bounds the lines as the editor's area did: lines that were
        // broken fill its width, so they break at the same places again.
        o.insert(QStringLiteral("width"), qMax(1, record.size().width()));
        // integer() accepts sizes from 1 up, so an empty side is raised to 1 to keep the manifest
        // readable.
        o.insert(QStringLiteral("height"), qMax(1, record.size().height()));
    }
    return o;
}

// Gives extract the layer to render for its comparison, and so has to carry the same text fields
// as layerObject() writes. If the two drift apart, extract could judge a rendering that build
// would not make. Crop and key keep their defaults.
ManifestLayer LayerManifest::textLayerOf(const VideoControlOSD &record, const SourceData &source)
{
    ManifestLayer layer;
    layer.text = true;
    const QFont font = source.getTextFont();
    layer.content = source.getContent();
    layer.family = font.family();
    layer.pointSize = font.pointSize();
    layer.weight = font.weight();
    layer.italic = font.italic();
    layer.underline = font.underline();
    layer.colour = source.getTextColor();
    layer.alignment = Qt::Alignment(source.getTextAlignment());
    layer.maxSize = QSize(qMax(1, record.size().width()), qMax(1, record.size().height()));
    layer.location = record.location();
    return layer;
}
