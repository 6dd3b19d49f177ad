/*
 * Turns colours and fonts into a plain sequence of fields and back. The fields carry no tags, so
 * each reader must take them in exactly the order and width its writer used, and a change to one
 * side needs the same change on the other. A reader takes its fields first, then checks that none
 * was cut short and that the values are in range, and sets the result only when all of that holds;
 * otherwise it gives a reason.
 */
#include "fieldcodec.h"

#include "bytereader.h"
#include "bytewriter.h"
#include "projectformat.h"

#include <QCoreApplication>
#include <QRgba64>

#include <cmath>

using ProjectFormat::ColourModel;

namespace FieldCodec {

namespace {

// These bits are stored in the file, so their values have to stay. AllFontFlags is the sum of the
// five, and a new flag must be added to it or readFont() refuses fonts that use it.
enum FontFlag : quint8 {
    Underline = 0x01,
    Overline = 0x02,
    StrikeOut = 0x04,
    FixedPitch = 0x08,
    Kerning = 0x10,
    AllFontFlags = 0x1f
};

// The upper bounds that QFont itself sets, with weights on its scale from 0 to 99.
constexpr int kMaxWeight = 99;
constexpr int kMaxStretch = 4000;

bool fail(QString *reason, const QString &text)
{
    *reason = text;
    return false;
}

} // namespace

void writeColour(ByteWriter &out, const QColor &colour)
{
    // An unset colour takes the same 10 bytes as a set one (1 + 1 + 8), so the reader can take all
    // fields before it looks at the model.
    if (!colour.isValid()) {
        out.u8(quint8(ColourModel::Invalid));
        out.u8(0);
        out.u64(0);
        return;
    }
    // Components are kept at 16 bits, so an 8-bit value of 0x80 is stored as 0x8080. A colour
    // given in another model, such as HSV, is converted and comes back as RGB.
    const QRgba64 rgba = colour.rgba64();
    out.u8(quint8(ColourModel::Rgb));
    out.u8(0);
    out.u16(rgba.red());
    out.u16(rgba.green());
    out.u16(rgba.blue());
    out.u16(rgba.alpha());
}

bool readColour(ByteReader &in, QColor *colour, QString *reason)
{
    const quint8 model = in.u8();
    const quint8 zero = in.u8();
    const quint16 red = in.u16();
    const quint16 green = in.u16();
    const quint16 blue = in.u16();
    const quint16 alpha = in.u16();
    if (!in.ok())
        return fail(reason, QCoreApplication::translate("Control", "a colour is cut short"));
    if (zero != 0)
        return fail(reason,
                    QCoreApplication::translate("Control", "a colour has a nonzero reserved byte"));
    if (model == quint8(ColourModel::Invalid)) {
        // An unset colour is accepted only in the form writeColour() gives it, with all components
        // zero.
        if (red || green || blue || alpha)
            return fail(reason,
                        QCoreApplication::translate("Control", "an unset colour has components"));
        *colour = QColor();
        return true;
    }
    if (model != quint8(ColourModel::Rgb))
        return fail(
            reason,
            QCoreApplication::translate("Control", "a colour has the unknown model %1").arg(model));
    *colour = QColor::fromRgba64(red, green, blue, alpha);
    return true;
}

void writeFont(ByteWriter &out, const QFont &font)
{
    // The mask tells which properties were set explicitly on this font; the values of the others
    // are written too, but are not applied on reading.
    out.u32(font.resolve());
    out.string(font.family());
    out.string(font.styleName());
    const QStringList families = font.families();
    out.u32(quint32(families.size()));
    for (const QString &family : families)
        out.string(family);
    // QFont uses one of the two sizes and reports -1 for the other, so a 12 point font is stored
    // as 12.0 and -1.
    out.f64(font.pointSizeF());
    out.i32(font.pixelSize());
    out.i32(font.weight());
    out.u8(quint8(font.style()));
    out.i32(font.stretch());
    quint8 flags = 0;
    flags |= font.underline() ? Underline : 0;
    flags |= font.overline() ? Overline : 0;
    flags |= font.strikeOut() ? StrikeOut : 0;
    flags |= font.fixedPitch() ? FixedPitch : 0;
    flags |= font.kerning() ? Kerning : 0;
    out.u8(flags);
    out.u8(quint8(font.styleHint()));
    out.u16(quint16(font.styleStrategy()));
    out.u8(quint8(font.hintingPreference()));
    out.u8(quint8(font.capitalization()));
    out.u8(quint8(font.letterSpacingType()));
    out.f64(font.letterSpacing());
    out.f64(font.wordSpacing());
}

bool readFont(ByteReader &in, QFont *font, QString *reason)
{
    const quint32 mask = in.u32();
    const QString family = in.string();
    const QString styleName = in.string();
    const quint32 familyCount = in.u32();
    // Each family name takes at least its 4-byte count.
    if (!in.ok() || familyCount > in.remaining() / 4)
        return fail(reason, QCoreApplication::translate("Control", "the font is cut short"));
    QStringList families;
    // The check above bounds this loop: with 40 bytes left the count can be 10 at most, so a
    // damaged count cannot grow the list without end.
    for (quint32 i = 0; i < familyCount; ++i)
        families.append(in.string());
    const double pointSize = in.f64();
    const qint32 pixelSize = in.i32();
    const qint32 weight = in.i32();
    const quint8 style = in.u8();
    const qint32 stretch = in.i32();
    const quint8 flags = in.u8();
    const quint8 styleHint = in.u8();
    const quint16 styleStrategy = in.u16();
    const quint8 hinting = in.u8();
    const quint8 capitalization = in.u8();
    const quint8 spacingType = in.u8();
    const double letterSpacing = in.f64();
    const double wordSpacing = in.f64();
    // Has to come before the range checks: a reader that ran out yields zeros, and a size of zero
    // would be reported as out of range instead of cut short.
    if (!in.ok())
        return fail(reason, QCoreApplication::translate("Control", "the font is cut short"));

    // One usable size is enough, as the other is normally -1.
    const bool sizeOk = pixelSize > 0 || (std::isfinite(pointSize) && pointSize > 0);
    // Checked even for properties the mask leaves out, and before the casts to QFont's enums
    // below.
    if ((mask & ~quint32(QFont::AllPropertiesResolved)) || !sizeOk || weight < 0
        || weight > kMaxWeight || style > QFont::StyleOblique || stretch < 0
        || stretch > kMaxStretch || (flags & ~AllFontFlags) || styleHint > QFont::Fantasy
        || hinting > QFont::PreferFullHinting || capitalization > QFont::Capitalize
        || spacingType > QFont::AbsoluteSpacing || !std::isfinite(letterSpacing)
        || !std::isfinite(wordSpacing)) {
        return fail(reason,
                    QCoreApplication::translate("Control", "the font has values out of range"));
    }

    // Starts from the default font and applies only what the mask names, so a font with nothing
    // but its weight set keeps following the default family and size.
    QFont result;
    if (mask & QFont::FamilyResolved)
        result.setFamily(family);
    if (mask & QFont::FamiliesResolved)
        result.setFamilies(families);
    if (mask & QFont::StyleNameResolved)
        result.setStyleName(styleName);
    if (mask & QFont::SizeResolved) {
        // The pixel size wins when it is positive; otherwise sizeOk has made sure that the point
        // size is.
        if (pixelSize > 0)
            result.setPixelSize(pixelSize);
        else
            result.setPointSizeF(pointSize);
    }
    if (mask & QFont::WeightResolved)
        result.setWeight(weight);
    if (mask & QFont::StyleResolved)
        result.setStyle(QFont::Style(style));
    if (mask & QFont::StretchResolved)
        result.setStretch(stretch);
    if (mask & QFont::UnderlineResolved)
        result.setUnderline(flags & Underline);
    if (mask & QFont::OverlineResolved)
        result.setOverline(flags & Overline);
    if (mask & QFont::StrikeOutResolved)
        result.setStrikeOut(flags & StrikeOut);
    if (mask & QFont::FixedPitchResolved)
        result.setFixedPitch(flags & FixedPitch);
    if (mask & QFont::KerningResolved)
        result.setKerning(flags & Kerning);
    // This setter also takes a strategy, so the present one is passed back to leave it as it is.
    if (mask & QFont::StyleHintResolved)
        result.setStyleHint(QFont::StyleHint(styleHint), result.styleStrategy());
    if (mask & QFont::StyleStrategyResolved)
        result.setStyleStrategy(QFont::StyleStrategy(styleStrategy));
    if (mask & QFont::HintingPreferenceResolved)
        result.setHintingPreference(QFont::HintingPreference(hinting));
    if (mask & QFont::CapitalizationResolved)
        result.setCapitalization(QFont::Capitalization(capitalization));
    if (mask & QFont::LetterSpacingResolved)
        result.setLetterSpacing(QFont::SpacingType(spacingType), letterSpacing);
    if (mask & QFont::WordSpacingResolved)
        result.setWordSpacing(wordSpacing);
    // The setters mark properties as set on their own, and setStyleHint() marks the strategy as
    // well; putting the stored mask in last leaves exactly the bits that were saved.
    result.resolve(mask);
    *font = result;
    return true;
}

} // namespace FieldCodec
