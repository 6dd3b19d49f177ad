/*
 * Turns one layer of a project file into its table entry and back. write() appends a fixed block
 * of 82 bytes and, for a text layer, the content, colour, font and, from version 2 on, an
 * alignment byte. read() takes the same fields in the same order, so a change to one needs the
 * matching change to the other. It checks the fixed fields before it builds a record, with
 * checkGeometry() and checkValues() supplying the reasons. versionNeeded() and write() share
 * alignmentCode(), so the version picked and the byte stored agree on what counts as left.
 */
#include "layercodec.h"

#include <QCoreApplication>

#include "bytereader.h"
#include "bytewriter.h"
#include "fieldcodec.h"
#include "projectformat.h"

#include "sourcedata.h"
#include "videocontrolosd.h"

using namespace ProjectFormat;

namespace LayerCodec {

namespace {

constexpr int kBytesPerPixel = 3;

// Sets the reason and returns false, so that a failed check in read() can end in one return
// statement.
bool fail(QString *reason, const QString &text)
{
    *reason = text;
    return false;
}

// Anything but centre or right is stored as left, the alignment of every older file.
TextAlignment alignmentCode(int alignment)
{
    // Single bits are tested, so vertical flags are ignored: Qt::AlignCenter, which combines both
    // centre flags, counts as centre. Centre wins if the right flag is set too.
    if (alignment & Qt::AlignHCenter)
        return TextAlignment::Centre;
    if (alignment & Qt::AlignRight)
        return TextAlignment::Right;
    return TextAlignment::Left;
}

// Inverse of alignmentCode() for the known codes. A code such as 3 matches no case, reaches the
// last return and leaves alignment untouched; read() then refuses the entry.
bool alignmentFromCode(quint8 code, int *alignment)
{
    switch (TextAlignment(code)) {
    case TextAlignment::Left:
        *alignment = Qt::AlignLeft;
        return true;
    case TextAlignment::Centre:
        *alignment = Qt::AlignHCenter;
        return true;
    case TextAlignment::Right:
        *alignment = Qt::AlignRight;
        return true;
    }
    return false;
}

} // namespace

QString checkGeometry(int width, int height, int completionWidth, qint64 fileLength,
                      qint64 pixelBytes)
{
    const auto inRange = [](int side) { return side >= 0 && side <= kMaxSide; };
    // Has to come before the product below. With sides up to 16384 the largest length is 16384 x
    // 16384 x 3 = 805306368, which still fits an int, and later casts of the raw length rely on
    // that.
    if (!inRange(width) || !inRange(height) || !inRange(completionWidth)) {
        return QCoreApplication::translate(
                   "Control", "size %1 x %2 with completion width %3 is outside 0 to %4")
            .arg(width)
            .arg(height)
            .arg(completionWidth)
            .arg(kMaxSide);
    }
    if (completionWidth < width) {
        return QCoreApplication::translate("Control",
                                           "completion width %1 is smaller than the width %2")
            .arg(completionWidth)
            .arg(width);
    }
    // The completion width, not the width, sets the length of a row: width 5, completion width 8
    // and height 2 expect 8 x 2 x 3 = 48 bytes. A height of 0 expects 0 bytes and passes.
    const qint64 expected = qint64(completionWidth) * height * kBytesPerPixel;
    if (pixelBytes != expected) {
        return QStringLiteral("%1 bytes of pixels, but completion width %2 x height %3 x 3 is %4")
            .arg(pixelBytes)
            .arg(completionWidth)
            .arg(height)
            .arg(expected);
    }
    if (fileLength != expected) {
        return QCoreApplication::translate("Control",
                                           "file length %1 disagrees with the %2 bytes of pixels")
            .arg(fileLength)
            .arg(expected);
    }
    return {};
}

QString checkValues(const QPoint &location, const int (&corners)[4], const int (&rgb)[3])
{
    // Both signs are allowed; a null QRect, for one, has its right and bottom at -1. The order of
    // the corners is not checked.
    const auto inRange = [](int coordinate) {
        return coordinate >= -kMaxCoordinate && coordinate <= kMaxCoordinate;
    };
    if (!inRange(location.x()) || !inRange(location.y())) {
        // QString::arg fills every occurrence of the lowest marker, so one argument supplies both
        // uses of %3.
        return QCoreApplication::translate("Control", "location %1, %2 is outside -%3 to %3")
            .arg(location.x())
            .arg(location.y())
            .arg(kMaxCoordinate);
    }
    for (int corner : corners) {
        if (!inRange(corner)) {
            return QCoreApplication::translate("Control",
                                               "crop corners %1, %2, %3, %4 are outside -%5 to %5")
                .arg(corners[0])
                .arg(corners[1])
                .arg(corners[2])
                .arg(corners[3])
                .arg(kMaxCoordinate);
        }
    }
    for (int component : rgb) {
        if (component < 0 || component > kMaxComponent) {
            return QCoreApplication::translate("Control", "colour %1, %2, %3 is outside 0 to %4")
                .arg(rgb[0])
                .arg(rgb[1])
                .arg(rgb[2])
                .arg(kMaxComponent);
        }
    }
    return {};
}

quint16 versionNeeded(const SourceData *source)
{
    // The stored code is compared, not the Qt flags, so a vertical flag alone does not raise the
    // version.
    return source && alignmentCode(source->getTextAlignment()) != TextAlignment::Left
        ? kTextAlignmentVersion
        : kOldestVersion;
}

// Does no range checks: values that read() would refuse have to be caught beforehand with
// checkGeometry() and checkValues().
int write(ByteWriter &out, const VideoControlOSD &record, const SourceData *source, quint16 version)
{
    const int start = out.position();
    quint8 flags = 0;
    flags |= record.IsAvailable() ? Available : 0;
    flags |= record.IsCanEnableCut() ? CanEnableCut : 0;
    flags |= record.IsEnableCutImage() ? EnableCutImage : 0;
    flags |= record.IsSelectColor() ? SelectColor : 0;
    // The presence of source decides the kind, and from the kind read() knows whether text fields
    // follow the fixed part.
    out.u8(quint8(source ? LayerKind::Text : LayerKind::Picture));
    out.u8(flags);
    // Reserved; read() refuses anything but 0 here.
    out.u16(0);
    out.i32(record.location().x());
    out.i32(record.location().y());
    out.i32(record.size().width());
    out.i32(record.size().height());
    out.i32(record.completionImageWidth());
    out.i32(record.OSDFileLength());
    // QRect's right and bottom are inclusive: a cut 10 wide that starts at 0 is stored with right
    // 9, and read() rebuilds it from the same corners.
    const QRect cut = record.CutImageSize();
    out.i32(cut.left());
    out.i32(cut.top());
    out.i32(cut.right());
    out.i32(cut.bottom());
    out.i32(record.red());
    out.i32(record.green());
    out.i32(record.blue());
    FieldCodec::writeColour(out, record.selectColor());
    out.u32(quint32(record.image().size()));
    out.u32(0); // stored length, patched
    out.u64(0); // pixel checksum, patched
    // The stored length belongs at start + 70 and the checksum at start + 74. A field added above
    // without moving those offsets would send the patches to the wrong bytes.
    Q_ASSERT(out.position() - start == kEntryFixedBytes);
    if (source) {
        out.string(source->getContent());
        FieldCodec::writeColour(out, source->getTextColor());
        FieldCodec::writeFont(out, source->getTextFont());
        // A reader of version 1 would take this byte for the start of the next entry. The version
        // passed must be at least versionNeeded(source), or a centred or right alignment is not
        // stored.
        if (version >= kTextAlignmentVersion)
            out.u8(quint8(alignmentCode(source->getTextAlignment())));
    }
    return start;
}

// The lengths and checksum go into entry as soon as they are read, but record and source are
// handed over after the last check that can fail. An entry must not be used after false.
bool read(ByteReader &in, Entry *entry, QString *reason, quint16 version)
{
    const quint8 kind = in.u8();
    const quint8 flags = in.u8();
    const quint16 reserved = in.u16();
    const int x = in.i32();
    const int y = in.i32();
    const int width = in.i32();
    const int height = in.i32();
    const int completionWidth = in.i32();
    const int fileLength = in.i32();
    const int left = in.i32();
    const int top = in.i32();
    const int right = in.i32();
    const int bottom = in.i32();
    const int red = in.i32();
    const int green = in.i32();
    const int blue = in.i32();
    QColor selectColor;
    if (!FieldCodec::readColour(in, &selectColor, reason))
        return false;
    entry->rawLength = in.u32();
    entry->storedLength = in.u32();
    entry->pixelChecksum = in.u64();
    // One test covers the fixed part; none of the numbers read above is judged before it.
    if (!in.ok())
        return fail(reason, QCoreApplication::translate("Control", "the entry is cut short"));
    if (kind != quint8(LayerKind::Picture) && kind != quint8(LayerKind::Text))
        return fail(reason,
                    QCoreApplication::translate("Control", "unknown layer kind %1").arg(kind));
    // For example, flags of 0x13 leave 0x10 after masking with 0x0f, so the entry is refused
    // rather than read with a meaning lost.
    if ((flags & ~AllLayerFlags) || reserved != 0)
        return fail(reason, QCoreApplication::translate("Control", "unknown flags are set"));
    // The declared raw length stands in for the pixel byte count, which ties it to the geometry
    // before any pixels are decompressed to that length.
    const QString geometry
        = checkGeometry(width, height, completionWidth, fileLength, entry->rawLength);
    if (!geometry.isEmpty())
        return fail(reason, geometry);
    const QString values
        = checkValues(QPoint(x, y), { left, top, right, bottom }, { red, green, blue });
    if (!values.isEmpty())
        return fail(reason, values);
    // Either both lengths are zero or neither is: a zstd frame takes some bytes even for empty
    // content, and ProjectReader skips decompression when the raw length is 0.
    if ((entry->rawLength == 0) != (entry->storedLength == 0))
        return fail(reason, QCoreApplication::translate("Control", "pixel lengths disagree"));

    auto record = std::make_unique<VideoControlOSD>();
    record->setLocation(QPoint(x, y));
    record->setSize(QSize(width, height));
    record->setCompletionImageWidth(completionWidth);
    record->setOSDFileLength(fileLength);
    record->setIsAvailable(flags & Available);
    record->setIsCanEnableCut(flags & CanEnableCut);
    record->setIsEnableCutImage(flags & EnableCutImage);
    record->setIsSelectColor(flags & SelectColor);
    record->setCutImageSize(QRect(QPoint(left, top), QPoint(right, bottom)));
    record->setRed(red);
    record->setGreen(green);
    record->setBlue(blue);
    record->setSelectColor(selectColor);

    if (kind == quint8(LayerKind::Text)) {
        const QString content = in.string();
        QColor textColour;
        QFont font;
        if (!in.ok())
            return fail(reason, QCoreApplication::translate("Control", "the text is cut short"));
        if (!FieldCodec::readColour(in, &textColour, reason)
            || !FieldCodec::readFont(in, &font, reason))
            return false;
        // Version 1 has no alignment byte, so its texts keep this default. Reading a byte anyway
        // would shift every entry that follows.
        int alignment = Qt::AlignLeft;
        if (version >= kTextAlignmentVersion) {
            const quint8 code = in.u8();
            if (!in.ok())
                return fail(
                    reason,
                    QCoreApplication::translate("Control", "the text alignment is cut short"));
            if (!alignmentFromCode(code, &alignment))
                return fail(
                    reason,
                    QCoreApplication::translate("Control", "unknown text alignment %1").arg(code));
        }
        // Default construction names the object "SourceData".
        auto source = std::make_unique<SourceData>();
        source->setContent(content);
        source->setTextColor(textColour);
        source->setTextFont(font);
        source->setTextAlignment(alignment);
        entry->source = std::move(source);
    }
    entry->record = std::move(record);
    return true;
}

} // namespace LayerCodec
