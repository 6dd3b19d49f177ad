#include "lvnservermessageproxy.h"

#include "packagebase.h"
#include "protocollog.h"
#include "requeststate.h"
#include "simulateddevice.h"

LVNServerMessageProxy::LVNServerMessageProxy(SimulatedDevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
}

LVNServerMessageProxy::~LVNServerMessageProxy() = default;

void LVNServerMessageProxy::setDevice(SimulatedDevice *device)
{
    m_device = device;
}

SimulatedDevice *LVNServerMessageProxy::device() const
{
    return m_device;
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
    if (m_device && package->requestKind() == kind)
        return m_device->submitPackage(package, this);
    // Undeliverable: the sender still gets its one completion, as it would after a time-out.
    const std::shared_ptr<RequestState> state = RequestState::of(package);
    if (!state->claim(this))
        return false;
    qCDebug(lcProtocol) << "request" << package->getTag()
                        << (m_device ? "is of the wrong kind" : "has no device");
    state->failLater();
    return false;
}
