// Building a software-space image of 8, 32 and 128 sections of 4 KiB, beside compressing
// the same sections' data alone with the same handler (the baseline):
// "OneByOne": one writesoftspace call per section, each rebuilding the table;
// "OneBuild": one writesoftspace call with the list, one table build at the end;
// "CompressOnly": CompressData of every section's data, nothing else.
// Figures: time per build; "per_section" (time per section; flat when the cost is linear)
// and "bytes_out" (compressed section table).
// "LargeSections": one writesoftspace call with a list of 1 or 8 sections of 8 MiB, whose
// sections are compressed at once on the machine's cores, beside its floor measured in turns
// with it: CompressData of the same sections one after another ("serial compression"), the
// time the build took when it compressed them so. "x_floor" is the build's time over the
// floor's (goal: at most 0.3 for 8 sections on 8 cores; about 1 for one section), "cores"
// the cores Qt reports.
#include "benchdata.h"
#include "floorratio.h"
#include "stashhandler.h"

#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int sectionLength = 4096;

QList<SoftSpaceSection> sectionList(int count)
{
    const QByteArray text = BenchData::jsonText(sectionLength * count);
    QList<SoftSpaceSection> list;
    for (int i = 0; i < count; ++i)
        list.append(
            { { QStringLiteral("Section%1").arg(i, 3, 10, QChar('0')), QStringLiteral("1001") },
              text.mid(i * sectionLength, sectionLength) });
    return list;
}

void report(benchmark::State &state, int count, const StashHandler *handler)
{
    state.counters["per_section"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (handler && handler->builtFileInfo())
        state.counters["bytes_out"] = double(handler->builtFileInfo()->size());
}

void BM_CompressOnly(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<SoftSpaceSection> list = sectionList(count);
    StashHandler handler;
    for (auto _ : state) {
        for (const SoftSpaceSection &section : list) {
            QByteArray compressed;
            if (!handler.CompressData(section.data, &compressed))
                state.SkipWithError("compression failed");
            benchmark::DoNotOptimize(compressed.data());
        }
    }
    report(state, count, nullptr);
}

void BM_OneByOne(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<SoftSpaceSection> list = sectionList(count);
    std::unique_ptr<StashHandler> handler;
    for (auto _ : state) {
        state.PauseTiming();
        handler = std::make_unique<StashHandler>();
        state.ResumeTiming();
        for (const SoftSpaceSection &section : list) {
            if (!handler->writesoftspace(section.data, section.typeVer))
                state.SkipWithError("build failed");
        }
    }
    report(state, count, handler.get());
}

void BM_OneBuild(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<SoftSpaceSection> list = sectionList(count);
    std::unique_ptr<StashHandler> handler;
    for (auto _ : state) {
        state.PauseTiming();
        handler = std::make_unique<StashHandler>();
        state.ResumeTiming();
        if (!handler->writesoftspaceList(list))
            state.SkipWithError("build failed");
    }
    report(state, count, handler.get());
}

void BM_LargeSections(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int length = int(state.range(1));
    const QByteArray bytes = BenchData::imageBytes(length * count);
    QList<SoftSpaceSection> list;
    for (int i = 0; i < count; ++i)
        list.append({ { QStringLiteral("Picture%1").arg(i), QStringLiteral("1") },
                      bytes.mid(i * length, length) });
    StashHandler serial;
    std::unique_ptr<StashHandler> handler;
    bool built = true;
    FloorRatio::measure(
        state, "serial compression",
        [&] {
            handler = std::make_unique<StashHandler>();
            built = handler->writesoftspaceList(list) && built;
        },
        [&] {
            for (const SoftSpaceSection &section : list) {
                QByteArray compressed;
                built = serial.CompressData(section.data, &compressed) && built;
                benchmark::DoNotOptimize(compressed.data());
            }
        });
    if (!built)
        state.SkipWithError("build failed");
    state.counters["cores"] = QThread::idealThreadCount();
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(length) * count);
}

} // namespace

// Builds of seconds: a few pairs rather than the one the minimum time asks.
BENCHMARK(BM_LargeSections)
    ->Args({ 1, 8 << 20 })
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeSections)
    ->Args({ 8, 8 << 20 })
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressOnly)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneByOne)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBuild)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
