#pragma once

#include "protocol_export.h"
#include "transferstatus.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class RequestState;

// One request to the device's software space, made by TGProtocolParser and handed to
// LVNServerMessageProxy. It reports its end exactly once through CompleteRequestEvent and is
// released with TGProtocolParser::DeletcPackage.
class PROTOCOL_EXPORT PackageBase : public QObject {
    Q_OBJECT

public:
    enum RequestKind { ReadRequest, WriteRequest };
    Q_ENUM(RequestKind)

    ~PackageBase() override;

    // The tag given when the package was made.
    QString getTag() const;
    // Stores an opaque pointer for the sender's own use; the package never reads it.
    void setUserToken(void *token);
    // The pointer stored with setUserToken, or null.
    void *getUserToken() const;
    // True once the request has completed and succeeded.
    bool isPackageSuccess() const;
    // True once the request has completed, successfully or not.
    bool isPackageComplete() const;
    // How the request ended, as its transport reported it (Completed on success; TimedOut,
    // Error, NoDevice ... on failure); Pending until it completes.
    TransferStatus transferStatus() const;

    // Whether this is a read or a write request.
    RequestKind requestKind() const;
    // The device key the request is addressed to.
    QString getDevKey() const;
    // The device index the request is addressed to.
    unsigned char getDevIndex() const;
    // The time budget in milliseconds; an answer that takes longer makes the request fail.
    int getAllowance() const;
    // The offset within the software space.
    int getOffset() const;
    // The number of bytes to read or write.
    int getLength() const;

signals:
    // Emitted once when the request has finished; package is this object. The device emits it on
    // its own thread, so receivers living elsewhere get it through a queued connection.
    void CompleteRequestEvent(void *sender, PackageBase *package);

protected:
    PackageBase(RequestKind kind, const QString &devKey, unsigned char devIndex, int allowance,
                const QString &tag, bool flag, int offset, int length, const QByteArray &payload);

    // The bytes the request carries to the device (write requests).
    QByteArray requestBytes() const;
    // The flag given when the request was made.
    bool requestFlag() const;
    // The bytes the device answered with; empty until a successful completion.
    QByteArray replyBytes() const;

private:
    friend class RequestState;
    std::shared_ptr<RequestState> d;
};
