/*
 * Makes repeatable test payloads and works out, apart from the handler, the sums and integers that
 * the tests expect. The bytes depend on the arguments alone, so a failing case can be run again
 * unchanged.
 */
#pragma once

// Deterministic test data for the stashhandle tests.

#include <QByteArray>

namespace StashTestData {

inline QByteArray randomBytes(int length, quint32 seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i) {
        // The output comes from the top eight bits, since the low bits of such a generator repeat
        // after short cycles.
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

inline QByteArray textBytes(int length, int variant = 0)
{
    QByteArray text;
    for (int i = 0; text.size() < length; ++i)
        text += "{\"content\":\"line " + QByteArray::number(i * (variant + 3) % 101)
            + "\",\"size\":" + QByteArray::number(12 + i % 9) + "},";
    // Whole entries were appended, so the last one may be cut short here.
    return text.left(length);
}

// The 16-bit checksum: 21930 plus the bytes, low 16 bits.
inline quint16 sum16(const QByteArray &bytes)
{
    unsigned int sum = 0x55AA;
    for (const char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    return static_cast<quint16>(sum);
}

inline quint32 readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

} // namespace StashTestData
