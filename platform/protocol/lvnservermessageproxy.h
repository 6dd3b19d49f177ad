#pragma once

#include "protocol_export.h"

#include <QObject>
#include <QPointer>

class DeviceTransport;
class PackageBase;
class SimulatedDevice;

// The message proxy through which a host talks to a device: it hands request packages to a
// DeviceTransport, which completes each of them once through its CompleteRequestEvent with the
// status of its end (PackageBase::transferStatus()). Given a SimulatedDevice, the proxy makes
// its own SimulatedDeviceTransport for it; setTransport() puts any other transport in its place.
class PROTOCOL_EXPORT LVNServerMessageProxy : public QObject {
    Q_OBJECT

public:
    // A proxy delivering to device (not owned; may be null or go away before the proxy).
    explicit LVNServerMessageProxy(SimulatedDevice *device = nullptr, QObject *parent = nullptr);
    ~LVNServerMessageProxy() override;

    // Delivers to device from now on (not owned; null for none), through a transport of the
    // proxy's own.
    void setDevice(SimulatedDevice *device);
    // The simulated device requests go to, or null (also while another transport is set).
    SimulatedDevice *device() const;
    // Delivers through `transport` from now on (not owned; null for none; it may go away before
    // the proxy). device() is then null.
    void setTransport(DeviceTransport *transport);
    // The transport requests go through, or null.
    DeviceTransport *transport() const;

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
