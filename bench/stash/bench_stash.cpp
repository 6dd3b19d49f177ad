// Building a software-space image (ConstractData) for one section of 8 bytes to
// 8 MiB, beside liblzma compressing the same bytes with the same settings (raw
// LZMA1, dictionary 16 MiB, lc 3, lp 0, pb 2, nice length 32), and beside the LZMA
// SDK's one-call encoder given the full 16 MiB dictionary, which is what the LZMA
// library did before it fitted the window to the input.
// Figures: time per call, "bytes_out" (compressed size) and "peak_rss" (growth of
// the resident set during one call).
#include "benchdata.h"
#include "peakmemory.h"
#include "stashhandler.h"

#include <LzmaEnc.h>
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdlib>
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
    state.counters["peak_rss"] = benchmark::Counter(static_cast<double>(peak),
                                                    benchmark::Counter::kDefaults,
                                                    benchmark::Counter::kIs1024);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

void constractData(benchmark::State &state, Kind kind, int length)
{
    QByteArray data = sample(kind, length);
    const QString type = QStringLiteral("Section");
    const QString version = QStringLiteral("1001");
    StashHandler handler;
    if (!handler.AddNewFileInfo(type, version, data)) {
        state.SkipWithError("AddNewFileInfo failed (LZMA library not found?)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.ConstractData(type, version, &data, true));
    const long long peak
        = PeakMemory::ofCall([&]() { handler.ConstractData(type, version, &data, true); });
    report(state, length, static_cast<size_t>(handler.compressedSection(type)->size()), peak);
}

void compressData(benchmark::State &state, Kind kind, int length)
{
    const QByteArray data = sample(kind, length);
    StashHandler handler;
    QByteArray out;
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.CompressData(data, &out));
    const long long peak = PeakMemory::ofCall([&]() { handler.CompressData(data, &out); });
    if (out.isEmpty())
        state.SkipWithError("CompressData failed");
    report(state, length, static_cast<size_t>(out.size()), peak);
}

bool liblzmaEncode(const QByteArray &data, std::vector<uint8_t> &out, size_t &written)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 5))
        return false;
    options.dict_size = dictionary;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.nice_len = 32;
    options.mode = LZMA_MODE_NORMAL;
    options.mf = LZMA_MF_BT4;
    const lzma_filter filters[] = { { LZMA_FILTER_LZMA1, &options },
                                    { LZMA_VLI_UNKNOWN, nullptr } };
    written = 0;
    return lzma_raw_buffer_encode(filters, nullptr,
                                  reinterpret_cast<const uint8_t *>(data.constData()),
                                  static_cast<size_t>(data.size()), out.data(), &written,
                                  out.size())
        == LZMA_OK;
}

void liblzma(benchmark::State &state, Kind kind, int length)
{
    const QByteArray data = sample(kind, length);
    size_t written = 0;
    bool ok = true;
    for (auto _ : state) {
        std::vector<uint8_t> out(capacityFor(length));
        ok = liblzmaEncode(data, out, written) && ok;
    }
    const long long peak = PeakMemory::ofCall([&]() {
        std::vector<uint8_t> out(capacityFor(length));
        liblzmaEncode(data, out, written);
    });
    if (!ok)
        state.SkipWithError("lzma_raw_buffer_encode failed");
    report(state, length, written, peak);
}

void *sdkAlloc(void *, size_t size) { return size ? std::malloc(size) : nullptr; }
void sdkFree(void *, void *address) { std::free(address); }
ISzAlloc sdkAllocator = { sdkAlloc, sdkFree };

// LzmaEncode with the caller's settings as they are, as the SDK's LzmaLib does.
bool sdkEncode(const QByteArray &data, std::vector<Byte> &out, SizeT &written)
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
    written = out.size();
    return LzmaEncode(out.data(), &written, reinterpret_cast<const Byte *>(data.constData()),
                      static_cast<SizeT>(data.size()), &props, header, &headerSize, 0, nullptr,
                      &sdkAllocator, &sdkAllocator)
        == SZ_OK;
}

void sdkFullDictionary(benchmark::State &state, Kind kind, int length)
{
    const QByteArray data = sample(kind, length);
    SizeT written = 0;
    bool ok = true;
    for (auto _ : state) {
        std::vector<Byte> out(capacityFor(length));
        ok = sdkEncode(data, out, written) && ok;
    }
    const long long peak = PeakMemory::ofCall([&]() {
        std::vector<Byte> out(capacityFor(length));
        sdkEncode(data, out, written);
    });
    if (!ok)
        state.SkipWithError("LzmaEncode failed");
    report(state, length, written, peak);
}

} // namespace

int main(int argc, char **argv)
{
    struct Variant
    {
        const char *name;
        void (*run)(benchmark::State &, Kind, int);
    };
    const Variant variants[] = { { "ConstractData", constractData },
                                 { "CompressData", compressData },
                                 { "liblzma", liblzma },
                                 { "SdkFullDictionary", sdkFullDictionary } };
    const int lengths[] = { 8, 4096, 1 << 20, 8 << 20 };
    for (const Kind kind : { Kind::Json, Kind::Image }) {
        for (const int length : lengths) {
            for (const Variant &variant : variants) {
                const std::string name = std::string(variant.name) + '/'
                    + (kind == Kind::Json ? "json" : "image") + '/' + std::to_string(length);
                benchmark::RegisterBenchmark(name.c_str(), variant.run, kind, length)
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
