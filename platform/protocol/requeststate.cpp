/*
 * Tracks a request from creation through claim to its single completion, under one recursive
 * mutex. claim records the sender, complete stores the result and emits the package's signal, and
 * failLater defers a failure to the package's event loop. detach cuts the link to a package being
 * destroyed, after which completions are refused.
 */
#include "requeststate.h"

#include <QMetaObject>

RequestState::RequestState(PackageBase *package, PackageBase::RequestKind kind,
                           const QString &devKey, unsigned char devIndex, int allowance,
                           const QString &tag, bool flag, int offset, int length,
                           const QByteArray &payload)
    : kind(kind)
    , devKey(devKey)
    , devIndex(devIndex)
    , allowance(allowance)
    , tag(tag)
    , flag(flag)
    , offset(offset)
    , length(length)
    , payload(payload)
    , m_package(package)
{
}

std::shared_ptr<RequestState> RequestState::of(const PackageBase *package)
{
    return package ? package->d : nullptr;
}

// Test and set share one lock, so of two threads sending the same package one wins.
bool RequestState::claim(void *sender)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_sent)
        return false;
    m_sent = true;
    m_sender = sender;
    return true;
}

bool RequestState::complete(bool success, const QByteArray &reply)
{
    return complete(success ? TransferStatus::Completed : TransferStatus::Error, reply);
}

// Callers must hold their own shared_ptr: a direct receiver may destroy the package and its
// reference while the mutex here is still locked.
bool RequestState::complete(TransferStatus status, const QByteArray &reply)
{
    // A finished request must not report Pending, so that value counts as a failure.
    if (status == TransferStatus::Pending)
        status = TransferStatus::Error;
    const bool success = status == TransferStatus::Completed;
    // The lock is held while emitting so that the package cannot be destroyed meanwhile; the
    // mutex is recursive because a direct receiver may query or destroy the package.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_finished || !m_package)
        return false;
    // The results are stored before the signal, so a receiver that queries the package sees the
    // final state.
    m_finished = true;
    m_success = success;
    m_status = status;
    if (success)
        m_reply = reply;
    PackageBase *package = m_package;
    emit package->CompleteRequestEvent(m_sender, package);
    return true;
}

void RequestState::failLater(TransferStatus status)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_finished || !m_package)
        return;
    // Posted to the package itself: if the package is destroyed first, the event goes with it.
    std::shared_ptr<RequestState> self = shared_from_this();
    // The captured self keeps the state alive until the call runs. complete checks again then, so
    // a completion that came in between stands and this one is dropped.
    QMetaObject::invokeMethod(
        m_package,
        [self, status]() {
            self->complete(status == TransferStatus::Completed ? TransferStatus::Error : status,
                           QByteArray());
        },
        Qt::QueuedConnection);
}

// Waits while another thread is emitting; on the emitting thread itself the recursive mutex lets
// it through.
void RequestState::detach()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_package = nullptr;
}

bool RequestState::isFinished() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_finished;
}

bool RequestState::isSuccess() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_finished && m_success;
}

TransferStatus RequestState::status() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_status;
}

QByteArray RequestState::reply() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_reply;
}

void RequestState::setUserToken(void *token)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_userToken = token;
}

void *RequestState::userToken() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_userToken;
}
