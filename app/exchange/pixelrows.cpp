#include "exchange/pixelrows.h"

#include <QtEndian>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define LD_PIXELROWS_SSE2
#endif

namespace PixelRows {

namespace {

// Writes four pixel values (0xAARRGGBB) as twelve bytes B, G, R, B, G, R, ... in three
// 32-bit little-endian words.
inline void storeFour(uchar *dst, quint32 p0, quint32 p1, quint32 p2, quint32 p3)
{
    qToLittleEndian<quint32>((p0 & 0xffffff) | (p1 << 24), dst);
    qToLittleEndian<quint32>(((p1 >> 8) & 0xffff) | (p2 << 16), dst + 4);
    qToLittleEndian<quint32>(((p2 >> 16) & 0xff) | (p3 << 8), dst + 8);
}

inline void storeOne(uchar *dst, quint32 p)
{
    dst[0] = uchar(p);
    dst[1] = uchar(p >> 8);
    dst[2] = uchar(p >> 16);
}

// Packs the pixels from x on; fetch(src, x) returns the row's pixel x as 0xAARRGGBB.
template<typename Fetch> void packFrom(int x, const uchar *src, uchar *dst, int width, Fetch fetch)
{
    dst += qsizetype(x) * kPackedBytesPerPixel;
    for (; x + 4 <= width; x += 4, dst += 12)
        storeFour(dst, fetch(src, x), fetch(src, x + 1), fetch(src, x + 2), fetch(src, x + 3));
    for (; x < width; ++x, dst += kPackedBytesPerPixel)
        storeOne(dst, fetch(src, x));
}

quint32 fetchRgb32(const uchar *src, int x)
{
    return reinterpret_cast<const quint32 *>(src)[x];
}

quint32 fetchRgba8888(const uchar *src, int x)
{
    const uchar *p = src + 4 * x;
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
}

#ifdef LD_PIXELROWS_SSE2
// Four 0xAARRGGBB pixels to twelve packed bytes in the low bytes of the result, top four zero.
inline __m128i compactFour(__m128i v)
{
    const __m128i low24 = _mm_set_epi32(0, 0xffffff, 0, 0xffffff);
    const __m128i high24 = _mm_set_epi32(0xffff, int(0xff000000), 0xffff, int(0xff000000));
    // In each 64-bit half: the low pixel's three bytes, then the high pixel's.
    const __m128i halves
        = _mm_or_si128(_mm_and_si128(v, low24), _mm_and_si128(_mm_srli_epi64(v, 8), high24));
    const __m128i lowHalf = _mm_set_epi32(0, 0, -1, -1);
    const __m128i highHalf = _mm_set_epi32(-1, -1, 0, 0);
    return _mm_or_si128(_mm_and_si128(halves, lowHalf),
                        _mm_srli_si128(_mm_and_si128(halves, highHalf), 2));
}

// Bytes R, G, B, A read as a little-endian word, turned into 0xAARRGGBB.
inline __m128i swapRedBlue(__m128i v)
{
    const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00));
    const __m128i lowByte = _mm_set1_epi32(0xff);
    return _mm_or_si128(_mm_and_si128(v, greenAlpha),
                        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(v, lowByte), 16),
                                     _mm_and_si128(_mm_srli_epi32(v, 16), lowByte)));
}

// Packs sixteen 32-bit pixels at a time with three 16-byte stores; returns the pixels done.
template<bool SwapRedBlue> int packSse2(const uchar *src, uchar *dst, int width)
{
    int x = 0;
    for (; x + 16 <= width; x += 16, src += 64, dst += 48) {
        __m128i v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src) + i);
            if (SwapRedBlue)
                v[i] = swapRedBlue(v[i]);
            v[i] = compactFour(v[i]);
        }
        const __m128i out0 = _mm_or_si128(v[0], _mm_slli_si128(v[1], 12));
        const __m128i out1 = _mm_or_si128(_mm_srli_si128(v[1], 4), _mm_slli_si128(v[2], 8));
        const __m128i out2 = _mm_or_si128(_mm_srli_si128(v[2], 8), _mm_slli_si128(v[3], 4));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), out0);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst) + 1, out1);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst) + 2, out2);
    }
    return x;
}
#endif

} // namespace

void packRgb32(const uchar *src, uchar *dst, int width)
{
    int done = 0;
#if defined(LD_PIXELROWS_SSE2) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    done = packSse2<false>(src, dst, width);
#endif
    packFrom(done, src, dst, width, fetchRgb32);
}

void packRgba8888(const uchar *src, uchar *dst, int width)
{
    int done = 0;
#if defined(LD_PIXELROWS_SSE2) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    done = packSse2<true>(src, dst, width);
#endif
    packFrom(done, src, dst, width, fetchRgba8888);
}

void packRgb888(const uchar *src, uchar *dst, int width)
{
    packFrom(0, src, dst, width, [](const uchar *row, int x) {
        const uchar *p = row + kPackedBytesPerPixel * x;
        return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
    });
}

void packGrayscale8(const uchar *src, uchar *dst, int width)
{
    packFrom(0, src, dst, width, [](const uchar *row, int x) { return row[x] * 0x010101u; });
}

void packRgb16(const uchar *src, uchar *dst, int width)
{
    // The top bits of each field repeat in its low bits.
    packFrom(0, src, dst, width, [](const uchar *row, int x) {
        const quint32 c = reinterpret_cast<const quint16 *>(row)[x];
        return ((c << 3) & 0xf8) | ((c >> 2) & 0x7) | ((c << 5) & 0xfc00) | ((c >> 1) & 0x300)
            | ((c << 8) & 0xf80000) | ((c << 3) & 0x70000);
    });
}

void packIndexed8(const uchar *src, uchar *dst, int width, const quint32 *table)
{
    packFrom(0, src, dst, width, [table](const uchar *row, int x) { return table[row[x]]; });
}

void unpack(const uchar *src, uchar *dst, int count)
{
    for (int i = 0; i < count; ++i, src += kPackedBytesPerPixel, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = 0xff;
    }
}

void fillOpaqueBlack(uchar *dst, int count)
{
    for (int i = 0; i < count; ++i, dst += 4) {
        dst[0] = dst[1] = dst[2] = 0;
        dst[3] = 0xff;
    }
}

} // namespace PixelRows
