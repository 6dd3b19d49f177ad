#pragma once

// A StashHandler talking to a simulated device through a message proxy, and helpers that
// run a write or read sequence to its end and record what the host saw.

#include "lvnservermessageproxy.h"
#include "simulateddevice.h"
#include "stashhandler.h"
#include "stashtestdata.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace StashTestData {

const QString rigDevKey = QStringLiteral("trel-7");
constexpr unsigned char rigDevIndex = 2;

struct DeviceRig {
    explicit DeviceRig(qint64 capacity = SimulatedDevice::DefaultCapacity)
        : device(capacity)
    {
        key.devKey = rigDevKey;
        key.devIndex = rigDevIndex;
        handler.setDevbaseInfo(key);
    }

    SimulatedDevice device;
    LVNServerMessageProxy proxy { &device };
    StashHandler handler { &proxy };
    DevKeyInfo key;
};

// What a host saw of one read sequence, in order: "E" for an empty list, "L" for a list,
// "F" for signal_readFinished.
struct ReadOutcome {
    QStringList signalOrder;
    QList<QByteArray> sections; // copies of the arrays of the list, if one came
    QList<QPair<QString, QByteArray>> reported; // signal_sectionRead, in order
    int finishedCount = 0;
    bool ok = false;
    int failedStep = -1;
    bool timedOut = false;
    bool reportedDuringStart = false;

    int emptyCount() const { return signalOrder.count(QStringLiteral("E")); }
    bool gotList() const { return signalOrder.contains(QStringLiteral("L")); }
};

// Starts a read with `start` (default: readsoftspace) and waits for signal_readFinished.
template<typename Start>
ReadOutcome runReadWith(StashHandler &handler, Start start, int timeoutMs = 5000)
{
    ReadOutcome outcome;
    QEventLoop loop;
    const QMetaObject::Connection results = QObject::connect(
        &handler, &StashHandler::signal_retureReadResult, [&](QList<QByteArray *> list) {
            outcome.signalOrder << (list.isEmpty() ? QStringLiteral("E") : QStringLiteral("L"));
            for (const QByteArray *array : list)
                outcome.sections << (array ? *array : QByteArray("<null>"));
        });
    const QMetaObject::Connection sections
        = QObject::connect(&handler, &StashHandler::signal_sectionRead,
                           [&](const QString &type, const QByteArray &data) {
                               outcome.reported << qMakePair(type, data);
                           });
    const QMetaObject::Connection finished = QObject::connect(
        &handler, &StashHandler::signal_readFinished, [&](bool ok, int failedStep) {
            outcome.signalOrder << QStringLiteral("F");
            ++outcome.finishedCount;
            outcome.ok = ok;
            outcome.failedStep = failedStep;
            loop.quit();
        });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
        outcome.timedOut = true;
        loop.quit();
    });
    start();
    // Reports should never come from inside the starting call.
    outcome.reportedDuringStart = !outcome.signalOrder.isEmpty();
    if (outcome.finishedCount == 0) {
        timer.start(timeoutMs);
        loop.exec();
    }
    // Whatever is queued already would show up here as a second report.
    QCoreApplication::processEvents();
    QObject::disconnect(results);
    QObject::disconnect(sections);
    QObject::disconnect(finished);
    return outcome;
}

inline ReadOutcome runRead(StashHandler &handler, int timeoutMs = 5000)
{
    return runReadWith(
        handler, [&handler]() { handler.readsoftspace(); }, timeoutMs);
}

// Writes the built image with WriteHeader and returns the reports that arrived
// (normally exactly one list).
inline QList<QList<bool>> runWrite(StashHandler &handler, DevKeyInfo &key, int timeoutMs = 5000)
{
    QSignalSpy spy(&handler, &StashHandler::signal_retureWriteResult);
    QList<QByteArray *> images;
    handler.getListofResuit(images);
    handler.WriteHeader(key, images.value(0) ? *images.value(0) : QByteArray());
    QList<QList<bool>> reports;
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return reports;
    QCoreApplication::processEvents();
    for (const QList<QVariant> &arguments : qAsConst(spy))
        reports << arguments.at(0).value<QList<bool>>();
    return reports;
}

// What a host saw of one write sequence: the result lists, how it finished and the
// progress reports, each checked to arrive on the handler's thread.
struct WriteOutcome {
    QList<QList<bool>> results;
    int finishedCount = 0;
    bool ok = false;
    int failedStep = -1;
    bool verified = false;
    QList<QPair<qint64, qint64>> progress;
    bool reportedOffThread = false;
    bool finishedBeforeResults = false;
    bool timedOut = false;
};

inline WriteOutcome runWriteOutcome(StashHandler &handler, DevKeyInfo &key, int timeoutMs = 8000)
{
    WriteOutcome outcome;
    QEventLoop loop;
    auto onThread = [&]() {
        if (QThread::currentThread() != handler.thread())
            outcome.reportedOffThread = true;
    };
    const QMetaObject::Connection results = QObject::connect(
        &handler, &StashHandler::signal_retureWriteResult, [&](QList<bool> list) {
            onThread();
            outcome.results << list;
        });
    const QMetaObject::Connection finished = QObject::connect(
        &handler, &StashHandler::signal_writeFinished, [&](bool ok, int step, bool verified) {
            onThread();
            outcome.finishedBeforeResults = outcome.results.isEmpty();
            ++outcome.finishedCount;
            outcome.ok = ok;
            outcome.failedStep = step;
            outcome.verified = verified;
            loop.quit();
        });
    const QMetaObject::Connection progress = QObject::connect(
        &handler, &StashHandler::signal_sequenceProgress, [&](qint64 done, qint64 total) {
            onThread();
            outcome.progress.append({ done, total });
        });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
        outcome.timedOut = true;
        loop.quit();
    });
    QList<QByteArray *> images;
    handler.getListofResuit(images);
    handler.WriteHeader(key, images.value(0) ? *images.value(0) : QByteArray());
    if (outcome.finishedCount == 0) {
        timer.start(timeoutMs);
        loop.exec();
    }
    QCoreApplication::processEvents();
    QObject::disconnect(results);
    QObject::disconnect(finished);
    QObject::disconnect(progress);
    return outcome;
}

inline QList<bool> allTrue(int count)
{
    QList<bool> list;
    for (int i = 0; i < count; ++i)
        list << true;
    return list;
}

} // namespace StashTestData
