// Writing a software space of one 1 MiB and ten 4 KiB sections to the simulated device and
// reading it back, beside the bare compression and decompression of the same bytes.
// Figures: time per call ("Build": writesoftspace of the eleven sections; "Write": the
// device write sequence; "Read": the device read sequence; "All": the three in a row), and
// for Write and Read the milliseconds each step takes, from its request being sent to the
// handler having dealt with its completion: header, uncompressed section, table, the
// 1 MiB section and one 4 KiB section (average of ten), plus "roundtrip": the average time
// from sending a request to its completion arriving on the handler's thread.
#include "benchdata.h"
#include "lvnservermessageproxy.h"
#include "simulateddevice.h"
#include "stashhandler.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int smallSections = 10;
constexpr int smallLength = 4096;
constexpr int bigLength = 1 << 20;
constexpr int steps = 3 + 1 + smallSections;

struct Section {
    SoftSpaceTypeVer name;
    QByteArray data;
};

// Table order: the big section first, then the small ones.
std::vector<Section> sections()
{
    std::vector<Section> list;
    list.push_back(
        { { QStringLiteral("Picture"), QStringLiteral("1") }, BenchData::imageBytes(bigLength) });
    const QByteArray text = BenchData::jsonText(smallLength * smallSections);
    for (int i = 0; i < smallSections; ++i)
        list.push_back(
            { { QStringLiteral("Text%1").arg(i, 2, 10, QChar('0')), QStringLiteral("1001") },
              text.mid(i * smallLength, smallLength) });
    return list;
}

qint64 totalLength(const std::vector<Section> &list)
{
    qint64 total = 0;
    for (const Section &section : list)
        total += section.data.size();
    return total;
}

// Timestamps of the sequence seen from the handler: a request is sent when its package
// becomes the handler's child, and completes when the queued call reaches the handler.
class StepClock : public QObject {
public:
    void start()
    {
        sent.clear();
        arrived.clear();
        clock.start();
    }
    qint64 now() const { return clock.nsecsElapsed(); }

    std::vector<qint64> sent;
    std::vector<qint64> arrived;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            sent.push_back(clock.nsecsElapsed());
        else if (event->type() == QEvent::MetaCall)
            arrived.push_back(clock.nsecsElapsed());
        return false;
    }

private:
    QElapsedTimer clock;
};

struct StepTotals {
    double stepMs[steps] = {};
    double roundTripMs = 0;
    int runs = 0;

    // Step k lasts from its request to the next request (or the end of the sequence).
    void add(const StepClock &clock, qint64 end)
    {
        if (clock.sent.size() != steps || clock.arrived.size() != steps)
            return;
        for (int k = 0; k < steps; ++k) {
            const qint64 next = k + 1 < steps ? clock.sent[k + 1] : end;
            stepMs[k] += (next - clock.sent[k]) / 1e6;
            roundTripMs += (clock.arrived[k] - clock.sent[k]) / 1e6 / steps;
        }
        ++runs;
    }

    void report(benchmark::State &state) const
    {
        if (runs == 0) {
            state.SkipWithError("steps not observed");
            return;
        }
        const char *names[] = { "header_ms", "uncompressed_ms", "table_ms", "big_section_ms" };
        for (int k = 0; k < 4; ++k)
            state.counters[names[k]] = stepMs[k] / runs;
        double small = 0;
        for (int k = 4; k < steps; ++k)
            small += stepMs[k];
        state.counters["small_section_ms"] = small / runs / smallSections;
        state.counters["roundtrip_ms"] = roundTripMs / runs;
    }
};

struct Rig {
    SimulatedDevice device { 4 * 1024 * 1024 };
    LVNServerMessageProxy proxy { &device };
    StashHandler handler { &proxy };
    DevKeyInfo key { QStringLiteral("bench"), 1 };
};

bool build(StashHandler &handler, const std::vector<Section> &list)
{
    for (const Section &section : list) {
        if (!handler.writesoftspace(section.data, section.name))
            return false;
    }
    return true;
}

// Runs the event loop until `signal` of the handler arrives; false after 60 s.
template<typename Signal, typename Start>
bool runUntil(StashHandler &handler, Signal signal, Start start)
{
    QEventLoop loop;
    bool done = false;
    QObject::connect(&handler, signal, &loop, [&]() {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    start();
    if (!done)
        loop.exec();
    return done;
}

bool writeImage(Rig &rig)
{
    QList<bool> results;
    QObject::connect(&rig.handler, &StashHandler::signal_retureWriteResult, &rig.handler,
                     [&](QList<bool> list) { results = list; });
    const bool done = runUntil(rig.handler, &StashHandler::signal_retureWriteResult, [&]() {
        rig.handler.WriteHeader(rig.key, *rig.handler.builtHeader());
    });
    QObject::disconnect(&rig.handler, &StashHandler::signal_retureWriteResult, nullptr, nullptr);
    // The results add up over sequences that follow one writesoftspace.
    return done && results.size() % (steps + 1) == 0 && !results.contains(false);
}

bool readImage(Rig &rig)
{
    bool ok = false;
    QObject::connect(&rig.handler, &StashHandler::signal_readFinished, &rig.handler,
                     [&](bool success, int) { ok = success; });
    const bool done = runUntil(rig.handler, &StashHandler::signal_readFinished,
                               [&]() { rig.handler.readsoftspace(); });
    QObject::disconnect(&rig.handler, &StashHandler::signal_readFinished, nullptr, nullptr);
    return done && ok;
}

void processed(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_Compress(benchmark::State &state)
{
    const std::vector<Section> list = sections();
    StashHandler handler;
    QByteArray out;
    for (auto _ : state) {
        for (const Section &section : list) {
            if (!handler.CompressData(section.data, &out)) {
                state.SkipWithError("compression failed (LZMA library not found?)");
                return;
            }
        }
    }
    processed(state, totalLength(list));
}

void BM_Decompress(benchmark::State &state)
{
    const std::vector<Section> list = sections();
    StashHandler handler;
    std::vector<QByteArray> streams;
    QByteArray props;
    for (const Section &section : list) {
        QByteArray stream;
        if (!handler.CompressData(section.data, &stream)) {
            state.SkipWithError("compression failed (LZMA library not found?)");
            return;
        }
        streams.push_back(stream);
    }
    props = handler.compressProps();
    QByteArray out;
    for (auto _ : state) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!handler.DecompressData(&streams[i], &out,
                                        static_cast<unsigned int>(list[i].data.size()),
                                        reinterpret_cast<const unsigned char *>(props.constData()),
                                        static_cast<unsigned int>(props.size()))) {
                state.SkipWithError("decompression failed");
                return;
            }
        }
    }
    processed(state, totalLength(list));
}

void BM_Build(benchmark::State &state)
{
    const std::vector<Section> list = sections();
    for (auto _ : state) {
        StashHandler handler;
        if (!build(handler, list)) {
            state.SkipWithError("build failed (LZMA library not found?)");
            return;
        }
    }
    processed(state, totalLength(list));
}

void BM_Write(benchmark::State &state)
{
    const std::vector<Section> list = sections();
    Rig rig;
    if (!build(rig.handler, list)) {
        state.SkipWithError("build failed (LZMA library not found?)");
        return;
    }
    StepClock clock;
    rig.handler.installEventFilter(&clock);
    StepTotals totals;
    for (auto _ : state) {
        clock.start();
        if (!writeImage(rig)) {
            state.SkipWithError("write failed");
            return;
        }
        totals.add(clock, clock.now());
    }
    totals.report(state);
    processed(state, totalLength(list));
}

void BM_Read(benchmark::State &state)
{
    const std::vector<Section> list = sections();
    Rig rig;
    if (!build(rig.handler, list) || !writeImage(rig)) {
        state.SkipWithError("build or write failed (LZMA library not found?)");
        return;
    }
    StepClock clock;
    rig.handler.installEventFilter(&clock);
    StepTotals totals;
    for (auto _ : state) {
        clock.start();
        if (!readImage(rig)) {
            state.SkipWithError("read failed");
            return;
        }
        totals.add(clock, clock.now());
    }
    totals.report(state);
    processed(state, totalLength(list));
}

void BM_All(benchmark::State &state)
{
    const std::vector<Section> list = sections();
    for (auto _ : state) {
        Rig rig;
        if (!build(rig.handler, list) || !writeImage(rig) || !readImage(rig)) {
            state.SkipWithError("write or read failed");
            return;
        }
    }
    processed(state, totalLength(list));
}

} // namespace

BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_All)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
