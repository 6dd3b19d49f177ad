// Saving and loading a project of 50 layers of 1920 x 1080 through the control library, beside
// bare zstd on the same bytes (same level, the frames written one after the other, with a plain
// QFile and with the same atomic QSaveFile as the library) and a plain write and read of the raw
// packed bytes. Counters: file size and compression ratio. The library's save and load are
// also timed in turns with their floors ("floor_ms", "x_floor", the label names them): the
// atomic bare-zstd save, and the bare-zstd load into 50 layers. No load's clock includes the
// freeing of the layers it made (the library's loads leave it out, so the floors do too).

#include "control.h"
#include "floorratio.h"

#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <zstd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One packed layer is 1920 * 1080 * 3 = 6,220,800 bytes and a project of 50 is 311,040,000, both
// well within an int. The int sizes and the int read offset in readZstd() depend on that, so check
// them before raising these figures.
constexpr int kLayers = 50;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kZstdLevel = 1; // the level of the control library

// Packed pixels (blue, green, red) of an image whose rows have no padding.
QByteArray packed(const QImage &image)
{
    // Format_BGR888 keeps the bytes in the order blue, green, red and has no alpha, so whatever
    // alpha the source had does not reach the file.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    QByteArray bytes(kWidth * kHeight * 3, Qt::Uninitialized);
    for (int y = 0; y < kHeight; ++y)
        memcpy(bytes.data() + y * kWidth * 3, bgr.constScanLine(y), kWidth * 3);
    return bytes;
}

// An OSD-like layer: a transparent-black field with a few framed boxes and bars.
QByteArray flatLayer(int index)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(255, 255, 255), 4));
    for (int i = 0; i < 6; ++i) {
        // The hue repeats every 9 layers and the box height every 5, so layer 45 looks like layer
        // 0 again. Bare zstd gains nothing from such repeats, as it compresses each layer on its
        // own.
        painter.setBrush(QColor::fromHsv((index * 40 + i * 60) % 360, 200, 230));
        painter.drawRect(100 + i * 290, 80 + (i % 3) * 300, 240, 120 + index % 5 * 10);
    }
    painter.fillRect(0, kHeight - 90, kWidth, 90, QColor(20, 40, 120));
    painter.setBrush(QColor(250, 200, 0));
    painter.drawEllipse(QPoint(kWidth - 200, 200), 120, 120);
    painter.end();
    return packed(image);
}

// A photo-like layer: smooth gradients with a few levels of noise on every pixel.
QByteArray photoLayer(int index)
{
    QByteArray bytes(kWidth * kHeight * 3, Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(bytes.data());
    // A xorshift generator, which would stay at zero if it started there; these seeds are far from
    // zero for every index. A fixed seed per layer gives different noise in each layer but the
    // same bytes on every run.
    quint32 state = 2463534242u + quint32(index);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // One value from 0 to 15 is shared by all three components. At x = 800, y = 100, index
            // = 2 and noise 5 the pixel is blue 107, green 25, red 80. The mask wraps sums above
            // 255: blue can reach 239 + 15 + 49 = 303, which becomes 47.
            const int noise = int(state & 15);
            *p++ = uchar((x / 8 + noise + index) & 0xff);
            *p++ = uchar((y / 5 + noise) & 0xff);
            *p++ = uchar(((x + y) / 12 + noise) & 0xff);
        }
    }
    return bytes;
}

struct Project {
    std::vector<QByteArray> layers;
    // Sum of the layers' packed sizes: the numerator of the compression ratio and the byte count
    // behind the throughput.
    qint64 rawBytes = 0;
};

Project makeProject(bool photo)
{
    Project project;
    for (int i = 0; i < kLayers; ++i) {
        project.layers.push_back(photo ? photoLayer(i) : flatLayer(i));
        project.rawBytes += project.layers.back().size();
    }
    return project;
}

// Puts the project into the DataMode singleton, from which the library's save takes its layers.
// The records are allocated here and deleted by freeModel(), so each fill needs one matching free.
void fillModel(const Project &project)
{
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (const QByteArray &layer : project.layers) {
        auto *record = new VideoControlOSD;
        record->setImage(layer);
        record->setSize(QSize(kWidth, kHeight));
        record->setCompletionImageWidth(kWidth);
        record->setOSDFileLength(layer.size());
        record->setIsAvailable(true);
        records.append(record);
        // A null source for each record keeps both lists the same length; qDeleteAll() in
        // freeModel() accepts nulls, since deleting a null pointer does nothing.
        sources.append(nullptr);
    }
    DataMode::getInstance()->setOSDInfos(records);
    DataMode::getInstance()->setSourcedatList(sources);
}

void freeModel()
{
    // The objects are deleted before clearDataModel() because their pointers are fetched from the
    // model's own lists.
    qDeleteAll(DataMode::getInstance()->getOSDInfos());
    qDeleteAll(DataMode::getInstance()->getSourcedatList());
    DataMode::getInstance()->clearDataModel();
}

// Call this after the timing loop, when the iteration count is final, and while the caller's
// QTemporaryDir still exists, since its destructor removes the file. Throughput counts raw bytes,
// not compressed ones. For 311,040,000 raw bytes in a file of 104,857,600, file_MB is 100 and the
// ratio about 2.97.
void reportFile(benchmark::State &state, const QString &path, qint64 rawBytes)
{
    const qint64 size = QFileInfo(path).size();
    state.counters["file_MB"] = double(size) / (1 << 20);
    state.counters["ratio"] = double(rawBytes) / double(size);
    state.SetBytesProcessed(qint64(state.iterations()) * rawBytes);
}

void saveControl(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.pic"));
    // Filled once, outside the loop, so building the records is not timed; each iteration saves
    // the same model over the same path.
    fillModel(*project);
    for (auto _ : state) {
        if (!Control::getInstance()->savaOSDfile(path))
            state.SkipWithError(qPrintable(Control::getInstance()->errorString()));
    }
    reportFile(state, path, project->rawBytes);
    freeModel();
}

void loadControl(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.pic"));
    fillModel(*project);
    // The library writes its own input here, and the model is then emptied so that the first load
    // starts from the same state as the later ones.
    Control::getInstance()->savaOSDfile(path);
    freeModel();
    for (auto _ : state) {
        if (!Control::getInstance()->loadOSDfile(path))
            state.SkipWithError(qPrintable(Control::getInstance()->errorString()));
        state.PauseTiming();
        freeModel();
        state.ResumeTiming();
    }
    reportFile(state, path, project->rawBytes);
}

// Bare zstd: each layer compressed on its own, written as a 4-byte length and the frame;
// atomically (QSaveFile, which also syncs the file to disk) or with a plain QFile.
void writeZstd(const QString &path, const Project &project, bool atomic = false)
{
    ZSTD_CCtx *context = ZSTD_createCCtx();
    QFile plain(path);
    QSaveFile saving(path);
    // Both objects name the same path, but only the chosen one is opened. The reference to their
    // common base class lets one loop write through either.
    QFileDevice &file = atomic ? static_cast<QFileDevice &>(saving) : plain;
    file.open(QIODevice::WriteOnly);
    QByteArray frame;
    for (const QByteArray &layer : project.layers) {
        // ZSTD_compressBound() gives the worst-case size, so even noise that does not shrink fits.
        // Only the first `size` bytes of the buffer are written.
        frame.resize(int(ZSTD_compressBound(size_t(layer.size()))));
        const size_t size = ZSTD_compressCCtx(context, frame.data(), size_t(frame.size()),
                                              layer.constData(), size_t(layer.size()), kZstdLevel);
        // The length lets readZstd() find the next frame: a frame of 1000 bytes is preceded by E8
        // 03 00 00.
        char length[4];
        qToLittleEndian<quint32>(quint32(size), length);
        file.write(length, 4);
        file.write(frame.constData(), qint64(size));
    }
    ZSTD_freeCCtx(context);
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit();
    // without this call the data would be discarded. The plain QFile is closed by its destructor.
    if (atomic)
        saving.commit();
}

// The plain QFile leaves out the sync and the rename, so the gap to saveZstdAtomic() is the cost
// of replacing the file atomically.
void saveZstd(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.zst"));
    for (auto _ : state)
        writeZstd(path, *project);
    reportFile(state, path, project->rawBytes);
}

void saveZstdAtomic(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.zst"));
    for (auto _ : state)
        writeZstd(path, *project, true);
    reportFile(state, path, project->rawBytes);
}

// Reads the bare-zstd file into one array per layer.
void readZstd(const QString &path, ZSTD_DCtx *context, std::vector<QByteArray> &layers)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    // Steps from length to length until fewer than 4 bytes remain. With frames of 1000 and 500
    // bytes, `at` goes 0, 4, 1004, 1008, 1508 and ends at the file size.
    for (int at = 0; at + 4 <= all.size();) {
        const auto size = int(qFromLittleEndian<quint32>(all.constData() + at));
        at += 4;
        // The one-shot compression in writeZstd() stores the raw size in the frame header, so the
        // array can be allocated at its exact size. This reader is meant for files from
        // writeZstd() only.
        const auto raw = ZSTD_getFrameContentSize(all.constData() + at, size_t(size));
        QByteArray layer(int(raw), Qt::Uninitialized);
        ZSTD_decompressDCtx(context, layer.data(), size_t(layer.size()), all.constData() + at,
                            size_t(size));
        // Layers are appended, so the caller has to empty the vector between reads or it grows by
        // 50 with every iteration.
        layers.push_back(layer);
        at += size;
    }
}

void loadZstd(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.zst"));
    writeZstd(path, *project);
    // One context serves all iterations, which keeps its creation off the clock.
    ZSTD_DCtx *context = ZSTD_createDCtx();
    std::vector<QByteArray> layers;
    for (auto _ : state) {
        readZstd(path, context, layers);
        benchmark::DoNotOptimize(layers.data());
        state.PauseTiming();
        layers.clear();
        state.ResumeTiming();
    }
    ZSTD_freeDCtx(context);
    reportFile(state, path, project->rawBytes);
}

// The library's save beside the atomic bare-zstd save, in turns.
void saveControlBesideZstd(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.pic"));
    const QString floorPath = dir.filePath(QStringLiteral("project.zst"));
    fillModel(*project);
    // In the lambda the save stands before `&& saved`, so it still runs after an earlier failure.
    // The other way round, the short circuit would skip the work and the remaining iterations
    // would time nothing.
    bool saved = true;
    FloorRatio::measure(
        state, "bare zstd, atomic save",
        [&] { saved = Control::getInstance()->savaOSDfile(path) && saved; },
        [&] { writeZstd(floorPath, *project, true); });
    if (!saved)
        state.SkipWithError(qPrintable(Control::getInstance()->errorString()));
    reportFile(state, path, project->rawBytes);
    freeModel();
}

// The library's load beside the bare-zstd load, in turns; the layers of both are freed off
// the clocks.
void loadControlBesideZstd(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.pic"));
    const QString floorPath = dir.filePath(QStringLiteral("project.zst"));
    fillModel(*project);
    Control::getInstance()->savaOSDfile(path);
    freeModel();
    // A plain write is enough here: the bytes are the same as in the atomic one, and only reading
    // them is timed.
    writeZstd(floorPath, *project);
    ZSTD_DCtx *context = ZSTD_createDCtx();
    std::vector<QByteArray> layers;
    bool loaded = true;
    FloorRatio::measure(
        state, "bare zstd load",
        [&] { loaded = Control::getInstance()->loadOSDfile(path) && loaded; },
        [&] {
            readZstd(floorPath, context, layers);
            benchmark::DoNotOptimize(layers.data());
        },
        [&] {
            // Cleared only after both loads have run, as the floor goes first in every other
            // iteration. The next pair then starts with an empty model and an empty vector.
            freeModel();
            layers.clear();
        });
    ZSTD_freeDCtx(context);
    if (!loaded)
        state.SkipWithError(qPrintable(Control::getInstance()->errorString()));
    reportFile(state, path, project->rawBytes);
}

// No lengths are stored, because every layer has the same fixed size; loadRaw() cuts the file into
// pieces of kWidth * kHeight * 3 bytes.
void writeRaw(const QString &path, const Project &project)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (const QByteArray &layer : project.layers)
        file.write(layer);
}

void saveRaw(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.raw"));
    for (auto _ : state)
        writeRaw(path, *project);
    reportFile(state, path, project->rawBytes);
}

void loadRaw(benchmark::State &state, const Project *project)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.raw"));
    writeRaw(path, *project);
    for (auto _ : state) {
        // Opening the file belongs to the timed work, as it does in readZstd().
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        std::vector<QByteArray> layers;
        for (int i = 0; i < kLayers; ++i)
            layers.push_back(file.read(kWidth * kHeight * 3));
        benchmark::DoNotOptimize(layers.data());
        state.PauseTiming();
        layers.clear();
        state.ResumeTiming();
    }
    reportFile(state, path, project->rawBytes);
}

} // namespace

int main(int argc, char **argv)
{
    const struct {
        const char *name;
        void (*run)(benchmark::State &, const Project *);
    } cases[] = {
        { "BM_ControlSave", saveControl },
        { "BM_ZstdSave", saveZstd },
        { "BM_ZstdSaveAtomic", saveZstdAtomic },
        { "BM_RawSave", saveRaw },
        { "BM_ControlLoad", loadControl },
        { "BM_ZstdLoad", loadZstd },
        { "BM_RawLoad", loadRaw },
    };
    // The registered benchmarks keep pointers to these two projects, so both must live until the
    // run has ended. Together they hold about 622 MB of pixels.
    const Project flat = makeProject(false);
    const Project photo = makeProject(true);
    for (const Project *project : { &flat, &photo }) {
        for (const auto &entry : cases) {
            const std::string name = std::string(entry.name)
                + (project == &photo ? "/photo" : "/flat") + "/50x1920x1080";
            // Real time is used because waiting for the disk does not show up as CPU time.
            benchmark::RegisterBenchmark(name.c_str(), entry.run, project)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        const std::string suffix
            = std::string(project == &photo ? "/photo" : "/flat") + "/50x1920x1080";
        // These two are registered apart from the table because FloorRatio::measure() sets each
        // iteration's time itself, which needs manual time.
        benchmark::RegisterBenchmark(("BM_ControlSaveBesideZstd" + suffix).c_str(),
                                     saveControlBesideZstd, project)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_ControlLoadBesideZstd" + suffix).c_str(),
                                     loadControlBesideZstd, project)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows from argv; anything left over ends the program
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
