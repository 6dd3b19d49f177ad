#pragma once

#include "devicefaults.h"
#include "transferstatus.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>

#include <deque>
#include <memory>
#include <mutex>

class DeviceStore;
class RequestState;

// The simulated device's own side: lives on the device thread, carries out requests on the store
// and completes them, each after its planned delay and within its time budget.
class DeviceWorker : public QObject {
    Q_OBJECT

public:
    // One request as the device received it.
    struct Job {
        std::shared_ptr<RequestState> state;
        DeviceFaults::Plan plan;
        QDeadlineTimer deadline;
        int number = 0;
    };

    explicit DeviceWorker(DeviceStore *store);
    ~DeviceWorker() override;

    // Queues a job for the device thread; callable from any thread.
    void enqueue(const Job &job);
    // Starts the queued jobs; runs on the device thread.
    Q_INVOKABLE void drain();
    // Stops every timer and drops every job, queued or pending, without answering; runs on
    // the device thread before it ends. The device fails the requests still in flight.
    Q_INVOKABLE void shutDown();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Pending {
        Job job;
        int answerTimer = 0;
        int timeoutTimer = 0;
    };

    void start(const Job &job);
    void answer(Pending &pending);
    void expire(Pending &pending);
    // False, with the status of the failure, when the request is not carried out whole.
    bool carryOut(const Job &job, QByteArray *reply, TransferStatus *status) const;

    DeviceStore *m_store;
    std::mutex m_queueMutex;
    std::deque<Job> m_queue;
    QHash<int, Pending> m_pending;
    QHash<int, int> m_timers;
};
