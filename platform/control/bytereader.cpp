/*
 * Every read goes through take(), which hands out bytes only when the whole value is there; the
 * integers are then assembled from little-endian order, whatever the host's own order.
 */
#include "bytereader.h"

#include <QtEndian>

#include <cstring>

const char *ByteReader::take(qint64 count)
{
    // A failed read consumes nothing: with 3 bytes left, u32() leaves the position alone, yet a
    // following u8() fails too.
    if (!m_ok || count > remaining()) {
        m_ok = false;
        return nullptr;
    }
    const char *at = m_data + m_position;
    m_position += count;
    return at;
}

quint8 ByteReader::u8()
{
    const char *p = take(1);
    return p ? quint8(*p) : 0;
}

quint16 ByteReader::u16()
{
    const char *p = take(2);
    return p ? qFromLittleEndian<quint16>(p) : 0;
}

quint32 ByteReader::u32()
{
    const char *p = take(4);
    return p ? qFromLittleEndian<quint32>(p) : 0;
}

quint64 ByteReader::u64()
{
    const char *p = take(8);
    return p ? qFromLittleEndian<quint64>(p) : 0;
}

double ByteReader::f64()
{
    const quint64 bits = u64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString ByteReader::string()
{
    const quint32 units = u32();
    // Multiplied in 64 bits, since 0x80000000 units would wrap to 0 bytes in 32 bits and pass the
    // check.
    const char *p = take(qint64(units) * 2);
    if (!p)
        return {};
    QString text(int(units), Qt::Uninitialized);
    QChar *out = text.data();
    for (quint32 i = 0; i < units; ++i)
        out[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    return text;
}
