/*
 * Gives transports their static helpers, which reach the shared RequestState behind a package and
 * leave locking and the single completion to it; a null package has no state and is refused or
 * ignored.
 */
#include "devicetransport.h"

#include "packagebase.h"
#include "requeststate.h"

DeviceTransport::DeviceTransport(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<TransferStatus>("TransferStatus");
}

DeviceTransport::~DeviceTransport() = default;

bool DeviceTransport::accept(PackageBase *package, void *sender)
{
    const std::shared_ptr<RequestState> state = RequestState::of(package);
    return state && state->claim(sender);
}

QByteArray DeviceTransport::payloadOf(const PackageBase *package)
{
    const std::shared_ptr<RequestState> state = RequestState::of(package);
    return state && state->kind == PackageBase::WriteRequest ? state->payload : QByteArray();
}

// A completed read must match the requested length: for 16 bytes, a reply of 20 becomes Overflow
// and one of 12 becomes Error, and complete then discards the bytes.
bool DeviceTransport::finish(PackageBase *package, TransferStatus status, const QByteArray &reply)
{
    const std::shared_ptr<RequestState> state = RequestState::of(package);
    if (!state)
        return false;
    if (status == TransferStatus::Completed && state->kind == PackageBase::ReadRequest
        && reply.size() != state->length)
        status = reply.size() > state->length ? TransferStatus::Overflow : TransferStatus::Error;
    return state->complete(status, reply);
}

// A status of Completed is turned into Error by failLater, so this path cannot report success.
void DeviceTransport::finishLater(PackageBase *package, TransferStatus status)
{
    if (const std::shared_ptr<RequestState> state = RequestState::of(package))
        state->failLater(status);
}
