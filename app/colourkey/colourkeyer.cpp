#include "colourkey/colourkeyer.h"

#include <array>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define KEY_WITH_SSE2 1
#else
#define KEY_WITH_SSE2 0
#endif

// GCC and Clang on x86 build an AVX2 form of the 32-bit loop beside the SSE2 one and
// choose between them at run time.
#if KEY_WITH_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KEY_WITH_AVX2 1
#else
#define KEY_WITH_AVX2 0
#endif

namespace {

// A channel matches when (value - low) <= width in unsigned arithmetic, which is
// low <= value <= low + width with a single comparison.
struct ChannelRanges {
    quint32 lowR, lowG, lowB;
    quint32 widthR, widthG, widthB;
};

// The fill value exactly as setPixelColor stores it in the given format,
// read back from a one-pixel image of that format.
template<typename T> T storedFill(QImage::Format format, const QColor &fill)
{
    QImage one(1, 1, format);
    one.fill(0);
    one.setPixelColor(0, 0, fill);
    T value;
    std::memcpy(&value, one.constScanLine(0), sizeof(T));
    return value;
}

// 32-bit pixels with the channels at bit shifts RS, GS, BS of the native word;
// the remaining byte (alpha or padding) is not compared.
// Returns the number of pixels keyed.
// Reads src and writes dst, which may be the same line.
template<int RS, int GS, int BS>
int keySpan32(const quint32 *src, quint32 *dst, int count, const ChannelRanges &ranges,
              quint32 fill)
{
    const ChannelRanges r = ranges;
    int keyed = 0;
    for (int x = 0; x < count; ++x) {
        const quint32 p = src[x];
        const quint32 inR = ((p >> RS) & 0xffu) - r.lowR <= r.widthR;
        const quint32 inG = ((p >> GS) & 0xffu) - r.lowG <= r.widthG;
        const quint32 inB = ((p >> BS) & 0xffu) - r.lowB <= r.widthB;
        const quint32 in = inR & inG & inB;
        const quint32 mask = 0u - in;
        dst[x] = (fill & mask) | (p & ~mask);
        keyed += int(in);
    }
    return keyed;
}

#if KEY_WITH_SSE2
// Four pixels per vector, on bytes: a byte b is in its range when b - low (wrapping)
// minus width, saturated at 0, is 0; the unused byte has the range 0..255, so a pixel
// is keyed when its whole 32-bit lane comes out 0; the mask (-1 per keyed lane) is
// handed back for counting.
struct Key32Sse2 {
    __m128i low, width, fill;

    __m128i operator()(__m128i p, __m128i &mask) const
    {
        const __m128i over = _mm_subs_epu8(_mm_sub_epi8(p, low), width);
        mask = _mm_cmpeq_epi32(over, _mm_setzero_si128());
        return _mm_xor_si128(p, _mm_and_si128(mask, _mm_xor_si128(p, fill)));
    }
};

int laneSum32(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

// Keys whole vectors of the line, a cache line (four vectors) per step while it can;
// returns the number of pixels done and adds those keyed to *keyedCount.
template<int RS, int GS, int BS>
int keySpan32Sse2(const quint32 *src, quint32 *dst, int count, const ChannelRanges &r, quint32 fill,
                  qint64 *keyedCount)
{
    constexpr int AS = 48 - RS - GS - BS;
    const Key32Sse2 key = { _mm_set1_epi32(int((r.lowR << RS) | (r.lowG << GS) | (r.lowB << BS))),
                            _mm_set1_epi32(int((r.widthR << RS) | (r.widthG << GS)
                                               | (r.widthB << BS) | (0xffu << AS))),
                            _mm_set1_epi32(int(fill)) };
    const __m128i *from = reinterpret_cast<const __m128i *>(src);
    __m128i *at = reinterpret_cast<__m128i *>(dst);
    // Negative counts per lane: each keyed pixel adds its mask, -1.
    __m128i keyed = _mm_setzero_si128();
    __m128i m0, m1, m2, m3;
    int x = 0;
    for (; x + 16 <= count; x += 16, at += 4, from += 4) {
        const __m128i p0 = _mm_loadu_si128(from);
        const __m128i p1 = _mm_loadu_si128(from + 1);
        const __m128i p2 = _mm_loadu_si128(from + 2);
        const __m128i p3 = _mm_loadu_si128(from + 3);
        _mm_storeu_si128(at, key(p0, m0));
        _mm_storeu_si128(at + 1, key(p1, m1));
        _mm_storeu_si128(at + 2, key(p2, m2));
        _mm_storeu_si128(at + 3, key(p3, m3));
        keyed = _mm_add_epi32(keyed, _mm_add_epi32(_mm_add_epi32(m0, m1), _mm_add_epi32(m2, m3)));
    }
    for (; x + 4 <= count; x += 4, ++at, ++from) {
        _mm_storeu_si128(at, key(_mm_loadu_si128(from), m0));
        keyed = _mm_add_epi32(keyed, m0);
    }
    *keyedCount -= laneSum32(keyed);
    return x;
}
#endif

#if KEY_WITH_AVX2
struct Key32Avx2 {
    __m256i low, width, fill;
};

__attribute__((target("avx2"))) inline __m256i key32Avx2(const Key32Avx2 &k, __m256i p,
                                                         __m256i &mask)
{
    mask = _mm256_cmpeq_epi32(_mm256_subs_epu8(_mm256_sub_epi8(p, k.low), k.width),
                              _mm256_setzero_si256());
    return _mm256_blendv_epi8(p, k.fill, mask);
}

// The SSE2 loop on eight pixels per vector.
template<int RS, int GS, int BS>
__attribute__((target("avx2"))) int keySpan32Avx2(const quint32 *src, quint32 *dst, int count,
                                                  const ChannelRanges &r, quint32 fill,
                                                  qint64 *keyedCount)
{
    constexpr int AS = 48 - RS - GS - BS;
    const Key32Avx2 k = { _mm256_set1_epi32(int((r.lowR << RS) | (r.lowG << GS) | (r.lowB << BS))),
                          _mm256_set1_epi32(int((r.widthR << RS) | (r.widthG << GS)
                                                | (r.widthB << BS) | (0xffu << AS))),
                          _mm256_set1_epi32(int(fill)) };
    const __m256i *from = reinterpret_cast<const __m256i *>(src);
    __m256i *at = reinterpret_cast<__m256i *>(dst);
    __m256i keyed = _mm256_setzero_si256();
    __m256i m0, m1, m2, m3;
    int x = 0;
    for (; x + 32 <= count; x += 32, at += 4, from += 4) {
        const __m256i p0 = _mm256_loadu_si256(from);
        const __m256i p1 = _mm256_loadu_si256(from + 1);
        const __m256i p2 = _mm256_loadu_si256(from + 2);
        const __m256i p3 = _mm256_loadu_si256(from + 3);
        _mm256_storeu_si256(at, key32Avx2(k, p0, m0));
        _mm256_storeu_si256(at + 1, key32Avx2(k, p1, m1));
        _mm256_storeu_si256(at + 2, key32Avx2(k, p2, m2));
        _mm256_storeu_si256(at + 3, key32Avx2(k, p3, m3));
        keyed = _mm256_add_epi32(
            keyed, _mm256_add_epi32(_mm256_add_epi32(m0, m1), _mm256_add_epi32(m2, m3)));
    }
    for (; x + 8 <= count; x += 8, ++at, ++from) {
        _mm256_storeu_si256(at, key32Avx2(k, _mm256_loadu_si256(from), m0));
        keyed = _mm256_add_epi32(keyed, m0);
    }
    *keyedCount -= laneSum32(
        _mm_add_epi32(_mm256_castsi256_si128(keyed), _mm256_extracti128_si256(keyed, 1)));
    return x;
}

#endif

bool useAvx2(KeyingVectors vectors)
{
#if KEY_WITH_AVX2
    return vectors == KeyingVectors::Widest && __builtin_cpu_supports("avx2");
#else
    Q_UNUSED(vectors);
    return false;
#endif
}

// Keys image in place, or, with from, reads from's lines and writes image's (of the same
// size and format); after each line, row (when set) gets it while it is still in the cache.
template<int RS, int GS, int BS>
qint64 keyRows32(QImage &image, const ChannelRanges &r, quint32 fill, KeyingVectors vectors,
                 const QImage *from = nullptr, const KeyedRow &row = KeyedRow())
{
    const int width = image.width();
    const int height = image.height();
    [[maybe_unused]] const bool avx2 = useAvx2(vectors);
    qint64 keyed = 0;
    for (int y = 0; y < height; ++y) {
        quint32 *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        const quint32 *src
            = from ? reinterpret_cast<const quint32 *>(from->constScanLine(y)) : line;
        int done = 0;
#if KEY_WITH_AVX2
        if (avx2)
            done = keySpan32Avx2<RS, GS, BS>(src, line, width, r, fill, &keyed);
#endif
#if KEY_WITH_SSE2
        done += keySpan32Sse2<RS, GS, BS>(src + done, line + done, width - done, r, fill, &keyed);
#endif
        keyed += keySpan32<RS, GS, BS>(src + done, line + done, width - done, r, fill);
        if (row)
            row(y, reinterpret_cast<const uchar *>(line));
    }
    return keyed;
}

// 24-bit pixels with the channels at byte offsets RO, GO, BO.
// Returns the number of pixels keyed.
template<int RO, int GO, int BO>
int keySpan24(uchar *line, int count, const ChannelRanges &ranges,
              const std::array<uchar, 3> &fills)
{
    const ChannelRanges r = ranges;
    const uchar f0 = fills[0], f1 = fills[1], f2 = fills[2];
    int keyed = 0;
    for (int x = 0; x < count; ++x) {
        uchar *p = line + 3 * x;
        const quint32 inR = quint32(p[RO]) - r.lowR <= r.widthR;
        const quint32 inG = quint32(p[GO]) - r.lowG <= r.widthG;
        const quint32 inB = quint32(p[BO]) - r.lowB <= r.widthB;
        const quint32 in = inR & inG & inB;
        const uchar mask = uchar(0u - in);
        const uchar p0 = p[0], p1 = p[1], p2 = p[2];
        p[0] = uchar((f0 & mask) | (p0 & ~mask));
        p[1] = uchar((f1 & mask) | (p1 & ~mask));
        p[2] = uchar((f2 & mask) | (p2 & ~mask));
        keyed += int(in);
    }
    return keyed;
}

#if KEY_WITH_SSE2
// Sixteen pixels (48 bytes) per step, as four vectors loaded 12 bytes apart so that
// each holds four whole pixels in bytes 0..11. Per byte the range test of the 32-bit
// path; a pixel is keyed when its three bytes are, spread back over the three.
// The last load reads 4 bytes past the step, so a step needs 2 more pixels after it.
// Returns the number of pixels done and adds those keyed to *keyedCount.
template<int RO, int GO, int BO>
int keySpan24Sse2(uchar *line, int count, const ChannelRanges &r, const std::array<uchar, 3> &fills,
                  qint64 *keyedCount)
{
    alignas(16) uchar low[16], width[16], fill[16], starts[16];
    uchar lowAt[3], widthAt[3];
    lowAt[RO] = uchar(r.lowR);
    lowAt[GO] = uchar(r.lowG);
    lowAt[BO] = uchar(r.lowB);
    widthAt[RO] = uchar(r.widthR);
    widthAt[GO] = uchar(r.widthG);
    widthAt[BO] = uchar(r.widthB);
    for (int i = 0; i < 16; ++i) {
        low[i] = i < 12 ? lowAt[i % 3] : 0;
        width[i] = i < 12 ? widthAt[i % 3] : 0xff;
        fill[i] = fills[size_t(i % 3)];
        starts[i] = i < 12 && i % 3 == 0 ? 0xff : 0;
    }
    const __m128i lows = _mm_load_si128(reinterpret_cast<const __m128i *>(low));
    const __m128i widths = _mm_load_si128(reinterpret_cast<const __m128i *>(width));
    const __m128i fillBytes = _mm_load_si128(reinterpret_cast<const __m128i *>(fill));
    const __m128i startBytes = _mm_load_si128(reinterpret_cast<const __m128i *>(starts));
    // A keyed pixel has 0xff in its first byte of first; those bytes masked to 1 and
    // summed (psadbw) count the pixels, in two 64-bit lanes.
    const __m128i ones = _mm_set1_epi8(1);
    __m128i keyed = _mm_setzero_si128();
    const auto key = [&](__m128i p) {
        const __m128i over = _mm_subs_epu8(_mm_sub_epi8(p, lows), widths);
        const __m128i in = _mm_cmpeq_epi8(over, _mm_setzero_si128());
        const __m128i all
            = _mm_and_si128(_mm_and_si128(in, _mm_srli_si128(in, 1)), _mm_srli_si128(in, 2));
        const __m128i first = _mm_and_si128(all, startBytes);
        keyed = _mm_add_epi64(keyed, _mm_sad_epu8(_mm_and_si128(first, ones), _mm_setzero_si128()));
        const __m128i mask
            = _mm_or_si128(_mm_or_si128(first, _mm_slli_si128(first, 1)), _mm_slli_si128(first, 2));
        return _mm_xor_si128(p, _mm_and_si128(mask, _mm_xor_si128(p, fillBytes)));
    };
    int x = 0;
    for (; x + 18 <= count; x += 16) {
        uchar *at = line + 3 * x;
        const __m128i q0 = key(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)));
        const __m128i q1 = key(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 12)));
        const __m128i q2 = key(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 24)));
        const __m128i q3 = key(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 36)));
        // Bytes 12..15 of each store hold the unchanged next bytes; the next store
        // overwrites them, and the last one writes its 12 bytes only.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at), q0);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 12), q1);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 24), q2);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 36), q3);
        const int tail = _mm_cvtsi128_si32(_mm_srli_si128(q3, 8));
        std::memcpy(at + 44, &tail, 4);
    }
    *keyedCount += _mm_cvtsi128_si32(keyed) + _mm_cvtsi128_si32(_mm_srli_si128(keyed, 8));
    return x;
}
#endif

template<int RO, int GO, int BO>
qint64 keyRows24(QImage &image, const ChannelRanges &r, const std::array<uchar, 3> &fills)
{
    const int width = image.width();
    const int height = image.height();
    qint64 keyed = 0;
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        int done = 0;
#if KEY_WITH_SSE2
        done = keySpan24Sse2<RO, GO, BO>(line, width, r, fills, &keyed);
#endif
        keyed += keySpan24<RO, GO, BO>(line + 3 * done, width - done, r, fills);
    }
    return keyed;
}

// Grey pixels read as (v, v, v): they match when v lies in all three ranges at once.
qint64 keyRowsGray(QImage &image, const ChannelRanges &r, uchar fill)
{
    const quint32 low = qMax(r.lowR, qMax(r.lowG, r.lowB));
    const quint32 high = qMin(r.lowR + r.widthR, qMin(r.lowG + r.widthG, r.lowB + r.widthB));
    if (low > high)
        return 0;
    const uchar lo = uchar(low);
    const uchar span = uchar(high - low);
    const int width = image.width();
    const int height = image.height();
    qint64 keyed = 0;
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        int rowKeyed = 0;
        for (int x = 0; x < width; ++x) {
            const uchar v = line[x];
            const bool in = uchar(v - lo) <= span;
            line[x] = in ? fill : v;
            rowKeyed += int(in);
        }
        keyed += rowKeyed;
    }
    return keyed;
}

// A 5- or 6-bit field is read as an 8-bit value by repeating its top bits
// (as QImage::pixel does); that expansion is increasing, so an 8-bit range is
// a range of field values, found once here.
void fieldRange(int bits, quint32 low8, quint32 width8, quint32 &low, quint32 &width)
{
    const quint32 high8 = low8 + width8;
    const int count = 1 << bits;
    int first = count;
    int last = -1;
    for (int f = 0; f < count; ++f) {
        const quint32 v = quint32((f << (8 - bits)) | (f >> (2 * bits - 8)));
        if (v >= low8 && v <= high8) {
            first = qMin(first, f);
            last = f;
        }
    }
    low = quint32(first);
    width = last < first ? 0 : quint32(last - first);
}

qint64 keyRows16(QImage &image, const ChannelRanges &r, quint16 fill)
{
    ChannelRanges f;
    fieldRange(5, r.lowR, r.widthR, f.lowR, f.widthR);
    fieldRange(6, r.lowG, r.widthG, f.lowG, f.widthG);
    fieldRange(5, r.lowB, r.widthB, f.lowB, f.widthB);
    if (f.lowR > 31 || f.lowG > 63 || f.lowB > 31)
        return 0; // some channel range holds no value of the format
    // 16-bit lanes throughout, so that the loop vectorises eight pixels at a time.
    const quint16 lowR = quint16(f.lowR), lowG = quint16(f.lowG), lowB = quint16(f.lowB);
    const quint16 spanR = quint16(f.widthR), spanG = quint16(f.widthG), spanB = quint16(f.widthB);
    const int width = image.width();
    const int height = image.height();
    qint64 keyed = 0;
    for (int y = 0; y < height; ++y) {
        quint16 *line = reinterpret_cast<quint16 *>(image.scanLine(y));
        int rowKeyed = 0;
        for (int x = 0; x < width; ++x) {
            const quint16 p = line[x];
            const bool inR = quint16(quint16(p >> 11) - lowR) <= spanR;
            const bool inG = quint16(quint16((p >> 5) & 0x3f) - lowG) <= spanG;
            const bool inB = quint16(quint16(p & 0x1f) - lowB) <= spanB;
            const bool in = inR & inG & inB;
            line[x] = in ? fill : p;
            rowKeyed += int(in);
        }
        keyed += rowKeyed;
    }
    return keyed;
}

} // namespace

qint64 keyImageInRanges(QImage &image, const QColor &rangeMin, const QColor &rangeMax,
                        const QColor &fill, KeyingVectors vectors)
{
    if (image.isNull() || !fill.isValid())
        return 0;
    const int lows[3] = { rangeMin.red(), rangeMin.green(), rangeMin.blue() };
    const int highs[3] = { rangeMax.red(), rangeMax.green(), rangeMax.blue() };
    for (int c = 0; c < 3; ++c) {
        if (lows[c] > highs[c])
            return 0; // an empty range matches no pixel
    }
    const ChannelRanges ranges = { quint32(lows[0]),
                                   quint32(lows[1]),
                                   quint32(lows[2]),
                                   quint32(highs[0] - lows[0]),
                                   quint32(highs[1] - lows[1]),
                                   quint32(highs[2] - lows[2]) };

    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB16:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        break;
    default:
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
        break;
    }

    const QImage::Format format = image.format();
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return keyRows32<16, 8, 0>(image, ranges, storedFill<quint32>(format, fill), vectors);
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        // Bytes R, G, B, A in memory, whatever the byte order of the word.
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            return keyRows32<0, 8, 16>(image, ranges, storedFill<quint32>(format, fill), vectors);
        return keyRows32<24, 16, 8>(image, ranges, storedFill<quint32>(format, fill), vectors);
    case QImage::Format_RGB888:
        return keyRows24<0, 1, 2>(image, ranges, storedFill<std::array<uchar, 3>>(format, fill));
    case QImage::Format_BGR888:
        return keyRows24<2, 1, 0>(image, ranges, storedFill<std::array<uchar, 3>>(format, fill));
    case QImage::Format_Grayscale8:
        return keyRowsGray(image, ranges, storedFill<uchar>(format, fill));
    case QImage::Format_RGB16:
        return keyRows16(image, ranges, storedFill<quint16>(format, fill));
    default:
        return 0;
    }
}

bool keysInOnePass(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

qint64 keyImageInRangesInto(const QImage &from, QImage &into, const QColor &rangeMin,
                            const QColor &rangeMax, const QColor &fill, const KeyedRow &row,
                            KeyingVectors vectors)
{
    if (from.isNull() || !keysInOnePass(from.format()) || into.size() != from.size()
        || into.format() != from.format() || into.bytesPerLine() != from.bytesPerLine()
        || into.constBits() == from.constBits())
        return -1;
    const int lows[3] = { rangeMin.red(), rangeMin.green(), rangeMin.blue() };
    const int highs[3] = { rangeMax.red(), rangeMax.green(), rangeMax.blue() };
    bool keys = fill.isValid();
    for (int c = 0; c < 3; ++c)
        keys = keys && lows[c] <= highs[c];
    // No pixel matches an empty range and an invalid fill changes none: the lines are
    // copied as they are, and still handed to row.
    if (!keys) {
        const size_t lineBytes = size_t(from.width()) * 4;
        for (int y = 0; y < from.height(); ++y) {
            uchar *line = into.scanLine(y);
            std::memcpy(line, from.constScanLine(y), lineBytes);
            if (row)
                row(y, line);
        }
        return 0;
    }
    const ChannelRanges ranges = { quint32(lows[0]),
                                   quint32(lows[1]),
                                   quint32(lows[2]),
                                   quint32(highs[0] - lows[0]),
                                   quint32(highs[1] - lows[1]),
                                   quint32(highs[2] - lows[2]) };
    const QImage::Format format = from.format();
    const quint32 stored = storedFill<quint32>(format, fill);
    switch (format) {
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            return keyRows32<0, 8, 16>(into, ranges, stored, vectors, &from, row);
        return keyRows32<24, 16, 8>(into, ranges, stored, vectors, &from, row);
    default:
        return keyRows32<16, 8, 0>(into, ranges, stored, vectors, &from, row);
    }
}
