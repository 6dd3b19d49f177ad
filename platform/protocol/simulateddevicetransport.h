#pragma once

#include "devicetransport.h"
#include "protocol_export.h"

#include <QPointer>

class SimulatedDevice;

// The simulated device as a transport: requests go to SimulatedDevice::submitPackage, which
// completes each with the status of its end (Error for a refused request, TimedOut past its
// allowance, NoDevice without power or once the device is gone).
class PROTOCOL_EXPORT SimulatedDeviceTransport : public DeviceTransport {
    Q_OBJECT

public:
    // Delivers to `device` (not owned; may be null or go away before the transport).
    explicit SimulatedDeviceTransport(SimulatedDevice *device, QObject *parent = nullptr);
    ~SimulatedDeviceTransport() override;

    SimulatedDevice *device() const;
    bool submit(PackageBase *package, void *sender) override;

private:
    QPointer<SimulatedDevice> m_device;
};
