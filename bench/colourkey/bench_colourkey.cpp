// Keying a layer in place (counting the pixels it replaces) beside memcpy of the same
// image bytes and beside the per-pixel QColor form, and drawing the device preview of a
// keyed layer beside memcpy of its bytes and beside drawing the layer without it, measured
// in one run.

#include "canvas/osditem.h"
#include "colourkey/colourkeyer.h"
#include "colourkey/keypreview.h"

#include "videocontrolosd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QStyleOptionGraphicsItem>
#include <benchmark/benchmark.h>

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

void BM_KeyImage(benchmark::State &state, int width, int height, QImage::Format format,
                 KeyingVectors vectors)
{
    QImage image = noiseImage(width, height, format);
    image.bits(); // detached once, as the keyed copy of a layer is
    qint64 keyed = 0;
    for (auto _ : state) {
        keyed = keyImageInRanges(image, rangeMin, rangeMax, fill, vectors);
        benchmark::DoNotOptimize(keyed);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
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
    for (auto _ : state) {
        KeyPreview::render(layer, fill.rgb(), preview);
        benchmark::DoNotOptimize(preview.constBits());
        benchmark::ClobberMemory();
    }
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
        benchmark::RegisterBenchmark(("BM_Memcpy/" + size).c_str(), BM_Memcpy, s.width, s.height)
            ->Unit(benchmark::kMillisecond);
        // The plain name is the layer format of a loaded picture.
        benchmark::RegisterBenchmark(("BM_KeyImage/" + size).c_str(), BM_KeyImage, s.width,
                                     s.height, QImage::Format_RGB32, KeyingVectors::Widest)
            ->Unit(benchmark::kMillisecond);
        // What a processor without AVX2 runs.
        benchmark::RegisterBenchmark(("BM_KeyImage/" + size + "/SSE2").c_str(), BM_KeyImage,
                                     s.width, s.height, QImage::Format_RGB32, KeyingVectors::Sse2)
            ->Unit(benchmark::kMillisecond);
        for (const NamedFormat &f : formats) {
            benchmark::RegisterBenchmark(("BM_KeyImage/" + size + "/" + f.name).c_str(),
                                         BM_KeyImage, s.width, s.height, f.format,
                                         KeyingVectors::Widest)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // A loaded picture's pixmap is RGB32; one with alpha is ARGB32_Premultiplied.
    benchmark::RegisterBenchmark("BM_KeyPreview/1920x1080", BM_KeyPreview, 1920, 1080,
                                 QImage::Format_RGB32)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KeyPreview/1920x1080/ARGB32_Premultiplied", BM_KeyPreview,
                                 1920, 1080, QImage::Format_ARGB32_Premultiplied)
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
