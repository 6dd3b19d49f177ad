// Resident memory of one layerdesk window whose undo history keeps every step it may: the
// same work beside a run whose history is emptied after each step (as an import does), so
// that the difference is what the history keeps. The history stays within its pixel budget
// and step limit, so the difference stays within the budget.
#include "layerdesktestaccess.h"
#include "resources/resources.h"
#include "undo/historylimits.h"
#include "undo/undohistory.h"

#include "colourkey/doubleslider.h"

#include "photolike.h"
#include "residentmemory.h"
#include "windowsession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>

namespace {

const double kMiB = 1024.0 * 1024.0;

// Runs step count times, emptying the history after each step unless keepHistory, and
// reports resident memory after the first and the last step and what the history holds.
void reportMemory(benchmark::State &state, LayerDeskTestAccess &access, int count, bool keepHistory,
                  const std::function<void(int)> &step)
{
    for (auto _ : state) {
        step(0);
        settleWindow();
        const double first = residentMiB();
        for (int i = 1; i < count; ++i) {
            step(i);
            if (!keepHistory)
                access.history()->clear();
            settleWindow();
        }
        const double last = residentMiB();
        state.counters["rss_first_MiB"] = first;
        state.counters["rss_last_MiB"] = last;
        state.counters["growth_MiB"] = last - first;
        state.counters["held_MiB"] = double(access.history()->heldImageBytes()) / kMiB;
        state.counters["steps_kept"] = access.history()->stack()->count();
        state.counters["budget_MiB"] = double(HistoryLimits::imageByteBudget) / kMiB;
    }
}

// Each slider step is a gesture of its own (a press on the slider before it), so that
// every step stays a step of the history.
void sliderSteps(benchmark::State &state, bool keepHistory)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    photoLike(1920, 1080, 4).save(file);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    access.loadPicture(file);
    DoubleSlider *slider = access.slider(0);
    reportMemory(state, access, 1000, keepHistory, [&](int i) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &press);
        QMetaObject::invokeMethod(&desk, "slot_setColorR", Q_ARG(int, i % 100),
                                  Q_ARG(int, 128 + i % 100));
    });
}

void pictureLoads(benchmark::State &state, bool keepHistory, int count)
{
    QTemporaryDir dir;
    const QString files[] = { dir.filePath("a.png"), dir.filePath("b.png") };
    photoLike(1920, 1080, 1).save(files[0]);
    photoLike(1920, 1080, 2).save(files[1]);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    reportMemory(state, access, count, keepHistory,
                 [&](int i) { access.loadPicture(files[i % 2]); });
}

void BM_SliderStepsHistoryEmptied(benchmark::State &state)
{
    sliderSteps(state, false);
}

void BM_SliderStepsWithHistory(benchmark::State &state)
{
    sliderSteps(state, true);
}

// The step count as the argument: 30 loads fit the history; 200 fill its budget.
void BM_PictureLoadsHistoryEmptied(benchmark::State &state)
{
    pictureLoads(state, false, int(state.range(0)));
}

void BM_PictureLoadsWithHistory(benchmark::State &state)
{
    pictureLoads(state, true, int(state.range(0)));
}

} // namespace

BENCHMARK(BM_SliderStepsHistoryEmptied)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderStepsWithHistory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLoadsHistoryEmptied)
    ->Arg(30)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLoadsWithHistory)
    ->Arg(30)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
