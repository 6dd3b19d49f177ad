// What hostile images cost a read. "ReadHostileImage": the 46 KB image whose table lists one
// stream of 256 MiB of zeros under hundreds of type names, refused at its table; beside
// "ReadSoundImage", the read of a sound image of one 1 MiB section. Figures: time per read
// and its peak resident memory ("peak_rss"). Also the strong check of section data:
// "Crc32" of 16 MiB beside "Memcpy" of the same bytes. "ReadSharedStream/16": one stream of
// 4 MiB listed under 16 type names, beside its floor "ReadSharedStream/1", the same stream under
// one name: each distinct stream is decompressed and checked once, so the names add little.
#include "benchdata.h"
#include "datacheck.h"
#include "lvnservermessageproxy.h"
#include "peakmemory.h"
#include "simulateddevice.h"
#include "stashcraftedimage.h"
#include "stashhandler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int hostileNames = 300;
constexpr int hostileLength = 256 * 1024 * 1024;
constexpr int soundLength = 1 << 20;
constexpr int checkLength = 16 * 1024 * 1024;
constexpr int sharedLength = 4 * 1024 * 1024;

struct Rig {
    SimulatedDevice device { 4 * 1024 * 1024 };
    LVNServerMessageProxy proxy { &device };
    StashHandler handler { &proxy };
    DevKeyInfo key { QStringLiteral("bench"), 1 };
};

// One stream listed under `names` type names, all at offset 8192.
QByteArray sharedStreamImage(StashHandler &handler, const QByteArray &data, int names)
{
    QList<StashTestData::CraftedRecord> records;
    for (int i = 0; i < names; ++i)
        records << StashTestData::crafted(QStringLiteral("T%1").arg(i, 4, 10, QChar('0')),
                                          QStringLiteral("1"), 8192, data);
    return StashTestData::craftImage(handler, records);
}

// Reads the rig's device once; the step that failed, 0 on success, -1 without an answer.
int readOnce(Rig &rig)
{
    int failedStep = -1;
    QEventLoop loop;
    const QMetaObject::Connection connection = QObject::connect(
        &rig.handler, &StashHandler::signal_readFinished, &loop, [&](bool, int step) {
            failedStep = step;
            loop.quit();
        });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    rig.handler.setDevbaseInfo(rig.key);
    rig.handler.readsoftspace();
    loop.exec();
    QObject::disconnect(connection);
    return failedStep;
}

void measureRead(benchmark::State &state, const QByteArray &image, int expectedStep)
{
    Rig rig;
    if (image.isEmpty() || !rig.device.poke(0, image)) {
        state.SkipWithError("image not built (LZMA library or xz not found?)");
        return;
    }
    long long peak = 0;
    for (auto _ : state) {
        int step = -1;
        peak = qMax(peak, PeakMemory::measure([&](const std::function<void()> &start) {
                        start();
                        step = readOnce(rig);
                    }));
        if (step != expectedStep) {
            state.SkipWithError(
                ("unexpected outcome of the read: step " + std::to_string(step)).c_str());
            return;
        }
    }
    state.counters["image_bytes"] = image.size();
    state.counters["peak_rss"] = benchmark::Counter(
        static_cast<double>(peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// The raw LZMA stream of 256 MiB of zeros, made by xz (the same format, far faster on zeros
// than an encoder with a window of the whole input); empty without xz.
QByteArray zerosStream()
{
    QProcess xz;
    xz.start(QStringLiteral("sh"),
             { QStringLiteral("-c"),
               QStringLiteral("head -c %1 /dev/zero | xz --format=raw "
                              "--lzma1=preset=6,dict=16MiB,lc=3,lp=0,pb=2")
                   .arg(hostileLength) });
    if (!xz.waitForFinished(120000) || xz.exitCode() != 0)
        return QByteArray();
    return xz.readAllStandardOutput();
}

void BM_ReadHostileImage(benchmark::State &state)
{
    StashHandler handler;
    QList<StashTestData::CraftedRecord> records;
    const QByteArray stream = zerosStream();
    for (int i = 0; i < hostileNames && !stream.isEmpty(); ++i) {
        records << StashTestData::crafted(QStringLiteral("T%1").arg(i, 4, 10, QChar('0')),
                                          QStringLiteral("1"), 8192, QByteArray());
        records.last().stream = stream;
        records.last().srcLength = hostileLength;
        records.last().crc = QStringLiteral("-");
    }
    // Refused at the table, step 3.
    measureRead(state,
                records.isEmpty() ? QByteArray() : StashTestData::craftImage(handler, records), 3);
}

void BM_ReadSoundImage(benchmark::State &state)
{
    StashHandler handler;
    measureRead(state, sharedStreamImage(handler, BenchData::imageBytes(soundLength), 1), 0);
}

void BM_ReadSharedStream(benchmark::State &state)
{
    StashHandler handler;
    const QByteArray data = BenchData::imageBytes(sharedLength);
    QByteArray stream;
    QList<StashTestData::CraftedRecord> records;
    for (int i = 0; i < state.range(0) && handler.CompressData(data, &stream); ++i) {
        records << StashTestData::crafted(QStringLiteral("T%1").arg(i, 4, 10, QChar('0')),
                                          QStringLiteral("1"), 8192, data);
        records.last().stream = stream;
    }
    measureRead(state,
                records.isEmpty() ? QByteArray() : StashTestData::craftImage(handler, records), 0);
}

void BM_Crc32(benchmark::State &state)
{
    const QByteArray data = BenchData::imageBytes(checkLength);
    for (auto _ : state)
        benchmark::DoNotOptimize(DataCheck::crc32(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * checkLength);
}

void BM_Memcpy(benchmark::State &state)
{
    const QByteArray data = BenchData::imageBytes(checkLength);
    QByteArray target(checkLength, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), data.constData(), static_cast<size_t>(checkLength));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * checkLength);
}

} // namespace

BENCHMARK(BM_ReadHostileImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadSoundImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadSharedStream)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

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
