#include "lvnservermessageproxy.h"

#include "devicetransport.h"
#include "packagebase.h"
#include "protocollog.h"
#include "requeststate.h"
#include "simulateddevice.h"
#include "simulateddevicetransport.h"

#include <QVariant>

namespace {

// The proxy's layout is that of its first release, which had room for the device only; the
// transport it delivers to is kept as a dynamic property of the proxy, in QObject's own data.
const char transportProperty[] = "_ld_transport";

} // namespace

LVNServerMessageProxy::LVNServerMessageProxy(SimulatedDevice *device, QObject *parent)
    : QObject(parent)
{
    setDevice(device);
}

LVNServerMessageProxy::~LVNServerMessageProxy() = default;

void LVNServerMessageProxy::setDevice(SimulatedDevice *device)
{
    setTransport(device ? new SimulatedDeviceTransport(device, this) : nullptr);
    m_device = device;
}

SimulatedDevice *LVNServerMessageProxy::device() const
{
    return m_device;
}

void LVNServerMessageProxy::setTransport(DeviceTransport *transport)
{
    DeviceTransport *previous = this->transport();
    if (previous == transport)
        return;
    setProperty(transportProperty, QVariant::fromValue(QPointer<QObject>(transport)));
    m_device = nullptr;
    // A transport the proxy made for a device is its own.
    if (previous && previous->parent() == this
        && qobject_cast<SimulatedDeviceTransport *>(previous))
        delete previous;
}

DeviceTransport *LVNServerMessageProxy::transport() const
{
    return qobject_cast<DeviceTransport *>(
        property(transportProperty).value<QPointer<QObject>>().data());
}

bool LVNServerMessageProxy::sendReadPackage(PackageBase *package)
{
    return deliver(package, PackageBase::ReadRequest);
}

bool LVNServerMessageProxy::sendWritePackage(PackageBase *package)
{
    return deliver(package, PackageBase::WriteRequest);
}

bool LVNServerMessageProxy::deliver(PackageBase *package, int kind)
{
    if (!package)
        return false;
    DeviceTransport *link = transport();
    if (link && package->requestKind() == kind && link->submit(package, this))
        return true;
    // Undeliverable: the sender still gets its one completion, as it would after a time-out.
    const std::shared_ptr<RequestState> state = RequestState::of(package);
    if (!state->claim(this))
        return false;
    qCDebug(lcProtocol) << "request" << package->getTag()
                        << (link ? "is of the wrong kind or was not taken" : "has no device");
    state->failLater(TransferStatus::NoDevice);
    return false;
}
