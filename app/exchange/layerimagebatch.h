#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <memory>

class VideoControlOSD;

// The pictures of an import's records (ProjectExchange::layerImage), unpacked on the global
// thread pool while the window builds its tabs one after the other. Each record is one job;
// a few pool threads take the jobs from the first on, and take() does a job that no thread
// has begun itself, so the window never waits for a thread still to start. Inside a pool
// thread Qt's image conversion runs on that thread alone, so a small layer costs no wake-ups
// of further threads.
class LayerImageBatch {
public:
    // What the jobs read is copied here (the pixel bytes shared, not duplicated), so the
    // records may change or go while the batch runs.
    explicit LayerImageBatch(const QList<VideoControlOSD *> &records);
    // Jobs not begun are dropped; running ones finish on their own.
    ~LayerImageBatch();

    LayerImageBatch(const LayerImageBatch &) = delete;
    LayerImageBatch &operator=(const LayerImageBatch &) = delete;

    int size() const;
    // The picture of the record at index, once it is unpacked: a null image where
    // ProjectExchange::layerImage gives one, for an index out of range, and when taken before.
    QImage take(int index);

private:
    struct State;
    std::shared_ptr<State> state;
};
