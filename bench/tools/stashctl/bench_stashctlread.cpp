// Peak resident memory of "stashctl read" ("peak_rss"), run as a user runs it on images of the
// first release: "ReadImage/0" one section of 100 MiB, "ReadImage/1" three of 30 MiB. Beside it
// its floor "floor_rss": the peak of "stashctl read" on an image of one one-byte section (the
// program itself) plus the largest section of the image, which a read must hold to check it.
// "whole_image" is what a read holding every section would need above the program.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr long long mib = 1024 * 1024;

struct Image {
    const char *file;
    long long largest;
    long long whole;
};

const Image images[] = { { "release1-one-100mib.bin", 100 * mib, 100 * mib },
                         { "release1-three-30mib.bin", 30 * mib, 90 * mib } };

// Runs stashctl with `arguments`; its peak resident memory in bytes, -1 when it failed.
long long peakOf(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    std::string program = STASHCTL_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string &argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage { };
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void BM_ReadImage(benchmark::State &state)
{
    const Image &image = images[state.range(0)];
    QTemporaryDir dir;
    const QString device = dir.filePath("dev.bin");
    const QString tiny = dir.filePath("tiny.bin");
    QFile file(dir.filePath("one.bin"));
    if (!dir.isValid() || !QFile::copy(QStringLiteral(IMAGE_DIR "/") + image.file, device)
        || !file.open(QIODevice::WriteOnly) || file.write("x", 1) != 1) {
        state.SkipWithError("cannot prepare the devices");
        return;
    }
    file.close();
    QFile::setPermissions(device, QFile::ReadOwner | QFile::WriteOwner);
    if (peakOf({ "write", tiny.toStdString(), "T", "1", file.fileName().toStdString() }) < 0) {
        state.SkipWithError("cannot write the one-byte image");
        return;
    }
    long long peak = 0;
    long long base = 0;
    for (auto _ : state) {
        const QString out = dir.filePath("out");
        QDir(out).removeRecursively();
        const long long read = peakOf({ "read", device.toStdString(), out.toStdString() });
        const long long program
            = peakOf({ "read", tiny.toStdString(), dir.filePath("tinyout").toStdString() });
        if (read < 0 || program < 0) {
            state.SkipWithError("stashctl read failed");
            return;
        }
        peak = std::max(peak, read);
        base = std::max(base, program);
    }
    using benchmark::Counter;
    state.counters["peak_rss"] = Counter(double(peak), Counter::kDefaults, Counter::kIs1024);
    state.counters["floor_rss"]
        = Counter(double(base + image.largest), Counter::kDefaults, Counter::kIs1024);
    state.counters["whole_image"]
        = Counter(double(base + image.whole), Counter::kDefaults, Counter::kIs1024);
}

} // namespace

BENCHMARK(BM_ReadImage)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
