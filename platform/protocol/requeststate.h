#pragma once

#include "packagebase.h"
#include "transferstatus.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

// The part of a request that the caller's thread and the device's thread share: its fixed
// parameters, its outcome, and a guarded link to the package. The package unlinks itself when it
// is destroyed, so the device never reports to a package that is gone.
class RequestState : public std::enable_shared_from_this<RequestState> {
public:
    RequestState(PackageBase *package, PackageBase::RequestKind kind, const QString &devKey,
                 unsigned char devIndex, int allowance, const QString &tag, bool flag, int offset,
                 int length, const QByteArray &payload);

    // The state of a package; null for a null package.
    static std::shared_ptr<RequestState> of(const PackageBase *package);

    // Marks the request as handed over; false when it already was. sender is reported with the
    // completion.
    bool claim(void *sender);
    // Records the outcome and emits the completion on the calling thread; false when the request
    // had already completed or its package is gone (the answer is then dropped).
    bool complete(bool success, const QByteArray &reply);
    // The same with the status the transport reported: Completed succeeds, anything else fails.
    bool complete(TransferStatus status, const QByteArray &reply);
    // Completes the request as failed, with `status`, from the event loop of the package's
    // own thread.
    void failLater(TransferStatus status = TransferStatus::Error);
    // Called by the package's destructor: no completion is emitted after this.
    void detach();

    bool isFinished() const;
    bool isSuccess() const;
    // Pending until the request completes.
    TransferStatus status() const;
    QByteArray reply() const;
    void setUserToken(void *token);
    void *userToken() const;

    const PackageBase::RequestKind kind;
    const QString devKey;
    const unsigned char devIndex;
    const int allowance;
    const QString tag;
    const bool flag;
    const int offset;
    const int length;
    const QByteArray payload;

private:
    // Standard mutexes, so that thread checkers see every hand-over.
    mutable std::recursive_mutex m_mutex;
    PackageBase *m_package;
    void *m_sender = nullptr;
    void *m_userToken = nullptr;
    bool m_sent = false;
    bool m_finished = false;
    bool m_success = false;
    TransferStatus m_status = TransferStatus::Pending;
    QByteArray m_reply;
};
