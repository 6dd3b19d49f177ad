/*
 * Converts each integer to little-endian bytes and appends them; doubles and strings are built
 * from the integer writers, while patching overwrites bytes in place and never grows the array.
 */
#include "bytewriter.h"

#include <QtEndian>

#include <cstring>

namespace {

template<typename T> void append(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian<T>(value, buffer);
    bytes.append(buffer, int(sizeof(T)));
}

} // namespace

void ByteWriter::u16(quint16 value)
{
    append(m_bytes, value);
}

void ByteWriter::u32(quint32 value)
{
    append(m_bytes, value);
}

void ByteWriter::u64(quint64 value)
{
    append(m_bytes, value);
}

void ByteWriter::f64(double value)
{
    quint64 bits = 0;
    // Copies the bit pattern instead of converting the number, so fractions and infinities
    // survive.
    std::memcpy(&bits, &value, sizeof bits);
    u64(bits);
}

void ByteWriter::string(const QString &text)
{
    u32(quint32(text.size()));
    for (const QChar unit : text)
        u16(unit.unicode());
}

void ByteWriter::patchU32(int offset, quint32 value)
{
    // The four bytes must already have been written, for instance as a placeholder at an earlier
    // position().
    Q_ASSERT(offset >= 0 && offset + 4 <= m_bytes.size());
    qToLittleEndian<quint32>(value, m_bytes.data() + offset);
}

void ByteWriter::patchU64(int offset, quint64 value)
{
    Q_ASSERT(offset >= 0 && offset + 8 <= m_bytes.size());
    qToLittleEndian<quint64>(value, m_bytes.data() + offset);
}
