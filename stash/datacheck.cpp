#include "datacheck.h"

#include <array>

namespace {

constexpr quint32 polynomial = 0xEDB88320u; // reflected 0x04C11DB7

// Four tables for four bytes a step: table[k][b] is the CRC of byte b followed by k zeros.
using Tables = std::array<std::array<quint32, 256>, 4>;

constexpr Tables makeTables()
{
    Tables tables {};
    for (quint32 byte = 0; byte < 256; ++byte) {
        quint32 crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1u) ? polynomial : 0u);
        tables[0][byte] = crc;
    }
    for (int k = 1; k < 4; ++k)
        for (quint32 byte = 0; byte < 256; ++byte)
            tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFFu];
    return tables;
}

constexpr Tables tables = makeTables();

} // namespace

quint32 DataCheck::crc32(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    qint64 left = data.size();
    quint32 crc = 0xFFFFFFFFu;
    for (; left >= 4; left -= 4, p += 4) {
        crc ^= quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        crc = tables[3][crc & 0xFFu] ^ tables[2][(crc >> 8) & 0xFFu]
            ^ tables[1][(crc >> 16) & 0xFFu] ^ tables[0][crc >> 24];
    }
    for (; left > 0; --left, ++p)
        crc = (crc >> 8) ^ tables[0][(crc ^ *p) & 0xFFu];
    return crc ^ 0xFFFFFFFFu;
}

QString DataCheck::text(const QByteArray &data)
{
    return QStringLiteral("%1").arg(crc32(data), 8, 16, QLatin1Char('0'));
}
