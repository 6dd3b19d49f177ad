/*
 * Converts single pixel rows between QImage layouts and packed triples. Every pack kernel ends in
 * packFrom, which gets a per-format fetch and stores pixels in fours, then singly. On x86 the two
 * 32-bit kernels first run packSsse3 and pass the count it returns to packFrom as its starting
 * column, so both routes must yield the same bytes. No kernel checks its buffers: the caller
 * supplies one full row and room for the output.
 */
#include "exchange/pixelrows.h"

#include <QtEndian>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define LD_PIXELROWS_X86
#include <tmmintrin.h>
#if defined(__GNUC__) || defined(__clang__)
#include <cpuid.h>
#define LD_TARGET_SSSE3 __attribute__((target("ssse3")))
#else
#include <intrin.h>
#define LD_TARGET_SSSE3
#endif
#endif

namespace PixelRows {

namespace {

// Writes four pixel values (0xAARRGGBB) as twelve bytes B, G, R, B, G, R, ... in three
// 32-bit little-endian words.
inline void storeFour(uchar *dst, quint32 p0, quint32 p1, quint32 p2, quint32 p3)
{
    // Alpha is masked or shifted out, and each word borrows from the next pixel: p0 = 0xFF112233
    // and p1 = 0xFF445566 give 0x66112233, stored as 33 22 11 66.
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
    // Only dst moves; src stays at the row start because fetch takes the absolute column.
    dst += qsizetype(x) * kPackedBytesPerPixel;
    for (; x + 4 <= width; x += 4, dst += 12)
        storeFour(dst, fetch(src, x), fetch(src, x + 1), fetch(src, x + 2), fetch(src, x + 3));
    for (; x < width; ++x, dst += kPackedBytesPerPixel)
        storeOne(dst, fetch(src, x));
}

quint32 fetchRgb32(const uchar *src, int x)
{
    // A native-endian word already has the 0xAARRGGBB value; the alpha left in it is dropped by
    // the stores.
    return reinterpret_cast<const quint32 *>(src)[x];
}

quint32 fetchRgba8888(const uchar *src, int x)
{
    const uchar *p = src + 4 * x;
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
}

#ifdef LD_PIXELROWS_X86
bool detectSsse3()
{
    // CPUID leaf 1, ECX bit 9.
#if defined(__GNUC__) || defined(__clang__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 9));
#else
    int info[4] = {};
    __cpuid(info, 1);
    return (info[2] & (1 << 9)) != 0;
#endif
}

// Set once during static initialisation, so the kernels test a plain flag instead of running CPUID
// for each row.
const bool s_hasSsse3 = detectSsse3();

// Packs sixteen 32-bit pixels at a time: one byte shuffle per four pixels picks their blue,
// green and red bytes (in the order the shuffle gives), three 16-byte stores write them.
// Returns the pixels done.
template<bool SwapRedBlue> LD_TARGET_SSSE3 int packSsse3(const uchar *src, uchar *dst, int width)
{
    // Index -1 writes a zero byte, so each shuffled register holds 12 pixel bytes and four zero
    // bytes, which lets the shifted neighbours be joined with OR.
    const __m128i pick = SwapRedBlue
        ? _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)
        : _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // Reads 64 and writes 48 bytes a round, never past the row. Width 35 stops at x = 32 and
    // leaves three pixels to packFrom.
    for (; x + 16 <= width; x += 16, src += 64, dst += 48) {
        const auto *in = reinterpret_cast<const __m128i *>(src);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), pick);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), pick);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), pick);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), pick);
        auto *out = reinterpret_cast<__m128i *>(dst);
        // The 12-byte groups close up across the stores: a with 4 bytes of b, then 8 of b with 8
        // of c, then 4 of c with d.
        _mm_storeu_si128(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    return x;
}
#endif

} // namespace

void packRgb32(const uchar *src, uchar *dst, int width)
{
    int done = 0;
#ifdef LD_PIXELROWS_X86
    if (s_hasSsse3)
        done = packSsse3<false>(src, dst, width);
#endif
    packFrom(done, src, dst, width, fetchRgb32);
}

void packRgba8888(const uchar *src, uchar *dst, int width)
{
    int done = 0;
#ifdef LD_PIXELROWS_X86
    if (s_hasSsse3)
        done = packSsse3<true>(src, dst, width);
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
        // Red 0x8000 has the field 10000, giving 0x800000 plus the repeated bits 0x040000, so
        // 0x84; a full field 0xF800 reaches 0xFF.
        const quint32 c = reinterpret_cast<const quint16 *>(row)[x];
        return ((c << 3) & 0xf8) | ((c >> 2) & 0x7) | ((c << 5) & 0xfc00) | ((c >> 1) & 0x300)
            | ((c << 8) & 0xf80000) | ((c << 3) & 0x70000);
    });
}

void packIndexed8(const uchar *src, uchar *dst, int width, const quint32 *table)
{
    // The index is a whole byte, so a table shorter than 256 entries could be read past its end.
    packFrom(0, src, dst, width, [table](const uchar *row, int x) { return table[row[x]]; });
}

void unpack(const uchar *src, uchar *dst, int count)
{
    // Writes four bytes for every three read, so unpacking in place would overwrite pixels not yet
    // read.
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
