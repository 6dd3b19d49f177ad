#pragma once

#include "devkeyinfo.h"
#include "exitcode.h"
#include "transfersettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LVNServerMessageProxy;
class QEventLoop;
class QTimer;
class SimulatedDevice;
class StashHandler;

// One section as read back: its type, the versions recorded for it and its data (owned
// by the handler, valid while the session lives).
struct ReadSection {
    QString type;
    QStringList versions;
    const QByteArray *data = nullptr;
    // Where the data were put while the read ran, when the handler kept none (data is null).
    QString stagedFile;
};

// A simulated device kept in a file, with a StashHandler talking to it through the
// message proxy. Runs the handler's asynchronous write and read sequences to their end
// in a local event loop, reports each completed step through the progress callback and
// the bytes moved through the meter, and gives up on a device that does not answer a
// request within the time-out.
class DeviceSession : public QObject {
    Q_OBJECT

public:
    using Progress = std::function<void(const QString &)>;
    // Bytes done, bytes due and the name of the step in progress ("writing header").
    using Meter = std::function<void(qint64, qint64, const QString &)>;

    explicit DeviceSession(Progress progress, QObject *parent = nullptr);
    ~DeviceSession() override;

    // Opens (or, on the first write, creates) the device file. `latency` delays every
    // answer of the simulated device by that many milliseconds.
    bool open(const QString &path, int latency, Failure &failure);
    // The longest wait, in milliseconds, for the device to answer a request.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    // Retries, verification and piece size for the handler, planned faults for the device;
    // after open().
    void setTransfer(const TransferSettings &settings);
    void setMeter(Meter meter) { m_meter = std::move(meter); }

    StashHandler *handler() const { return m_handler.get(); }
    // Replaces the handler by a fresh one holding no table, for an image built anew.
    StashHandler *restartHandler();
    qint64 capacity() const;

    // Reads the whole software space into the handler. A failure names the failing part,
    // as damage when the device file's bytes show it, else as a device failure. When the
    // handler keeps no sections (StashHandler::setKeepReadSections), the sections' data are
    // null: the caller takes them from signal_sectionRead.
    bool readSpace(QList<ReadSection> &sections, Failure &failure);
    // Writes the handler's built image: header, uncompressed section, table, sections;
    // then reads it back and compares, when verification is on.
    bool writeImage(Failure &failure);
    // Whether the last successful write was read back and found equal.
    bool lastWriteVerified() const { return m_verified; }

private:
    // Runs the event loop until `done` is set or the time-out passes; false on time-out.
    bool waitFor(const bool &done);
    // Ends the wait of waitFor, from the slot that set its flag.
    void wake();
    // The device answered: the time-out starts again.
    void keepAlive();
    // Gives the handler the settings of setTransfer, when they were set.
    void applyTransfer();
    // After a time-out: drops the device, so that its requests fail and the handler
    // releases them, and waits for the handler's last report.
    void abandon();
    // "header", "uncompressed section", "section table" or the section's name.
    QString stepName(int step) const;
    QString writeStepLine(int step) const;
    // The reason for a failed read step, from the inspection of the device file.
    Failure readFailure(int step) const;

    Progress m_progress;
    Meter m_meter;
    int m_timeout = 10000;
    TransferSettings m_transfer;
    bool m_transferSet = false;
    bool m_verified = false;
    QEventLoop *m_loop = nullptr;
    QTimer *m_watchdog = nullptr;
    QString m_path;
    DevKeyInfo m_key;
    std::unique_ptr<SimulatedDevice> m_device;
    std::unique_ptr<LVNServerMessageProxy> m_proxy;
    std::unique_ptr<StashHandler> m_handler;
};
