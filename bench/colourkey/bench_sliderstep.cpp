// One slider step of the colour-key panel over a full-HD picture layer (re-keying the
// whole layer from its unkeyed image, the pixmap and the record update) beside memcpy of
// the image bytes, with the resident memory after the first step and after 1000 steps.

#include "canvas/osditem.h"
#include "exchange/layerrecords.h"
#include "resources/resources.h"
#include "shell/layerdesk.h"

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
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kMemorySteps = 1000;
// By then the buffers of two successive steps (the one kept and the one replaced) have
// been allocated once; the heap reuses them from there on.
constexpr int kSettledSteps = 10;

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
    SliderSteps()
    {
        const QImage image = noiseImage(kWidth, kHeight);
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
        else if (steps == kMemorySteps)
            afterThousand = residentMiB();
    }

    long long steps = 0;
    double beforeFirst = -1;
    double afterFirst = -1;
    double afterTen = -1;
    double afterThousand = -1;

private:
    LayerDesk desk;
};

void BM_Memcpy(benchmark::State &state)
{
    const QImage image = noiseImage(kWidth, kHeight);
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * image.sizeInBytes());
}

void BM_SliderStep(benchmark::State &state, SliderSteps *steps)
{
    for (auto _ : state)
        steps->step();
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    while (steps->steps < kMemorySteps)
        steps->step();
    state.counters["rss_before_MiB"] = steps->beforeFirst;
    state.counters["rss_step1_MiB"] = steps->afterFirst;
    state.counters["rss_step10_MiB"] = steps->afterTen;
    state.counters["rss_step1000_MiB"] = steps->afterThousand;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initLayerdeskResources();
    SliderSteps steps;

    benchmark::RegisterBenchmark("BM_Memcpy/1920x1080", BM_Memcpy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SliderStep/1920x1080", BM_SliderStep, &steps)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
