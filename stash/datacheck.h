#pragma once

#include "stashhandle_export.h"

#include <QByteArray>
#include <QString>

// The strong check of a section's decompressed data kept in its record beside the
// format's 16-bit sum: CRC-32 (IEEE 802.3, as zlib and PNG compute it). It sees every change
// within 32 consecutive bits, two swapped neighbouring bytes among them, and all but one in
// 2^32 of the others. Computed by libdeflate.
class STASHHANDLE_EXPORT DataCheck {
public:
    static quint32 crc32(const QByteArray &data);
    // The record's form: 8 lower-case hexadecimal digits.
    static QString text(const QByteArray &data);
};
