#pragma once

#include "protocol_export.h"
#include "transferstatus.h"

#include <QByteArray>
#include <QObject>

class PackageBase;

// What LVNServerMessageProxy hands its requests to: one way of reaching a device (the simulated
// device through SimulatedDeviceTransport, or a real link). An implementation takes a request
// with accept(), carries it out on any thread, and reports its end exactly once with finish(),
// giving the status the link reported and, for a completed read, the bytes read. The package's
// sender then gets CompleteRequestEvent on the thread that called finish().
class PROTOCOL_EXPORT DeviceTransport : public QObject {
    Q_OBJECT

public:
    explicit DeviceTransport(QObject *parent = nullptr);
    ~DeviceTransport() override;

    // Takes `package` (a read or a write request) for carrying out; `sender` goes with its
    // completion. True once accept() has taken it: finish() must follow once. False when it was
    // not taken: a package handed over before is left alone, any other the proxy completes as
    // failed with NoDevice.
    virtual bool submit(PackageBase *package, void *sender) = 0;

protected:
    // Marks `package` as handed over, with the sender reported at its completion; false for a
    // null package or one handed over before (it must then not be carried out).
    static bool accept(PackageBase *package, void *sender);
    // The bytes a write request carries; empty for a read.
    static QByteArray payloadOf(const PackageBase *package);
    // Completes `package` with `status` and, when Completed, `reply` (a read's bytes; a read
    // whose reply is not of its length fails with Overflow or Error). False when the package had
    // completed already or is gone (the answer is then dropped). Callable from any thread.
    static bool finish(PackageBase *package, TransferStatus status,
                       const QByteArray &reply = QByteArray());
    // The same, from the event loop of the package's own thread.
    static void finishLater(PackageBase *package, TransferStatus status);
};
