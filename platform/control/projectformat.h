#pragma once

#include <QtGlobal>

// The layout of project files (".pic", ".logo"), described in docs/project-file-format.md.
// All integers are little-endian; checksums are XXH64 with seed 0.
namespace ProjectFormat {

// "\x89LDP\r\n\x1a\n": a high byte, the name, and the line endings and end-of-file byte that
// text-mode transfers would change.
constexpr char kMagic[] = "\x89LDP\r\n\x1a\n";
constexpr int kMagicBytes = 8;
// Version 2 adds the text alignment of a text layer; version 1 files are still read (their
// texts are left-aligned). A file is written in version 1 unless one of its texts is aligned
// other than left, so that programs that read only version 1 read it.
constexpr quint16 kVersion = 2;
constexpr quint16 kOldestVersion = 1;
constexpr quint16 kTextAlignmentVersion = 2;

enum class FileKind : quint16 { Picture = 1, Logo = 2 };

// Header, bytes 0 to 39. Bytes 0 to 9 (magic and version) keep their place in every version.
constexpr int kVersionOffset = 8;
constexpr int kKindOffset = 10;
constexpr int kFlagsOffset = 12;
constexpr int kLayerCountOffset = 16;
constexpr int kTableLengthOffset = 20;
constexpr int kDataLengthOffset = 24;
constexpr int kHeaderChecksumOffset = 32;
constexpr int kHeaderBytes = 40;
// The layer table follows the header, then its checksum, then the pixel data.
constexpr int kChecksumBytes = 8;
constexpr int kTableOffset = kHeaderBytes;

// Layer entry of the table: the fixed part.
enum class LayerKind : quint8 { Picture = 0, Text = 1 };
enum LayerFlag : quint8 {
    Available = 0x01,
    CanEnableCut = 0x02,
    EnableCutImage = 0x04,
    SelectColor = 0x08,
    AllLayerFlags = 0x0f
};
constexpr int kEntryKindOffset = 0;
constexpr int kEntryFlagsOffset = 1;
constexpr int kEntryLocationOffset = 4;
constexpr int kEntrySizeOffset = 12; // width, then height
constexpr int kEntryCompletionWidthOffset = 20;
constexpr int kEntryFileLengthOffset = 24;
constexpr int kEntryCutRectOffset = 28; // left, top, right, bottom
constexpr int kEntryColourKeyOffset = 44; // red, green, blue
constexpr int kEntrySelectColorOffset = 56;
constexpr int kEntryRawLengthOffset = 66;
constexpr int kEntryStoredLengthOffset = 70;
constexpr int kEntryPixelChecksumOffset = 74;
constexpr int kEntryFixedBytes = 82;

// Horizontal alignment of a text layer's lines, one byte after its font.
enum class TextAlignment : quint8 { Left = 0, Centre = 1, Right = 2 };

// A colour: model (0 invalid, 1 RGB), a zero byte, then red, green, blue, alpha in 16 bits.
enum class ColourModel : quint8 { Invalid = 0, Rgb = 1 };
constexpr int kColourBytes = 10;

// Limits that no file may pass: what the program could never have written.
constexpr int kMaxSide = 16384;
// A location or crop corner lies within one largest side of the canvas origin, either way:
// far from where arithmetic on it could overflow.
constexpr int kMaxCoordinate = kMaxSide;
constexpr int kMaxComponent = 255;
constexpr qint64 kMaxTableBytes = qint64(256) << 20;
constexpr qint64 kMaxTotalPixelBytes = qint64(4) << 30;

} // namespace ProjectFormat
