#pragma once

#include "protocol_export.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class PackageBase;
class QThread;

// A stand-in for the device behind LVNServerMessageProxy: a software space of fixed capacity from
// offset 0, held in memory and optionally in a file, that answers requests on a thread of its own.
// A request completes as failed when it leaves the capacity, when its answer takes longer than its
// allowance (the late answer is then dropped), or when a planned fault says so. Destroying the
// device fails every request still in flight, from the event loop of each package's thread.
// For tests it also plans faults and gives direct access to its contents.
class PROTOCOL_EXPORT SimulatedDevice : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 DefaultCapacity = 16 * 1024 * 1024;
    static constexpr qint64 MaxCapacity = 1024 * 1024 * 1024;

    // One request as the device received it.
    struct RequestRecord {
        int number = 0;
        bool write = false;
        QString devKey;
        unsigned char devIndex = 0;
        int allowance = 0;
        QString tag;
        bool flag = false;
        int offset = 0;
        int length = 0;
    };

    // A memory-only device of DefaultCapacity bytes.
    explicit SimulatedDevice(QObject *parent = nullptr);
    // A memory-only device of capacity bytes, clamped to 0 .. MaxCapacity.
    explicit SimulatedDevice(qint64 capacity, QObject *parent = nullptr);
    ~SimulatedDevice() override;

    // The size of the software space in bytes.
    qint64 capacity() const;
    // Keeps the contents in path: loads it when it exists and writes the bytes of every write
    // into it in place (the file keeps its inode, owner and mode). An empty path makes the device
    // memory-only again. False, with errorString(), when the file cannot be read or is longer than
    // the capacity.
    bool setStorageFile(const QString &path);
    // The file given to setStorageFile, or empty.
    QString storageFile() const;
    // The reason of the last failed setStorageFile or poke.
    QString errorString() const;

    // Takes a package for answering on the device thread; sender is passed on with its completion.
    // False for a null package or one handed over before.
    bool submitPackage(PackageBase *package, void *sender);
    // The thread on which the device answers and emits completions.
    QThread *deviceThread() const;

    // Test support: length bytes of the space at offset, no faults applied; empty when outside.
    QByteArray peek(qint64 offset, qint64 length) const;
    // Test support: writes bytes at offset directly (and to the file); false when outside.
    bool poke(qint64 offset, const QByteArray &bytes);
    // Test support: the number of requests received so far; requests are numbered from 1.
    int requestCount() const;
    // Test support: every request received, in order.
    QList<RequestRecord> requestLog() const;
    // Test support: empties the request log; the numbering goes on.
    void clearRequestLog();

    // Test support: the request with this number completes as failed without being carried out.
    void failRequest(int number);
    // Test support: the request with this number is never answered; it fails by its allowance.
    void dropRequest(int number);
    // Test support: the request with this number is answered milliseconds after it arrives.
    void delayRequest(int number, int milliseconds);
    // Test support: every other request is answered milliseconds after it arrives.
    void setAnswerDelay(int milliseconds);
    // Test support: every read covering this device offset gets that byte of its reply xored with
    // mask; the contents stay as they are.
    void corruptReadByte(qint64 offset, quint8 mask = 0xFF);
    // Test support: every write covering this device offset stores that byte xored with mask.
    void corruptWriteByte(qint64 offset, quint8 mask = 0xFF);
    // Test support: the device loses power after request `number`. With `bytes` below 0 that
    // request is carried out and answered as usual; otherwise only the first `bytes` bytes of
    // a write land (a torn write; a read returns nothing) and it fails. Every later request
    // fails at once without being carried out, as a link reporting the device gone. What
    // landed stays, in the storage file too. clearFaults() restores the power.
    void cutPowerAfter(int number, int bytes = -1);
    // Test support: forgets every planned fault and delay, and restores the power.
    void clearFaults();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
