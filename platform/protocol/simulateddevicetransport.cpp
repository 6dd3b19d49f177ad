#include "simulateddevicetransport.h"

#include "simulateddevice.h"

SimulatedDeviceTransport::SimulatedDeviceTransport(SimulatedDevice *device, QObject *parent)
    : DeviceTransport(parent)
    , m_device(device)
{
}

SimulatedDeviceTransport::~SimulatedDeviceTransport() = default;

SimulatedDevice *SimulatedDeviceTransport::device() const
{
    return m_device;
}

bool SimulatedDeviceTransport::submit(PackageBase *package, void *sender)
{
    return m_device && m_device->submitPackage(package, sender);
}
