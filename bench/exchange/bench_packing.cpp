// Packing and unpacking of layer pixels beside their floors and beside the per-pixel
// definition (pixel()/setPixel()). Packing writes 3 bytes a pixel: its floor is memcpy of
// w*h*3 bytes ("BM_Memcpy3Bpx"); unpacking writes the 4 bytes a pixel of the image: its floor
// is memcpy of the image's bytes ("BM_Memcpy"). Each floor is also timed in turns with its
// figure ("floor_ms", "x_floor"; the label names the floor), into a buffer kept between
// calls. Packing into a new array is timed beside packing into a reused one
// ("BM_PackPixelsNewArray"), which is what fresh mappings of large arrays cost.

#include "exchange/pixelpacking.h"

#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "floorratio.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// A photo-like ARGB32 picture: gradients with some noise, as a loaded PNG gives it.
QImage testImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(rng.bounded(16));
            line[x] = qRgb((x + noise) & 0xff, (y + noise) & 0xff, (x + y) & 0xff);
        }
    }
    return image;
}

void memcpyImage(benchmark::State &state, int width, int height)
{
    const QImage image = testImage(width, height);
    const auto bytes = size_t(image.sizeInBytes());
    std::unique_ptr<uchar[]> target(new uchar[bytes]);
    for (auto _ : state) {
        std::memcpy(target.get(), image.constBits(), bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(bytes));
}

const char packFloor[] = "memcpy of w*h*3 bytes";
const char unpackFloor[] = "memcpy of the image's w*h*4 bytes";

// A copy of `bytes` bytes into a buffer kept between calls, from `from` (the figure's own
// input, where it is large enough) or from a buffer of its own.
struct Copy {
    explicit Copy(size_t bytes, const uchar *from = nullptr)
        : own(from ? nullptr : new uchar[bytes]())
        , source(from ? from : own.get())
        , target(new uchar[bytes]())
        , bytes(bytes)
    {
    }
    void operator()()
    {
        std::memcpy(target.get(), source, bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    std::unique_ptr<uchar[]> own;
    const uchar *source;
    std::unique_ptr<uchar[]> target;
    size_t bytes;
};

void memcpy3Bpx(benchmark::State &state, int width, int height)
{
    Copy copy(size_t(width) * size_t(height) * 3);
    for (auto _ : state)
        copy();
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(copy.bytes));
}

void pack(benchmark::State &state, int width, int height)
{
    const QImage image = testImage(width, height);
    // The first three quarters of the bytes that packing reads.
    Copy floor(size_t(width) * size_t(height) * 3, image.constBits());
    FloorRatio::measure(
        state, packFloor,
        [&] {
            int completionWidth = 0;
            QByteArray packed = packPixels(image, &completionWidth);
            benchmark::DoNotOptimize(packed.data());
        },
        floor);
    state.SetBytesProcessed(qint64(state.iterations()) * image.sizeInBytes());
}

// Packing into a new array each time, as a layer packed for the first time is, beside packing
// the same image into one array kept between calls (packPixelsInto reusing its buffer).
void packNewArray(benchmark::State &state, int width, int height)
{
    const QImage image = testImage(width, height);
    QByteArray reused = packPixels(image, nullptr);
    FloorRatio::measure(
        state, "packPixelsInto a reused array",
        [&] {
            QByteArray packed = packPixels(image, nullptr);
            benchmark::DoNotOptimize(packed.data());
        },
        [&] {
            packPixelsInto(image, reused, nullptr);
            benchmark::DoNotOptimize(reused.data());
        });
    state.SetBytesProcessed(qint64(state.iterations()) * image.sizeInBytes());
}

void packPerPixel(benchmark::State &state, int width, int height)
{
    const QImage image = testImage(width, height);
    for (auto _ : state) {
        QByteArray packed(width * height * 3, Qt::Uninitialized);
        char *out = packed.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb p = image.pixel(x, y);
                *out++ = char(p & 0xff);
                *out++ = char((p >> 8) & 0xff);
                *out++ = char((p >> 16) & 0xff);
            }
        }
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * image.sizeInBytes());
}

void unpack(benchmark::State &state, int width, int height)
{
    const QByteArray packed = packPixels(testImage(width, height), nullptr);
    Copy floor(size_t(width) * size_t(height) * 4);
    FloorRatio::measure(
        state, unpackFloor,
        [&] {
            std::unique_ptr<QImage> image(unpackPixels(packed, width, height, width));
            benchmark::DoNotOptimize(image->constBits());
        },
        floor);
    state.SetBytesProcessed(qint64(state.iterations()) * width * height * 4);
}

void unpackPerPixel(benchmark::State &state, int width, int height)
{
    const QByteArray packed = packPixels(testImage(width, height), nullptr);
    for (auto _ : state) {
        auto image = std::make_unique<QImage>(width, height, QImage::Format_RGBA8888);
        const auto *k = reinterpret_cast<const uchar *>(packed.constData());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, k += 3)
                image->setPixel(x, y, qRgba(k[2], k[1], k[0], 255));
        }
        benchmark::DoNotOptimize(image->constBits());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * width * height * 4);
}

} // namespace

int main(int argc, char **argv)
{
    const struct {
        int width;
        int height;
    } sizes[] = { { 1920, 1080 }, { 3840, 2160 }, { 7680, 4320 } };
    const struct {
        const char *name;
        void (*run)(benchmark::State &, int, int);
        bool inTurns;
    } cases[] = {
        { "BM_Memcpy3Bpx", memcpy3Bpx, false },
        { "BM_Memcpy", memcpyImage, false },
        { "BM_PackPixels", pack, true },
        { "BM_PackPixelsNewArray", packNewArray, true },
        { "BM_UnpackPixels", unpack, true },
        { "BM_PackPixelsPerPixel", packPerPixel, false },
        { "BM_UnpackPixelsPerPixel", unpackPerPixel, false },
    };
    for (const auto &size : sizes) {
        for (const auto &entry : cases) {
            const std::string name = std::string(entry.name) + "/" + std::to_string(size.width)
                + "x" + std::to_string(size.height);
            auto *registered
                = benchmark::RegisterBenchmark(name.c_str(), entry.run, size.width, size.height);
            registered->Unit(benchmark::kMillisecond);
            if (entry.inTurns)
                registered->UseManualTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
