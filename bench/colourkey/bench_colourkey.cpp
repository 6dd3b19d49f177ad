// Keying a layer in place (counting the pixels it replaces) beside its floor, an in-place
// pass over the same bytes (every byte read, combined with a value the compiler cannot see
// and written back, in vectors as wide as the keying's: a read-modify-write pass that leaves
// the picture as it was), and
// beside the per-pixel QColor form; and drawing the device preview of a keyed layer into the
// buffer of the previous frame beside its floor, memcpy of the layer's bytes into a second
// buffer, and beside drawing the layer without it, measured in one run. The floors are
// timed in turns with their figure ("floor_ms", "x_floor"; the label names the floor) and on
// their own rows too (BM_InPlacePass, BM_Memcpy).

#include "canvas/osditem.h"
#include "colourkey/colourkeyer.h"
#include "colourkey/keypreview.h"

#include "videocontrolosd.h"

#include "floorratio.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QStyleOptionGraphicsItem>
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <cstring>
#include <vector>

namespace {

// Noise over all components; with these ranges about an eighth of the pixels match,
// and the fill lies inside them, so every pass keys the same pixels.
const QColor rangeMin(64, 64, 64);
const QColor rangeMax(191, 191, 191);
const QColor fill(128, 128, 128);

QImage noiseImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        quint32 *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image.convertToFormat(format);
}

void perPixelKey(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (rangeMin.red() <= c.red() && c.red() <= rangeMax.red()
                && rangeMin.green() <= c.green() && c.green() <= rangeMax.green()
                && rangeMin.blue() <= c.blue() && c.blue() <= rangeMax.blue())
                image.setPixelColor(x, y, fill);
        }
    }
}

// Combined with every byte of the picture; zero, but read at run time.
volatile int passValue = 0;

// The floor of a pass that changes a picture in place: every byte read, combined with
// passValue and written back, with the widest vectors the processor has (as the keying
// takes them) or with SSE2 only, four vectors a step, as the keying's loops go. The bytes
// after the last whole step are done one by one.
void passTail(uchar *bytes, size_t from, size_t length)
{
    for (size_t i = from; i < length; ++i)
        bytes[i] = uchar(bytes[i] | uchar(passValue));
}

__attribute__((target("avx2"))) void inPlacePassAvx2(QImage &image)
{
    uchar *bytes = image.bits();
    const size_t length = size_t(image.sizeInBytes());
    const __m256i value = _mm256_set1_epi8(char(passValue));
    size_t i = 0;
    for (; i + 4 * sizeof(__m256i) <= length; i += 4 * sizeof(__m256i)) {
        auto *at = reinterpret_cast<__m256i *>(bytes + i);
        const __m256i v0 = _mm256_loadu_si256(at);
        const __m256i v1 = _mm256_loadu_si256(at + 1);
        const __m256i v2 = _mm256_loadu_si256(at + 2);
        const __m256i v3 = _mm256_loadu_si256(at + 3);
        _mm256_storeu_si256(at, _mm256_or_si256(v0, value));
        _mm256_storeu_si256(at + 1, _mm256_or_si256(v1, value));
        _mm256_storeu_si256(at + 2, _mm256_or_si256(v2, value));
        _mm256_storeu_si256(at + 3, _mm256_or_si256(v3, value));
    }
    passTail(bytes, i, length);
}

void inPlacePassSse2(QImage &image)
{
    uchar *bytes = image.bits();
    const size_t length = size_t(image.sizeInBytes());
    const __m128i value = _mm_set1_epi8(char(passValue));
    size_t i = 0;
    for (; i + 4 * sizeof(__m128i) <= length; i += 4 * sizeof(__m128i)) {
        auto *at = reinterpret_cast<__m128i *>(bytes + i);
        const __m128i v0 = _mm_loadu_si128(at);
        const __m128i v1 = _mm_loadu_si128(at + 1);
        const __m128i v2 = _mm_loadu_si128(at + 2);
        const __m128i v3 = _mm_loadu_si128(at + 3);
        _mm_storeu_si128(at, _mm_or_si128(v0, value));
        _mm_storeu_si128(at + 1, _mm_or_si128(v1, value));
        _mm_storeu_si128(at + 2, _mm_or_si128(v2, value));
        _mm_storeu_si128(at + 3, _mm_or_si128(v3, value));
    }
    passTail(bytes, i, length);
}

void inPlacePass(QImage &image, KeyingVectors vectors)
{
    if (vectors == KeyingVectors::Widest && __builtin_cpu_supports("avx2"))
        inPlacePassAvx2(image);
    else
        inPlacePassSse2(image);
}

const char inPlaceFloor[] = "in-place pass over the same bytes";
const char copyFloor[] = "memcpy of the layer's bytes";

void setBytes(benchmark::State &state, const QImage &image)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * image.sizeInBytes());
}

void BM_Memcpy(benchmark::State &state, int width, int height)
{
    const QImage image = noiseImage(width, height, QImage::Format_RGB32);
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, image);
}

void BM_InPlacePass(benchmark::State &state, int width, int height)
{
    QImage image = noiseImage(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        inPlacePass(image, KeyingVectors::Widest);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    setBytes(state, image);
}

void BM_KeyImage(benchmark::State &state, int width, int height, QImage::Format format,
                 KeyingVectors vectors)
{
    QImage image = noiseImage(width, height, format);
    image.bits(); // detached once, as the keyed copy of a layer is
    qint64 keyed = 0;
    FloorRatio::measure(
        state, inPlaceFloor,
        [&] {
            keyed = keyImageInRanges(image, rangeMin, rangeMax, fill, vectors);
            benchmark::DoNotOptimize(keyed);
            benchmark::DoNotOptimize(image.constBits());
            benchmark::ClobberMemory();
        },
        [&] {
            inPlacePass(image, vectors);
            benchmark::DoNotOptimize(image.constBits());
            benchmark::ClobberMemory();
        });
    setBytes(state, image);
    state.counters["keyed_share"] = double(keyed) / (double(width) * height);
}

// The preview of a keyed layer (the keyed pixels, about an eighth, hold the fill colour)
// rendered into the buffer of the previous frame, as a repaint of the layer does.
void BM_KeyPreview(benchmark::State &state, int width, int height, QImage::Format format)
{
    QImage layer = noiseImage(width, height, format);
    keyImageInRanges(layer, rangeMin, rangeMax, fill);
    QImage preview;
    KeyPreview::render(layer, fill.rgb(), preview);
    std::vector<uchar> copy(size_t(layer.sizeInBytes()));
    FloorRatio::measure(
        state, copyFloor,
        [&] {
            KeyPreview::render(layer, fill.rgb(), preview);
            benchmark::DoNotOptimize(preview.constBits());
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(copy.data(), layer.constBits(), copy.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    setBytes(state, layer);
}

void BM_KeyImagePerPixel(benchmark::State &state, int width, int height, QImage::Format format)
{
    QImage image = noiseImage(width, height, format);
    for (auto _ : state) {
        perPixelKey(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    setBytes(state, image);
}

// The layer item painting a keyed full-HD layer onto a canvas of its size, with a new
// pixmap each time (as after every slider step), with or without the device preview.
void BM_PaintLayer(benchmark::State &state, bool preview)
{
    QImage layer = noiseImage(1920, 1080, QImage::Format_RGB32);
    keyImageInRanges(layer, rangeMin, rangeMax, fill);
    QImage other = layer.copy();
    other.setPixel(0, 0, qRgb(1, 2, 3));
    const QPixmap pixmaps[2] = { QPixmap::fromImage(layer), QPixmap::fromImage(other) };
    VideoControlOSD record;
    record.setSelectColor(fill);
    OSDItem item;
    item.setLayerImage(layer, true);
    item.setOsdRecord(&record);
    item.setKeyPreview(preview);
    QImage canvas(layer.size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    const QStyleOptionGraphicsItem option;
    int i = 0;
    for (auto _ : state) {
        item.setPixmap(pixmaps[i++ & 1]);
        item.paint(&painter, &option, nullptr);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
    painter.end();
    item.setOsdRecord(nullptr);
    setBytes(state, layer);
}

struct NamedFormat {
    const char *name;
    QImage::Format format;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const struct {
        int width, height;
    } sizes[] = { { 1920, 1080 }, { 3840, 2160 } };
    const NamedFormat formats[] = {
        { "RGB32", QImage::Format_RGB32 },
        { "ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied },
        { "ARGB32", QImage::Format_ARGB32 },
        { "RGBA8888", QImage::Format_RGBA8888 },
        { "RGB888", QImage::Format_RGB888 },
        { "Grayscale8", QImage::Format_Grayscale8 },
        { "RGB16", QImage::Format_RGB16 },
    };
    for (const auto &s : sizes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        benchmark::RegisterBenchmark(("BM_InPlacePass/" + size).c_str(), BM_InPlacePass, s.width,
                                     s.height)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Memcpy/" + size).c_str(), BM_Memcpy, s.width, s.height)
            ->Unit(benchmark::kMillisecond);
        // The plain name is the layer format of a loaded picture.
        benchmark::RegisterBenchmark(("BM_KeyImage/" + size).c_str(), BM_KeyImage, s.width,
                                     s.height, QImage::Format_RGB32, KeyingVectors::Widest)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        // What a processor without AVX2 runs.
        benchmark::RegisterBenchmark(("BM_KeyImage/" + size + "/SSE2").c_str(), BM_KeyImage,
                                     s.width, s.height, QImage::Format_RGB32, KeyingVectors::Sse2)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (const NamedFormat &f : formats) {
            benchmark::RegisterBenchmark(("BM_KeyImage/" + size + "/" + f.name).c_str(),
                                         BM_KeyImage, s.width, s.height, f.format,
                                         KeyingVectors::Widest)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    // A loaded picture's pixmap is RGB32; one with alpha is ARGB32_Premultiplied.
    benchmark::RegisterBenchmark("BM_KeyPreview/1920x1080", BM_KeyPreview, 1920, 1080,
                                 QImage::Format_RGB32)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KeyPreview/1920x1080/ARGB32_Premultiplied", BM_KeyPreview,
                                 1920, 1080, QImage::Format_ARGB32_Premultiplied)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PaintLayer/1920x1080", BM_PaintLayer, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PaintLayer/1920x1080/preview", BM_PaintLayer, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KeyImagePerPixel/1920x1080", BM_KeyImagePerPixel, 1920, 1080,
                                 QImage::Format_RGB32)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
