#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class ByteReader;
class ByteWriter;

// Colours and fonts of the layer table. Decoding returns false with a reason for values that
// no program could have written.
namespace FieldCodec {

// An invalid colour stays invalid; any other is stored as its RGB form, 16 bits a channel.
void writeColour(ByteWriter &out, const QColor &colour);
bool readColour(ByteReader &in, QColor *colour, QString *reason);

// Every attribute of the font with the font's resolve mask; only resolved attributes are
// set again on reading, so the rest still follow the application's default font.
void writeFont(ByteWriter &out, const QFont &font);
bool readFont(ByteReader &in, QFont *font, QString *reason);

} // namespace FieldCodec
