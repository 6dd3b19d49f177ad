#pragma once

#include "protocol_export.h"

#include <QObject>
#include <QPointer>

class PackageBase;
class SimulatedDevice;

// The message proxy through which a host talks to a device: it hands request packages to the
// device, which completes each of them once through its CompleteRequestEvent.
class PROTOCOL_EXPORT LVNServerMessageProxy : public QObject {
    Q_OBJECT

public:
    // A proxy delivering to device (not owned; may be null or go away before the proxy).
    explicit LVNServerMessageProxy(SimulatedDevice *device = nullptr, QObject *parent = nullptr);
    ~LVNServerMessageProxy() override;

    // Delivers to device from now on (not owned; null for none).
    void setDevice(SimulatedDevice *device);
    // The device requests go to, or null.
    SimulatedDevice *device() const;

    // Hands a read request to the device; true when it was taken. A request that cannot be
    // delivered (no device, not a read) returns false and completes as failed from the event
    // loop; null or an already sent package returns false and nothing else happens.
    bool sendReadPackage(PackageBase *package);
    // Hands a write request to the device; otherwise as sendReadPackage.
    bool sendWritePackage(PackageBase *package);

private:
    bool deliver(PackageBase *package, int kind);

    QPointer<SimulatedDevice> m_device;
};
