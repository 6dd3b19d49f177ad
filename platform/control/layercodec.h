#pragma once

#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QString>

#include <memory>

class ByteReader;
class ByteWriter;

// One entry of the layer table: the record's fields, where its pixel data lies, and for a
// text layer its source. Pixel lengths and checksum are patched in once the data is written.
namespace LayerCodec {

struct Entry {
    std::unique_ptr<VideoControlOSD> record;
    std::unique_ptr<SourceData> source; // null for a picture layer
    quint32 rawLength = 0;
    quint32 storedLength = 0;
    quint64 pixelChecksum = 0;
};

// Empty when the record's geometry is one the format can hold: width, height and completion
// width from 0 to the side limit, a completion width no smaller than the width (a row holds
// every pixel of the image), packed bytes of completion width x height x 3, and an
// OSDFileLength equal to that length. Otherwise the reason.
QString checkGeometry(int width, int height, int completionWidth, qint64 fileLength,
                      qint64 pixelBytes);

// Empty when the location, the crop corners (left, top, right, bottom) and the colour-key
// components are values the program makes: coordinates from -kMaxCoordinate to
// kMaxCoordinate, components from 0 to 255. Otherwise the reason.
QString checkValues(const QPoint &location, const int (&corners)[4], const int (&rgb)[3]);

// The oldest format version that holds the layer of source (null for a picture layer): a
// text aligned other than left needs the alignment byte of version 2, anything else is
// version 1, which every reader since the first release reads.
quint16 versionNeeded(const SourceData *source);

// Appends the entry of record (and of source, null for a picture layer) in the layout of
// version; returns the entry's offset in the table, to which the ProjectFormat entry offsets
// are relative.
int write(ByteWriter &out, const VideoControlOSD &record, const SourceData *source,
          quint16 version);

// Reads one entry of a file of the given format version into new records; false with a
// reason for anything inconsistent.
bool read(ByteReader &in, Entry *entry, QString *reason, quint16 version);

} // namespace LayerCodec
