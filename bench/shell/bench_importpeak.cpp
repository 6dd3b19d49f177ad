// Peak memory of an import in the window of a hostile project file: 150 bytes whose layer of
// 16384 x 16384 pixels holds one pixel a row, so that shown it would take 1 GiB. Beside it
// the floor: the same import of the same file cut by one byte, refused as truncated, which
// runs the same steps (load, error box, composition kept) with nothing to decode.
#include "layerdesktestaccess.h"

#include "residentmemory.h"
#include "windowsession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// VmHWM or VmRSS of this process in MiB, from /proc/self/status; -1 where there is none.
double statusMiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Starts the peak afresh from what is resident now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// How far one import of file raises the window's peak resident memory, in MiB; the error
// box it shows is closed as soon as it is up.
void BM_ImportPeak(benchmark::State &state, bool truncated)
{
    QFile source(QStringLiteral(LAYERDESK_ONE_COLUMN_PROJECT));
    if (!source.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the one-column project file is missing");
        return;
    }
    QByteArray bytes = source.readAll();
    if (truncated)
        bytes.chop(1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("project.pic"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        state.SkipWithError("could not write the project");
        return;
    }
    out.close();

    LayerDesk desk;
    desk.show();
    LayerDeskTestAccess access(desk);
    settleWindow();
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, []() {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start();
    double growth = 0;
    for (auto _ : state) {
        settleWindow();
        if (!resetPeak()) {
            state.SkipWithError("the peak of resident memory cannot be reset");
            return;
        }
        const double before = statusMiB("VmRSS");
        access.importProject({ file });
        growth = std::max(growth, statusMiB("VmHWM") - before);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["peak_growth_MiB"] = growth;
    state.counters["resident_MiB"] = residentMiB();
}

void BM_OneColumnLayer(benchmark::State &state)
{
    BM_ImportPeak(state, false);
}

void BM_Floor_TruncatedFile(benchmark::State &state)
{
    BM_ImportPeak(state, true);
}

} // namespace

BENCHMARK(BM_OneColumnLayer)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_TruncatedFile)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
