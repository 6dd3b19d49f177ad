/*
 * Runs requests against the store with timers instead of blocking waits. enqueue passes a job to
 * the device thread, where drain hands it to start, which arms an answer timer and a timeout
 * timer. timerEvent then leads to answer or expire, and whichever completes the RequestState first
 * decides the result. m_pending holds jobs by number and m_timers maps timer ids to those numbers,
 * so numbers must be unique among pending jobs. Both tables belong to the device thread and have
 * no lock; m_queueMutex guards just m_queue.
 */
#include "deviceworker.h"

#include "devicestore.h"
#include "protocollog.h"
#include "requeststate.h"

#include <QMetaObject>
#include <QTimerEvent>

DeviceWorker::DeviceWorker(DeviceStore *store)
    : m_store(store)
{
}

// shutDown has stopped the timers on the device thread; requests still pending are failed
// by the device afterwards.
DeviceWorker::~DeviceWorker() = default;

void DeviceWorker::shutDown()
{
    for (auto it = m_timers.constBegin(); it != m_timers.constEnd(); ++it)
        killTimer(it.key());
    m_timers.clear();
    m_pending.clear();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // A drain event that is already posted then finds an empty queue and does nothing.
    m_queue.clear();
}

void DeviceWorker::enqueue(const Job &job)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(job);
    }
    // The jobs travel through the guarded queue, the event only wakes the device thread.
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void DeviceWorker::drain()
{
    // The queue is swapped out so that start runs without the lock: it may complete a request at
    // once, and a direct receiver that sends another would deadlock in enqueue.
    std::deque<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        jobs.swap(m_queue);
    }
    for (const Job &job : jobs)
        start(job);
}

void DeviceWorker::start(const Job &job)
{
    // Checked before the fault plan, so a request without a budget ends as TimedOut even if the
    // device is unpowered.
    if (job.state->allowance <= 0) {
        qCDebug(lcProtocol) << "request" << job.number << "has no time budget";
        job.state->complete(TransferStatus::TimedOut, QByteArray());
        return;
    }
    if (job.plan.unpowered) {
        qCDebug(lcProtocol) << "request" << job.number << "reaches a device without power";
        job.state->complete(TransferStatus::NoDevice, QByteArray());
        return;
    }
    Pending pending;
    pending.job = job;
    // A dropped request gets no answer timer, so its timeout is what ends it.
    if (!job.plan.drop)
        pending.answerTimer = startTimer(job.plan.delay, Qt::PreciseTimer);
    // Uses what is left of the deadline, so time spent in the queue counts: 30 ms into a 100 ms
    // deadline, the timer runs for 70 ms.
    pending.timeoutTimer
        = startTimer(int(qMax<qint64>(0, job.deadline.remainingTime())), Qt::PreciseTimer);
    // startTimer returns 0 on failure. Without both needed timers the request might never end, so
    // it fails now, before anything is entered in the tables.
    if ((!job.plan.drop && pending.answerTimer == 0) || pending.timeoutTimer == 0) {
        qCWarning(lcProtocol) << "no timer for request" << job.number;
        if (pending.answerTimer)
            killTimer(pending.answerTimer);
        if (pending.timeoutTimer)
            killTimer(pending.timeoutTimer);
        job.state->complete(false, QByteArray());
        return;
    }
    if (pending.answerTimer)
        m_timers.insert(pending.answerTimer, job.number);
    m_timers.insert(pending.timeoutTimer, job.number);
    m_pending.insert(job.number, pending);
}

void DeviceWorker::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // Qt timers repeat until killed; each one here is meant to fire once.
    killTimer(id);
    const auto timer = m_timers.find(id);
    if (timer == m_timers.end())
        return;
    const int number = timer.value();
    m_timers.erase(timer);
    const auto found = m_pending.find(number);
    if (found == m_pending.end())
        return;
    Pending &pending = found.value();
    if (id == pending.answerTimer) {
        pending.answerTimer = 0;
        answer(pending);
    } else if (id == pending.timeoutTimer) {
        pending.timeoutTimer = 0;
        expire(pending);
    }
    // The entry stays while a timer is still due. With a delay of 200 ms and a budget of 100 ms,
    // expire completes the request at 100, and the entry goes after answer has run at 200.
    if (pending.answerTimer == 0 && pending.timeoutTimer == 0)
        m_pending.erase(found);
}

void DeviceWorker::answer(Pending &pending)
{
    QByteArray reply;
    TransferStatus status = TransferStatus::Error;
    const bool success = carryOut(pending.job, &reply, &status);
    if (!pending.job.state->complete(success ? TransferStatus::Completed : status, reply))
        qCDebug(lcProtocol) << "late answer to request" << pending.job.number << "dropped";
    // Cancels the timeout and clears its id, so that timerEvent can erase the entry.
    if (pending.timeoutTimer) {
        killTimer(pending.timeoutTimer);
        m_timers.remove(pending.timeoutTimer);
        pending.timeoutTimer = 0;
    }
}

void DeviceWorker::expire(Pending &pending)
{
    // A delayed answer stays scheduled: the device still carries the request out, but its
    // answer finds the request completed and is dropped.
    if (pending.job.state->complete(TransferStatus::TimedOut, QByteArray()))
        qCDebug(lcProtocol) << "request" << pending.job.number << "timed out after"
                            << pending.job.state->allowance << "ms";
}

bool DeviceWorker::carryOut(const Job &job, QByteArray *reply, TransferStatus *status) const
{
    *status = TransferStatus::Error;
    const RequestState &request = *job.state;
    if (job.plan.fail) {
        qCDebug(lcProtocol) << "request" << job.number << "failed as planned";
        return false;
    }
    QString error;
    if (request.kind == PackageBase::WriteRequest) {
        if (request.length != request.payload.size()) {
            qCDebug(lcProtocol) << "request" << job.number << "gives length" << request.length
                                << "for" << request.payload.size() << "bytes";
            return false;
        }
        // Works on a copy, so the request's payload stays as sent. Each planned mask is XORed into
        // the byte at its device offset: for a write at 100, key 102 with mask 0x01 turns a third
        // byte of 0x10 into 0x11. The altered byte is what the store keeps.
        QByteArray stored = request.payload;
        for (auto it = job.plan.writeCorruption.lowerBound(request.offset);
             it != job.plan.writeCorruption.end() && it.key() < request.offset + stored.size();
             ++it)
            stored[int(it.key() - request.offset)]
                = char(quint8(stored.at(int(it.key() - request.offset))) ^ it.value());
        // A torn write: the power goes after the first bytes, which stay where they landed.
        const bool torn = job.plan.tornBytes >= 0;
        // With tornBytes 2, a 4-byte write stores 2 bytes and still fails with NoDevice. 0 stores
        // nothing, and a negative value means no power loss.
        if (torn)
            stored.truncate(qMin(job.plan.tornBytes, int(stored.size())));
        if (!m_store->write(request.offset, stored, &error)) {
            qCDebug(lcProtocol) << "request" << job.number << error;
            return false;
        }
        if (torn) {
            qCDebug(lcProtocol) << "power lost during request" << job.number << "after"
                                << stored.size() << "bytes";
            *status = TransferStatus::NoDevice;
        }
        return !torn;
    }
    // A read cut by a power loss returns no bytes at all, whatever the value of tornBytes.
    if (job.plan.tornBytes >= 0) {
        qCDebug(lcProtocol) << "power lost during request" << job.number;
        *status = TransferStatus::NoDevice;
        return false;
    }
    if (!m_store->read(request.offset, request.length, reply, &error)) {
        qCDebug(lcProtocol) << "request" << job.number << error;
        return false;
    }
    // The sum is taken in qint64 so that it cannot overflow an int. The masks below change the
    // reply alone; the store keeps its bytes.
    const qint64 end = qint64(request.offset) + reply->size();
    for (auto it = job.plan.corruption.lowerBound(request.offset);
         it != job.plan.corruption.end() && it.key() < end; ++it)
        (*reply)[int(it.key() - request.offset)]
            = char(quint8((*reply)[int(it.key() - request.offset)]) ^ it.value());
    return true;
}
