#include "simulateddevice.h"

#include "devicefaults.h"
#include "devicestore.h"
#include "deviceworker.h"
#include "protocollog.h"
#include "requeststate.h"

#include <QMetaObject>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <mutex>

struct SimulatedDevice::Private {
    explicit Private(qint64 capacity)
        : store(capacity)
    {
    }

    DeviceStore store;
    DeviceFaults faults;
    QThread thread;
    DeviceWorker *worker = nullptr;

    mutable std::mutex mutex;
    int requestCount = 0;
    QList<RequestRecord> log;
    QVector<std::shared_ptr<RequestState>> inFlight;
    QString error;
};

SimulatedDevice::SimulatedDevice(QObject *parent)
    : SimulatedDevice(DefaultCapacity, parent)
{
}

SimulatedDevice::SimulatedDevice(qint64 capacity, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(qBound<qint64>(0, capacity, MaxCapacity)))
{
    d->thread.setObjectName(QStringLiteral("SimulatedDevice"));
    d->worker = new DeviceWorker(&d->store);
    d->worker->moveToThread(&d->thread);
    d->thread.start();
}

SimulatedDevice::~SimulatedDevice()
{
    // The worker stops its timers and drops its jobs on the device thread, and is deleted
    // once that thread has ended: its end never depends on a deferred deletion being reached.
    if (d->thread.isRunning())
        QMetaObject::invokeMethod(d->worker, "shutDown", Qt::BlockingQueuedConnection);
    d->thread.quit();
    d->thread.wait();
    delete d->worker;
    d->worker = nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const std::shared_ptr<RequestState> &state : qAsConst(d->inFlight))
        state->failLater(TransferStatus::NoDevice);
    d->inFlight.clear();
}

qint64 SimulatedDevice::capacity() const
{
    return d->store.capacity();
}

bool SimulatedDevice::setStorageFile(const QString &path)
{
    QString error;
    const bool done = d->store.attachFile(path, &error);
    if (!done) {
        qCWarning(lcProtocol) << error;
        std::lock_guard<std::mutex> lock(d->mutex);
        d->error = error;
    }
    return done;
}

QString SimulatedDevice::storageFile() const
{
    return d->store.filePath();
}

QString SimulatedDevice::errorString() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->error;
}

bool SimulatedDevice::submitPackage(PackageBase *package, void *sender)
{
    const std::shared_ptr<RequestState> state = RequestState::of(package);
    if (!state || !state->claim(sender))
        return false;

    DeviceWorker::Job job;
    job.state = state;
    job.deadline = QDeadlineTimer(qMax(0, state->allowance), Qt::PreciseTimer);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        job.number = ++d->requestCount;
        RequestRecord record;
        record.number = job.number;
        record.write = state->kind == PackageBase::WriteRequest;
        record.devKey = state->devKey;
        record.devIndex = state->devIndex;
        record.allowance = state->allowance;
        record.tag = state->tag;
        record.flag = state->flag;
        record.offset = state->offset;
        record.length = state->length;
        d->log.append(record);
        d->inFlight.erase(
            std::remove_if(d->inFlight.begin(), d->inFlight.end(),
                           [](const std::shared_ptr<RequestState> &s) { return s->isFinished(); }),
            d->inFlight.end());
        d->inFlight.append(state);
    }
    job.plan = d->faults.planFor(job.number);
    d->worker->enqueue(job);
    return true;
}

QThread *SimulatedDevice::deviceThread() const
{
    return &d->thread;
}

QByteArray SimulatedDevice::peek(qint64 offset, qint64 length) const
{
    QByteArray bytes;
    QString error;
    d->store.read(offset, length, &bytes, &error);
    return bytes;
}

bool SimulatedDevice::poke(qint64 offset, const QByteArray &bytes)
{
    QString error;
    const bool done = d->store.write(offset, bytes, &error);
    if (!done) {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->error = error;
    }
    return done;
}

int SimulatedDevice::requestCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->requestCount;
}

QList<SimulatedDevice::RequestRecord> SimulatedDevice::requestLog() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log;
}

void SimulatedDevice::clearRequestLog()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

void SimulatedDevice::failRequest(int number)
{
    d->faults.failRequest(number);
}

void SimulatedDevice::dropRequest(int number)
{
    d->faults.dropRequest(number);
}

void SimulatedDevice::delayRequest(int number, int milliseconds)
{
    d->faults.delayRequest(number, milliseconds);
}

void SimulatedDevice::setAnswerDelay(int milliseconds)
{
    d->faults.setAnswerDelay(milliseconds);
}

void SimulatedDevice::corruptReadByte(qint64 offset, quint8 mask)
{
    d->faults.corruptReadByte(offset, mask);
}

void SimulatedDevice::corruptWriteByte(qint64 offset, quint8 mask)
{
    d->faults.corruptWriteByte(offset, mask);
}

void SimulatedDevice::cutPowerAfter(int number, int bytes)
{
    d->faults.cutPowerAfter(number, bytes);
}

void SimulatedDevice::clearFaults()
{
    d->faults.clear();
}
