#include "datacheck.h"

#include <libdeflate.h>

quint32 DataCheck::crc32(const QByteArray &data)
{
    // libdeflate's CRC-32 is zlib's (same polynomial, same start and final inversion),
    // with a folding loop on the processor's carry-less multiply where it has one.
    return libdeflate_crc32(0, data.constData(), static_cast<size_t>(data.size()));
}

QString DataCheck::text(const QByteArray &data)
{
    return QStringLiteral("%1").arg(crc32(data), 8, 16, QLatin1Char('0'));
}
