// One slider step of the colour-key panel over a picture layer of 1920 x 1080, 3840 x 2160
// and 7680 x 4320 (re-keying the whole layer from its unkeyed image, the pixmap and the
// record update) beside memcpy of the image bytes (timed in turns with each step: "floor_ms",
// "x_floor"), with the resident memory before the
// first step, after it, after 10 steps and after the last counted step.

#include "canvas/osditem.h"
#include "exchange/layerrecords.h"
#include "resources/resources.h"
#include "shell/layerdesk.h"

#include "floorratio.h"
#include "residentmemory.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// By then the buffers a step needs have been allocated once; they are reused from there on.
constexpr int kSettledSteps = 10;

struct LayerSize {
    int width;
    int height;
    // Steps whose resident memory is counted last (fewer for the large layers, whose
    // steps take longer).
    int memorySteps;
};

const LayerSize kSizes[] = { { 1920, 1080, 1000 }, { 3840, 2160, 200 }, { 7680, 4320, 50 } };

// A loaded picture is an RGB32 image; noise over all components.
QImage noiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

// The window with one picture layer in its first tab, kept for all runs of the benchmark
// so that the memory figures count every step of the process.
class SliderSteps {
public:
    explicit SliderSteps(const LayerSize &size)
        : memorySteps(size.memorySteps)
    {
        const QImage image = noiseImage(size.width, size.height);
        auto *item = new OSDItem;
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
        item->setPixmap(QPixmap::fromImage(image));
        item->setLayerImage(image, true);
        item->setOsdRecord(LayerRecords::newPictureRecord(image, false)); // freed by the window
        desk.findChild<QGraphicsView *>(QStringLiteral("pView"))->scene()->addItem(item);
        beforeFirst = residentMiB();
    }

    // Moves the red range between two intervals, as dragging its ends back and forth does.
    void step()
    {
        const bool odd = (steps & 1) != 0;
        QMetaObject::invokeMethod(&desk, "slot_setColorR", Qt::DirectConnection,
                                  Q_ARG(int, odd ? 32 : 64), Q_ARG(int, odd ? 223 : 191));
        ++steps;
        if (steps == 1)
            afterFirst = residentMiB();
        else if (steps == kSettledSteps)
            afterTen = residentMiB();
        else if (steps == memorySteps)
            afterLast = residentMiB();
    }

    const int memorySteps;
    long long steps = 0;
    double beforeFirst = -1;
    double afterFirst = -1;
    double afterTen = -1;
    double afterLast = -1;

private:
    LayerDesk desk;
};

void BM_Memcpy(benchmark::State &state, const LayerSize *size)
{
    const QImage image = noiseImage(size->width, size->height);
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * image.sizeInBytes());
}

// The window of one size, made at the first run of that size's step; a new size lets go
// of the previous one, so that each size's memory figures count only its own layer.
struct Windows {
    const LayerSize *size = nullptr;
    std::unique_ptr<SliderSteps> steps;

    SliderSteps *of(const LayerSize *wanted)
    {
        if (size != wanted) {
            steps.reset();
            size = wanted;
            steps = std::make_unique<SliderSteps>(*wanted);
        }
        return steps.get();
    }
};

void BM_SliderStep(benchmark::State &state, Windows *windows, const LayerSize *size)
{
    SliderSteps *steps = windows->of(size);
    // The floor in turns with the step: memcpy of the layer's image bytes into a buffer kept
    // between calls.
    const QImage image = noiseImage(size->width, size->height);
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    FloorRatio::measure(
        state, "memcpy of the layer's w*h*4 bytes", [steps] { steps->step(); },
        [&] {
            std::memcpy(target.data(), image.constBits(), target.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * size->width * size->height * 4);
    while (steps->steps < steps->memorySteps)
        steps->step();
    state.counters["rss_before_MiB"] = steps->beforeFirst;
    state.counters["rss_step1_MiB"] = steps->afterFirst;
    state.counters["rss_step10_MiB"] = steps->afterTen;
    state.counters["rss_last_MiB"] = steps->afterLast;
    state.counters["last_step"] = steps->memorySteps;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initLayerdeskResources();
    Windows windows;

    for (const LayerSize &size : kSizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        benchmark::RegisterBenchmark(("BM_Memcpy/" + name).c_str(), BM_Memcpy, &size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SliderStep/" + name).c_str(), BM_SliderStep, &windows,
                                     &size)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
