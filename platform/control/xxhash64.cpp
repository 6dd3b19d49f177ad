#include "xxhash64.h"

#include <QtEndian>

namespace {

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ULL;

inline quint64 rotateLeft(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

inline quint64 round(quint64 accumulator, quint64 input)
{
    accumulator += input * kPrime2;
    return rotateLeft(accumulator, 31) * kPrime1;
}

inline quint64 mergeRound(quint64 hash, quint64 accumulator)
{
    hash ^= round(0, accumulator);
    return hash * kPrime1 + kPrime4;
}

inline quint64 read64(const uchar *p)
{
    return qFromLittleEndian<quint64>(p);
}

inline quint64 read32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

} // namespace

quint64 xxhash64(const void *data, size_t length)
{
    // Steps are bounded by the bytes left, never by pointers beyond the buffer (data may be
    // null when length is 0).
    const auto *p = static_cast<const uchar *>(data);
    size_t remaining = length;
    quint64 hash;
    if (remaining >= 32) {
        // Four lanes over 32-byte stripes.
        quint64 v1 = kPrime1 + kPrime2;
        quint64 v2 = kPrime2;
        quint64 v3 = 0;
        quint64 v4 = 0 - kPrime1;
        do {
            v1 = round(v1, read64(p));
            v2 = round(v2, read64(p + 8));
            v3 = round(v3, read64(p + 16));
            v4 = round(v4, read64(p + 24));
            p += 32;
            remaining -= 32;
        } while (remaining >= 32);
        hash = rotateLeft(v1, 1) + rotateLeft(v2, 7) + rotateLeft(v3, 12) + rotateLeft(v4, 18);
        hash = mergeRound(hash, v1);
        hash = mergeRound(hash, v2);
        hash = mergeRound(hash, v3);
        hash = mergeRound(hash, v4);
    } else {
        hash = kPrime5;
    }
    hash += quint64(length);

    for (; remaining >= 8; p += 8, remaining -= 8) {
        hash ^= round(0, read64(p));
        hash = rotateLeft(hash, 27) * kPrime1 + kPrime4;
    }
    if (remaining >= 4) {
        hash ^= read32(p) * kPrime1;
        hash = rotateLeft(hash, 23) * kPrime2 + kPrime3;
        p += 4;
        remaining -= 4;
    }
    for (; remaining > 0; ++p, --remaining) {
        hash ^= *p * kPrime5;
        hash = rotateLeft(hash, 11) * kPrime1;
    }

    // Avalanche.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}
