// Project import in the window beside the project library's own load of the same file, in
// one run: time, resident memory per imported layer (into a fresh window each round) beside
// its floor w·h·4 (one 32-bit image of the layer), and the cost per tab of imports and tab
// strips of growing size.
#include "exchange/layerrecords.h"
#include "exchange/projectexchange.h"
#include "layerdesktestaccess.h"
#include "resources/resources.h"

#include "control.h"
#include "datamode.h"
#include "sourcedata.h"
#include "tablewidgetex.h"
#include "videocontrolosd.h"

#include "photolike.h"
#include "residentmemory.h"
#include "windowsession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kLayers = 10;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Lets the window finish what it deferred (items and pages it deleted later), and gives
// freed memory back to the system so that resident memory shows what is still held.
void settle()
{
    settleWindow();
}

// A project of picture layers written with the project file library.
bool writeProject(const QString &file, int layers, const QSize &size, bool photo)
{
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (int i = 0; i < layers; ++i) {
        QImage image = photo ? photoLike(size.width(), size.height(), 10 + quint32(i))
                             : QImage(size, QImage::Format_RGB32);
        if (!photo)
            image.fill(qRgb(i & 0xff, 40, 80));
        records << LayerRecords::newPictureRecord(image, false);
        sources << nullptr;
    }
    DataMode::getInstance()->setOSDInfos(records);
    DataMode::getInstance()->setSourcedatList(sources);
    const bool saved = ProjectExchange::save(file).saved;
    DataMode::getInstance()->clearDataModel();
    qDeleteAll(records);
    return saved;
}

void freeModel()
{
    qDeleteAll(DataMode::getInstance()->getOSDInfos());
    qDeleteAll(DataMode::getInstance()->getSourcedatList());
    DataMode::getInstance()->clearDataModel();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each round loads the project with the library alone, then imports it in a shown window
// (with the deferred deletions of the layers it replaced and the paint that follows); the
// medians and their ratio. Both start from a trimmed heap, so both take their memory from
// the system, and neither clock holds the trim.
// Arguments: the number of layers, their width and height.
void BM_ImportBesideLibraryLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("project.pic");
    const QSize size(int(state.range(1)), int(state.range(2)));
    if (!writeProject(file, int(state.range(0)), size, true)) {
        state.SkipWithError("could not write the project");
        return;
    }
    LayerDesk desk;
    desk.show();
    LayerDeskTestAccess access(desk);
    access.importProject({ file });
    settle();

    std::vector<double> library;
    std::vector<double> window;
    QElapsedTimer clock;
    DataMode *model = DataMode::getInstance();
    for (auto _ : state) {
        // The window's own records wait aside while the library loads into an empty model.
        const QList<VideoControlOSD *> records = model->getOSDInfos();
        const QList<SourceData *> sources = model->getSourcedatList();
        model->clearDataModel();
        clock.start();
        const bool loaded = Control::getInstance()->loadOSDfile(file);
        library.push_back(clock.nsecsElapsed() / 1e6);
        freeModel();
        model->setOSDInfos(records);
        model->setSourcedatList(sources);
        if (!loaded) {
            state.SkipWithError("the library could not load the project");
            return;
        }
        settle();
        clock.start();
        access.importProject({ file });
        finishWindowWork();
        window.push_back(clock.nsecsElapsed() / 1e6);
        settle();
    }
    state.counters["library_ms"] = median(library);
    state.counters["window_ms"] = median(window);
    state.counters["ratio"] = median(window) / median(library);
    state.SetLabel("floor: Control::loadOSDfile of the same file");
}

// Resident memory that the imported layers hold, per layer, beside the floor w·h·4 (one
// 32-bit image of the layer). Each round imports into a fresh, empty window, so that no
// round re-imports over layers of the same size whose freed memory it would take again.
void BM_ImportResidentPerLayer(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("project.pic");
    if (!writeProject(file, kLayers, QSize(kWidth, kHeight), true)) {
        state.SkipWithError("could not write the project");
        return;
    }
    const double floorMiB = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
    // One window and import beforehand: what the first of the process sets up once (fonts,
    // the style, pixmap caches) is not the layers'.
    {
        LayerDesk warm;
        warm.show();
        LayerDeskTestAccess(warm).importProject({ file });
        settle();
    }
    settle();
    std::vector<double> perLayer;
    for (auto _ : state) {
        auto desk = std::make_unique<LayerDesk>();
        desk->show();
        settle();
        const double before = residentMiB();
        LayerDeskTestAccess(*desk).importProject({ file });
        settle();
        perLayer.push_back((residentMiB() - before) / kLayers);
        desk.reset();
        settle();
    }
    state.counters["per_layer_MiB"] = median(perLayer);
    state.counters["floor_MiB"] = floorMiB;
    state.counters["x_floor"] = median(perLayer) / floorMiB;
    state.SetLabel("floor: w*h*4 bytes a layer");
}

// An import of N small layers: the time per tab stays flat when the rebuild is linear.
void BM_ImportManyLayers(benchmark::State &state)
{
    const int layers = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath("many.pic");
    if (!writeProject(file, layers, QSize(8, 8), false)) {
        state.SkipWithError("could not write the project");
        return;
    }
    LayerDesk desk;
    desk.show();
    LayerDeskTestAccess access(desk);
    std::vector<double> perTab;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        access.importProject({ file });
        settle();
        perTab.push_back(clock.nsecsElapsed() / 1e6 / layers);
    }
    state.counters["per_tab_ms"] = median(perTab);
}

void beginBatch(QTabWidget &) { }
void endBatch(QTabWidget &) { }
void beginBatch(TableWidgetEx &tabs)
{
    tabs.beginTabBatch();
}
void endBatch(TableWidgetEx &tabs)
{
    tabs.endTabBatch();
}

// The tab strip alone: N pages added to a shown TableWidgetEx and removed again, beside the
// same on a plain QTabWidget.
template<typename Tabs> void addAndClear(benchmark::State &state, bool batch)
{
    const int count = int(state.range(0));
    std::vector<double> perTab;
    QElapsedTimer clock;
    for (auto _ : state) {
        Tabs tabs(nullptr);
        tabs.resize(850, 500);
        tabs.show();
        QCoreApplication::processEvents();
        clock.start();
        if (batch)
            beginBatch(tabs);
        for (int i = 0; i < count; ++i)
            tabs.addTab(new QWidget, QStringLiteral("OSD%1").arg(i));
        if (batch)
            endBatch(tabs);
        QCoreApplication::processEvents();
        if (batch)
            beginBatch(tabs);
        while (tabs.count() > 0) {
            QWidget *page = tabs.widget(0);
            tabs.removeTab(0);
            delete page;
        }
        if (batch)
            endBatch(tabs);
        QCoreApplication::processEvents();
        perTab.push_back(clock.nsecsElapsed() / 1e6 / count);
    }
    state.counters["per_tab_ms"] = median(perTab);
}

class LayerTabs : public TableWidgetEx {
public:
    explicit LayerTabs(QWidget *parent)
        : TableWidgetEx(parent, TableWidgetLayer, QStringLiteral("OSD"))
    {
        setBMovedCornerButton(true);
    }
};

// One tab at a time, as the "+" button adds them.
void BM_TableWidgetExTabs(benchmark::State &state)
{
    addAndClear<LayerTabs>(state, false);
}

// All at once, as an import rebuilds them.
void BM_TableWidgetExTabBatch(benchmark::State &state)
{
    addAndClear<LayerTabs>(state, true);
}

void BM_QTabWidgetTabs(benchmark::State &state)
{
    addAndClear<QTabWidget>(state, false);
}

} // namespace

BENCHMARK(BM_ImportBesideLibraryLoad)
    ->Args({ kLayers, kWidth, kHeight })
    ->Args({ 8, 640, 360 })
    ->Args({ 64, 640, 360 })
    ->Args({ 256, 640, 360 })
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportResidentPerLayer)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportManyLayers)
    ->Arg(32)
    ->Arg(128)
    ->Arg(256)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetExTabs)
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetExTabBatch)
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTabWidgetTabs)
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
