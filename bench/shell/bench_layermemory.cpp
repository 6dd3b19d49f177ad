// Resident memory of one layerdesk window over a long session: the figure after the
// first step beside the figure after many, for each kind of work a user repeats. Every
// step settles with a trim of the heap (settleWindow), so that memory an earlier case freed
// is not taken again unseen: each case reads the same in the suite and alone.
#include "exchange/layerrecords.h"
#include "exchange/projectexchange.h"
#include "layerdesktestaccess.h"
#include "resources/resources.h"

#include "control.h"
#include "datamode.h"
#include "videocontrolosd.h"

#include "photolike.h"
#include "residentmemory.h"
#include "windowsession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace {

// Runs step count times and reports resident memory after the first and the last.
void reportGrowth(benchmark::State &state, int count, const std::function<void(int)> &step)
{
    for (auto _ : state) {
        step(0);
        settleWindow();
        const double first = residentMiB();
        for (int i = 1; i < count; ++i) {
            step(i);
            settleWindow();
        }
        const double last = residentMiB();
        state.counters["rss_first_MiB"] = first;
        state.counters["rss_last_MiB"] = last;
        state.counters["steps"] = count;
        state.counters["ratio"] = first > 0 ? last / first : 0;
    }
}

void BM_PictureLoads(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString files[] = { dir.filePath("a.png"), dir.filePath("b.png") };
    photoLike(1920, 1080, 1).save(files[0]);
    photoLike(1920, 1080, 2).save(files[1]);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    reportGrowth(state, 100, [&](int i) { access.loadPicture(files[i % 2]); });
}

void BM_AcceptedCrops(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    photoLike(1920, 1080, 3).save(file);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    access.loadPicture(file);
    OSDItem *item = access.items(0).value(0);
    const QImage loaded = item->loadedImage();
    reportGrowth(state, 100, [&](int i) {
        const QRect rect(i % 50, i % 30, 800, 600);
        item->slot_applyCutImage(loaded.copy(rect), rect);
    });
}

void BM_SliderSteps(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    photoLike(1920, 1080, 4).save(file);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    access.loadPicture(file);
    reportGrowth(state, 1000, [&](int i) {
        QMetaObject::invokeMethod(&desk, "slot_setColorR", Q_ARG(int, i % 100),
                                  Q_ARG(int, 128 + i % 100));
    });
}

// What one large layer adds to the window's resident memory, beside its floor w·h·4 (the
// layer's pixels held once, 4 bytes each): after the picture is loaded, and after one
// slider step keys it (range 0: the layer keyed, its unkeyed pixels kept for later steps).
void BM_LayerAtFloor(benchmark::State &state)
{
    const bool keyed = state.range(0) != 0;
    const int width = 4096;
    const int height = 3072;
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    photoLike(width, height, 5).save(file);
    for (auto _ : state) {
        LayerDesk desk;
        LayerDeskTestAccess access(desk);
        settleWindow();
        const double before = residentMiB();
        access.loadPicture(file);
        if (keyed)
            QMetaObject::invokeMethod(&desk, "slot_setColorR", Q_ARG(int, 0), Q_ARG(int, 128));
        settleWindow();
        const double grown = residentMiB() - before;
        const double floorMiB = double(width) * height * 4 / (1024.0 * 1024.0);
        state.counters["layer_MiB"] = grown;
        state.counters["floor_whx4_MiB"] = floorMiB;
        state.counters["ratio"] = grown / floorMiB;
    }
}

// A project of ten full-HD picture layers written with the project file library.
bool writeProject(const QString &file)
{
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (int i = 0; i < 10; ++i) {
        records << LayerRecords::newPictureRecord(photoLike(1920, 1080, 10 + i), false);
        sources << nullptr;
    }
    DataMode::getInstance()->setOSDInfos(records);
    DataMode::getInstance()->setSourcedatList(sources);
    const bool saved = ProjectExchange::save(file).saved;
    DataMode::getInstance()->clearDataModel();
    qDeleteAll(records);
    return saved;
}

void BM_ProjectImports(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("project.pic");
    if (!writeProject(file)) {
        state.SkipWithError("could not write the project");
        return;
    }
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    reportGrowth(state, 20, [&](int) { access.importProject({ file }); });
}

} // namespace

BENCHMARK(BM_PictureLoads)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcceptedCrops)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderSteps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerAtFloor)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectImports)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
