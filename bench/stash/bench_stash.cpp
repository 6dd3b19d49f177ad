// The LZMA library's LzmaCompress, and building a software-space image (ConstractData:
// the section and its table) and compressing (CompressData) one section of 8 bytes to
// 64 MiB (64 MiB: LzmaCompress only), beside the floor "liblzma": xz-utils' liblzma compressing
// the same bytes with the settings the LZMA library uses (raw LZMA1 without an end mark,
// the window fitted to the input as the library fits it, lc 3, lp 0, pb 2, nice length 32,
// binary-tree match finder of 4 bytes, search depth 24) with its encoder kept from call to
// call (the library keeps its own for small windows), and beside the LZMA SDK's one-call
// encoder given the full 16 MiB dictionary, which is what the LZMA library did before it
// fitted the window to the input.
// Figures: time per call, "x_floor" (time over the floor's, the two timed in turns on the
// same bytes in this run), "floor_ms" (the floor's time per call),
// "bytes_out" (compressed size) and "peak_rss" (growth of the resident set during one
// call, measured in a fresh process; not for 64 MiB, whose calls take seconds).
#include "benchdata.h"
#include "floorratio.h"
#include "peakmemory.h"
#include "stashhandler.h"

#include <LzmaEnc.h>
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <lzmalib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned dictionary = 1u << 24;

enum class Kind { Json, Image };

QByteArray sample(Kind kind, int length)
{
    return kind == Kind::Json ? BenchData::jsonText(length) : BenchData::imageBytes(length);
}

size_t capacityFor(int length)
{
    return static_cast<size_t>(length) + static_cast<size_t>(length) / 3 + 128;
}

void report(benchmark::State &state, int length, size_t compressed, long long peak)
{
    state.counters["bytes_out"] = static_cast<double>(compressed);
    if (peak >= 0)
        state.counters["peak_rss"] = benchmark::Counter(
            static_cast<double>(peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

const QString sectionType = QStringLiteral("Section");
const QString sectionVersion = QStringLiteral("1001");

// Each variant: one call on `data`, returning the compressed size (0 on failure).
// The handler of the StashHandler variants is made by the caller, so that loading
// the LZMA library is not part of the call.
size_t constractData(StashHandler &handler, QByteArray &data)
{
    const bool built = handler.sectionList().isEmpty()
        ? handler.AddNewFileInfo(sectionType, sectionVersion, data)
        : handler.ConstractData(sectionType, sectionVersion, &data, true);
    return built ? static_cast<size_t>(handler.compressedSection(sectionType)->size()) : 0;
}

size_t compressData(StashHandler &handler, QByteArray &data)
{
    QByteArray out;
    return handler.CompressData(data, &out) ? static_cast<size_t>(out.size()) : 0;
}

// The window the LZMA library encodes with: a power of two from 4 KiB up to the input's
// length, at most the dictionary asked for.
uint32_t fittedWindow(int length)
{
    uint32_t window = 1u << 12;
    while (window < uint32_t(length) && window < dictionary)
        window <<= 1;
    return window < dictionary ? window : dictionary;
}

// liblzma's encoder kept from call to call, as a program that compresses many buffers keeps
// it: liblzma then reuses its match finder's memory instead of allocating it afresh.
struct KeptEncoder {
    lzma_stream stream = LZMA_STREAM_INIT;
    ~KeptEncoder() { lzma_end(&stream); }
};
KeptEncoder keptEncoder;

size_t liblzmaEncode(StashHandler &, QByteArray &data)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 5))
        return 0;
    options.dict_size = fittedWindow(data.size());
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.nice_len = 32;
    options.mode = LZMA_MODE_NORMAL;
    options.mf = LZMA_MF_BT4;
    options.depth = 24;
    // The uncompressed size is known, so the stream has no end mark, as the library's.
    options.ext_flags = 0;
    lzma_set_ext_size(options, uint64_t(data.size()));
    const lzma_filter filters[]
        = { { LZMA_FILTER_LZMA1EXT, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    std::vector<uint8_t> out(capacityFor(data.size()));
    lzma_stream &stream = keptEncoder.stream;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return 0;
    stream.next_in = reinterpret_cast<const uint8_t *>(data.constData());
    stream.avail_in = static_cast<size_t>(data.size());
    stream.next_out = out.data();
    stream.avail_out = out.size();
    return lzma_code(&stream, LZMA_FINISH) == LZMA_STREAM_END ? out.size() - stream.avail_out : 0;
}

// The LZMA library's own entry point, as StashHandler calls it, into a buffer like the floor's.
size_t lzmaCompress(StashHandler &, QByteArray &data)
{
    std::vector<uint8_t> out(capacityFor(data.size()));
    size_t written = out.size();
    unsigned char props[LZMALIB_PROPS_SIZE];
    size_t propsSize = sizeof props;
    return LzmaCompress(out.data(), &written, reinterpret_cast<const uint8_t *>(data.constData()),
                        static_cast<size_t>(data.size()), props, &propsSize, 5, dictionary, 3, 0, 2,
                        32, 2)
            == LZMALIB_OK
        ? written
        : 0;
}

void *sdkAlloc(void *, size_t size)
{
    return size ? std::malloc(size) : nullptr;
}
void sdkFree(void *, void *address)
{
    std::free(address);
}
ISzAlloc sdkAllocator = { sdkAlloc, sdkFree };

// LzmaEncode with the caller's settings as they are, as the SDK's own LzmaLib does.
size_t sdkFullDictionary(StashHandler &, QByteArray &data)
{
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 5;
    props.dictSize = dictionary;
    props.lc = 3;
    props.lp = 0;
    props.pb = 2;
    props.fb = 32;
    props.numThreads = 2;
    Byte header[LZMA_PROPS_SIZE];
    SizeT headerSize = LZMA_PROPS_SIZE;
    std::vector<Byte> out(capacityFor(data.size()));
    SizeT written = out.size();
    const SRes result
        = LzmaEncode(out.data(), &written, reinterpret_cast<const Byte *>(data.constData()),
                     static_cast<SizeT>(data.size()), &props, header, &headerSize, 0, nullptr,
                     &sdkAllocator, &sdkAllocator);
    return result == SZ_OK ? written : 0;
}

using Variant = size_t (*)(StashHandler &, QByteArray &);

struct Named {
    const char *name;
    Variant variant;
};
// The floor first, so that the others are reported against it.
const Named variants[] = { { "liblzma", liblzmaEncode },
                           { "LzmaCompress", lzmaCompress },
                           { "ConstractData", constractData },
                           { "CompressData", compressData },
                           { "SdkFullDictionary", sdkFullDictionary } };
const char floorVariant[] = "liblzma";
constexpr int largestLength = 64 << 20;
const char peakArgument[] = "--peak-of=";

const char *kindName(Kind kind)
{
    return kind == Kind::Json ? "json" : "image";
}

void run(benchmark::State &state, const std::string &name, Variant variant, Kind kind, int length)
{
    QByteArray data = sample(kind, length);
    StashHandler handler;
    size_t compressed = variant(handler, data);
    if (compressed == 0) {
        state.SkipWithError("compression failed (LZMA library not found?)");
        return;
    }
    if (variant == liblzmaEncode || variant == sdkFullDictionary) {
        for (auto _ : state)
            benchmark::DoNotOptimize(compressed = variant(handler, data));
    } else {
        StashHandler floorHandler;
        FloorRatio::measure(
            state, std::string(floorVariant) + name.substr(name.find('/')),
            [&] { benchmark::DoNotOptimize(compressed = variant(handler, data)); },
            [&] { benchmark::DoNotOptimize(liblzmaEncode(floorHandler, data)); });
    }
    report(state, length, compressed,
           length < largestLength ? PeakMemory::inFreshProcess(peakArgument + name) : -1);
}

// The child side of PeakMemory::inFreshProcess: prints the peak of one call of `name`.
int printPeak(const std::string &name)
{
    for (const Named &named : variants) {
        for (const Kind kind : { Kind::Json, Kind::Image }) {
            const std::string prefix = std::string(named.name) + '/' + kindName(kind) + '/';
            if (name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const int length = std::stoi(name.substr(prefix.size()));
            const long long peak = PeakMemory::measure([&](const std::function<void()> &start) {
                QByteArray data = sample(kind, length);
                StashHandler handler;
                start();
                named.variant(handler, data);
            });
            std::printf("%lld\n", peak);
            return 0;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strncmp(argv[1], peakArgument, sizeof peakArgument - 1) == 0)
        return printPeak(argv[1] + sizeof peakArgument - 1);

    const int lengths[] = { 8, 512, 4096, 16384, 65536, 262144, 1 << 20, 8 << 20, largestLength };
    for (const Kind kind : { Kind::Json, Kind::Image }) {
        for (const int length : lengths) {
            for (const Named &named : variants) {
                // At 64 MiB only the compression itself beside its floor.
                if (length == largestLength && named.variant != liblzmaEncode
                    && named.variant != lzmaCompress)
                    continue;
                const std::string name
                    = std::string(named.name) + '/' + kindName(kind) + '/' + std::to_string(length);
                auto *registered = benchmark::RegisterBenchmark(name.c_str(), run, name,
                                                                named.variant, kind, length);
                registered->Unit(benchmark::kMillisecond);
                if (named.variant != liblzmaEncode && named.variant != sdkFullDictionary) {
                    registered->UseManualTime();
                    // Calls of seconds: a few pairs rather than the one the minimum time asks.
                    if (length >= (8 << 20))
                        registered->Iterations(length == largestLength ? 2 : 3);
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
