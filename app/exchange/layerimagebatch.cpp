#include "exchange/layerimagebatch.h"

#include "exchange/projectexchange.h"

#include "videocontrolosd.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <vector>

namespace {

enum Phase : int { Waiting, Running, Done, Taken };

// Sides up to what a project file holds are unpacked here; other sizes (and records whose rows
// are shorter than the image) take ProjectExchange::layerImage, which has the last word on them.
constexpr int kDirectMaxSide = 16384;
constexpr int kPackedBytesPerPixel = 3;

// One record's picture: what its unpacking reads, and the image once unpacked.
struct Job {
    QByteArray bytes;
    QSize size;
    int completionWidth = 0;
    std::atomic<int> phase { Waiting };
    // For a direct unpacking, made by the window's thread (whose heap then frees it cheaply)
    // and filled by whichever thread runs the job; written and read under the batch's lock
    // once the job has run.
    QImage image;
};

bool unpacksDirectly(const Job &job)
{
    const int width = job.size.width();
    const int height = job.size.height();
    return !job.bytes.isEmpty() && width >= 1 && height >= 1 && width <= kDirectMaxSide
        && height <= kDirectMaxSide && job.completionWidth >= width
        && job.completionWidth <= kDirectMaxSide
        && qint64(job.bytes.size()) == qint64(job.completionWidth) * height * kPackedBytesPerPixel;
}

// Packed rows (blue, green, red) into image's opaque 0xffRRGGBB words: the pixels
// unpackPixelsRgb32 gives for a record with all its rows.
void unpackRows(const QByteArray &bytes, int completionWidth, QImage &image)
{
    const auto *src = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype stride = qsizetype(completionWidth) * kPackedBytesPerPixel;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y, src += stride) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *pixel = src;
        for (int x = 0; x < width; ++x, pixel += kPackedBytesPerPixel)
            line[x] = 0xff000000u | quint32(pixel[2]) << 16 | quint32(pixel[1]) << 8 | pixel[0];
    }
}

} // namespace

struct LayerImageBatch::State {
    explicit State(int count)
        : jobs(size_t(count))
    {
    }

    // Takes job index if it is still waiting, unpacks it and stores the picture.
    bool run(int index)
    {
        Job &job = jobs[size_t(index)];
        int waiting = Waiting;
        if (!job.phase.compare_exchange_strong(waiting, Running))
            return false;
        QImage image;
        if (job.image.isNull()) {
            image = ProjectExchange::layerImage(job.bytes, job.size, job.completionWidth);
        } else {
            // Only this thread touches the image while the job runs.
            unpackRows(job.bytes, job.completionWidth, job.image);
        }
        job.bytes = QByteArray();
        QMutexLocker locker(&lock);
        if (!image.isNull())
            job.image = std::move(image);
        job.phase = Done;
        done.wakeAll();
        return true;
    }

    // A pool thread: the next job not yet handed out, until none is left or the batch went.
    void work()
    {
        for (;;) {
            if (dropped.load())
                return;
            const int index = next.fetch_add(1);
            if (index >= int(jobs.size()))
                return;
            run(index);
        }
    }

    std::vector<Job> jobs;
    std::atomic<int> next { 0 };
    std::atomic<bool> dropped { false };
    QMutex lock;
    QWaitCondition done;
};

namespace {

// A pool thread's share of a batch: jobs until none is left.
class BatchWorker : public QRunnable {
public:
    explicit BatchWorker(std::function<void()> work)
        : work(std::move(work))
    {
    }
    void run() override { work(); }

private:
    std::function<void()> work;
};

} // namespace

LayerImageBatch::LayerImageBatch(const QList<VideoControlOSD *> &records)
    : state(std::make_shared<State>(records.size()))
{
    for (int i = 0; i < records.size(); ++i) {
        const VideoControlOSD *record = records.at(i);
        Job &job = state->jobs[size_t(i)];
        if (!record) {
            job.phase = Done;
            continue;
        }
        job.bytes = record->image();
        job.size = record->size();
        job.completionWidth = record->completionImageWidth();
        if (unpacksDirectly(job))
            job.image = QImage(job.size, QImage::Format_RGB32);
    }
    QThreadPool *pool = QThreadPool::globalInstance();
    // The window unpacks the first layer itself while the threads start on the next ones.
    const int threads = pool ? qMin(records.size() - 1, pool->maxThreadCount()) : 0;
    if (threads < 1)
        return;
    state->next = 1;
    // Fewer threads than jobs: each thread takes several layers, so a batch wakes each
    // thread once rather than once a layer.
    for (int i = 0; i < threads; ++i)
        pool->start(new BatchWorker([shared = state] { shared->work(); }));
}

LayerImageBatch::~LayerImageBatch()
{
    state->dropped = true;
}

int LayerImageBatch::size() const
{
    return int(state->jobs.size());
}

QImage LayerImageBatch::take(int index)
{
    if (index < 0 || index >= size())
        return QImage();
    Job &job = state->jobs[size_t(index)];
    state->run(index);
    QMutexLocker locker(&state->lock);
    while (job.phase != Done && job.phase != Taken)
        state->done.wait(&state->lock);
    if (job.phase == Taken)
        return QImage();
    job.phase = Taken;
    return std::move(job.image);
}
