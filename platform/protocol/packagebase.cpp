/*
 * Presents a request to its sender while the data and progress live in a RequestState. Transports
 * hold that state through their own shared_ptr, so it can outlive the package, and a late answer
 * then meets a detached state instead of a dangling pointer.
 */
#include "packagebase.h"

#include "requeststate.h"

#include <QMetaType>

PackageBase::PackageBase(RequestKind kind, const QString &devKey, unsigned char devIndex,
                         int allowance, const QString &tag, bool flag, int offset, int length,
                         const QByteArray &payload)
    : d(std::make_shared<RequestState>(this, kind, devKey, devIndex, allowance, tag, flag, offset,
                                       length, payload))
{
    // The completion crosses threads, so its argument types must be known by name as well.
    qRegisterMetaType<PackageBase *>("PackageBase*");
}

// detach takes the state's lock, so destruction waits for a completion being emitted on another
// thread; later completions are refused.
PackageBase::~PackageBase()
{
    d->detach();
}

QString PackageBase::getTag() const
{
    return d->tag;
}

void PackageBase::setUserToken(void *token)
{
    d->setUserToken(token);
}

void *PackageBase::getUserToken() const
{
    return d->userToken();
}

// False both while pending and after a failure; isPackageComplete tells the two apart.
bool PackageBase::isPackageSuccess() const
{
    return d->isSuccess();
}

bool PackageBase::isPackageComplete() const
{
    return d->isFinished();
}

TransferStatus PackageBase::transferStatus() const
{
    return d->status();
}

// Read without the state's lock, like the other request parameters, which are set at construction.
PackageBase::RequestKind PackageBase::requestKind() const
{
    return d->kind;
}

QString PackageBase::getDevKey() const
{
    return d->devKey;
}

unsigned char PackageBase::getDevIndex() const
{
    return d->devIndex;
}

int PackageBase::getAllowance() const
{
    return d->allowance;
}

int PackageBase::getOffset() const
{
    return d->offset;
}

int PackageBase::getLength() const
{
    return d->length;
}

QByteArray PackageBase::requestBytes() const
{
    return d->payload;
}

bool PackageBase::requestFlag() const
{
    return d->flag;
}

QByteArray PackageBase::replyBytes() const
{
    return d->reply();
}
