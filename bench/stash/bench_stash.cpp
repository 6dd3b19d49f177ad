// Building a software-space image (ConstractData) for one section of 8 bytes to
// 8 MiB, beside liblzma compressing the same bytes with the same settings (raw
// LZMA1, dictionary 16 MiB, lc 3, lp 0, pb 2, nice length 32), and beside the LZMA
// SDK's one-call encoder given the full 16 MiB dictionary, which is what the LZMA
// library did before it fitted the window to the input.
// Figures: time per call, "bytes_out" (compressed size) and "peak_rss" (growth of
// the resident set during one call, measured in a fresh process).
#include "benchdata.h"
#include "peakmemory.h"
#include "stashhandler.h"

#include <LzmaEnc.h>
#include <benchmark/benchmark.h>
#include <lzma.h>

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

size_t liblzmaEncode(StashHandler &, QByteArray &data)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 5))
        return 0;
    options.dict_size = dictionary;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.nice_len = 32;
    options.mode = LZMA_MODE_NORMAL;
    options.mf = LZMA_MF_BT4;
    const lzma_filter filters[]
        = { { LZMA_FILTER_LZMA1, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    std::vector<uint8_t> out(capacityFor(data.size()));
    size_t written = 0;
    const lzma_ret result = lzma_raw_buffer_encode(
        filters, nullptr, reinterpret_cast<const uint8_t *>(data.constData()),
        static_cast<size_t>(data.size()), out.data(), &written, out.size());
    return result == LZMA_OK ? written : 0;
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
const Named variants[] = { { "ConstractData", constractData },
                           { "CompressData", compressData },
                           { "liblzma", liblzmaEncode },
                           { "SdkFullDictionary", sdkFullDictionary } };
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
    for (auto _ : state)
        benchmark::DoNotOptimize(compressed = variant(handler, data));
    report(state, length, compressed, PeakMemory::inFreshProcess(peakArgument + name));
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

    const int lengths[] = { 8, 4096, 65536, 1 << 20, 8 << 20 };
    for (const Kind kind : { Kind::Json, Kind::Image }) {
        for (const int length : lengths) {
            for (const Named &named : variants) {
                const std::string name
                    = std::string(named.name) + '/' + kindName(kind) + '/' + std::to_string(length);
                benchmark::RegisterBenchmark(name.c_str(), run, name, named.variant, kind, length)
                    ->Unit(benchmark::kMillisecond);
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
