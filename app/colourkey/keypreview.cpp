#include "colourkey/keypreview.h"

#include <QPixelFormat>
#include <QPixmap>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PREVIEW_WITH_SSE2 1
#else
#define PREVIEW_WITH_SSE2 0
#endif

// GCC and Clang on x86 build an AVX2 form of the row beside the SSE2 one and choose
// between them at run time.
#if PREVIEW_WITH_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define PREVIEW_WITH_AVX2 1
#else
#define PREVIEW_WITH_AVX2 0
#endif

namespace {

constexpr quint32 kRgbMask = 0x00ffffffu;

// The square colour at column x of a row in band (0 or 1: even or odd row of squares).
quint32 squareAt(int x, int band)
{
    return ((x / KeyPreview::kSquare + band) & 1) ? KeyPreview::kDarkSquare
                                                  : KeyPreview::kLightSquare;
}

// The 32-bit formats hold the value pixel() reads (premultiplied ones as stored), so the
// colour of a pixel is its low 24 bits.
void previewSpan(const quint32 *src, quint32 *dst, int from, int to, int band, quint32 rgb)
{
    for (int x = from; x < to; ++x)
        dst[x] = (src[x] & kRgbMask) == rgb ? squareAt(x, band) : src[x];
}

#if PREVIEW_WITH_SSE2
// Eight pixels (one square's width) per step; returns the number of pixels done.
int previewRowSse2(const quint32 *src, quint32 *dst, int width, int band, quint32 rgb)
{
    static_assert(KeyPreview::kSquare == 8, "one step covers one square");
    const __m128i rgbMask = _mm_set1_epi32(int(kRgbMask));
    const __m128i key = _mm_set1_epi32(int(rgb));
    const __m128i squares[2] = { _mm_set1_epi32(int(KeyPreview::kLightSquare)),
                                 _mm_set1_epi32(int(KeyPreview::kDarkSquare)) };
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x + 4));
        const __m128i square = squares[(x / 8 + band) & 1];
        const __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(p0, rgbMask), key);
        const __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(p1, rgbMask), key);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x),
                         _mm_or_si128(_mm_and_si128(m0, square), _mm_andnot_si128(m0, p0)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x + 4),
                         _mm_or_si128(_mm_and_si128(m1, square), _mm_andnot_si128(m1, p1)));
    }
    return x;
}
#endif

#if PREVIEW_WITH_AVX2
// One square's width (eight pixels) per vector, two squares per step.
__attribute__((target("avx2"))) int previewRowAvx2(const quint32 *src, quint32 *dst, int width,
                                                   int band, quint32 rgb)
{
    const __m256i rgbMask = _mm256_set1_epi32(int(kRgbMask));
    const __m256i key = _mm256_set1_epi32(int(rgb));
    const __m256i light = _mm256_set1_epi32(int(KeyPreview::kLightSquare));
    const __m256i dark = _mm256_set1_epi32(int(KeyPreview::kDarkSquare));
    // The squares of a step: even, then odd, from the band's first square.
    const __m256i first = band ? dark : light;
    const __m256i second = band ? light : dark;
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + x));
        const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + x + 8));
        const __m256i m0 = _mm256_cmpeq_epi32(_mm256_and_si256(p0, rgbMask), key);
        const __m256i m1 = _mm256_cmpeq_epi32(_mm256_and_si256(p1, rgbMask), key);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x),
                            _mm256_blendv_epi8(p0, first, m0));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x + 8),
                            _mm256_blendv_epi8(p1, second, m1));
    }
    return x;
}

bool cpuHasAvx2()
{
    return __builtin_cpu_supports("avx2");
}
#endif

} // namespace

const QImage &KeyPreview::image(const QPixmap &shown, QRgb key)
{
    const qint64 sourceKey = shown.cacheKey();
    if (m_image.isNull() || sourceKey != m_sourceKey || (key & kRgbMask) != m_key) {
        render(shown.toImage(), key, m_image);
        m_sourceKey = sourceKey;
        m_key = key & kRgbMask;
    }
    return m_image;
}

void KeyPreview::clear()
{
    m_image = QImage();
    m_sourceKey = 0;
}

void KeyPreview::render(const QImage &source, QRgb key, QImage &target)
{
    if (source.isNull()) {
        target = QImage();
        return;
    }
    QImage converted;
    const QImage *from = &source;
    switch (source.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        // Into the 32-bit format whose pixel() values are those of the source.
        if (!source.hasAlphaChannel())
            converted = source.convertToFormat(QImage::Format_RGB32);
        else if (source.pixelFormat().premultiplied() == QPixelFormat::Premultiplied)
            converted = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        else
            converted = source.convertToFormat(QImage::Format_ARGB32);
        from = &converted;
        break;
    }
    const QImage::Format format = from->format();
    if (target.size() != from->size() || target.format() != format || !target.isDetached())
        target = QImage(from->size(), format);
    if (target.isNull())
        return; // out of memory: nothing to draw
    target.setDevicePixelRatio(from->devicePixelRatio());

    const quint32 rgb = key & kRgbMask;
    const int width = from->width();
#if PREVIEW_WITH_AVX2
    const bool avx2 = cpuHasAvx2();
#endif
    for (int y = 0; y < from->height(); ++y) {
        const auto *src = reinterpret_cast<const quint32 *>(from->constScanLine(y));
        auto *dst = reinterpret_cast<quint32 *>(target.scanLine(y));
        const int band = (y / kSquare) & 1;
        int done = 0;
#if PREVIEW_WITH_AVX2
        if (avx2)
            done = previewRowAvx2(src, dst, width, band, rgb);
#endif
#if PREVIEW_WITH_SSE2
        // Whole steps only, so the squares stay aligned to their columns.
        done += previewRowSse2(src + done, dst + done, width - done, (band + done / kSquare) & 1,
                               rgb);
#endif
        previewSpan(src, dst, done, width, band, rgb);
    }
}
