// StashHandler: the request in flight, shared by both sequences. Retries a request that
// failed, sends a long write (and its read-back) in parts, reports progress, and reads the
// written image back for verification.
#include "stashhandler.h"

#include "lvnservermessageproxy.h"
#include "packagerequestreaddata.h"
#include "stashhandler_p.h"
#include "stashlog.h"
#include "stashrequest.h"
#include "tgprotocolparser.h"

// A new request: a write (in pieces when a limit is set), a read step (whole), or a
// read-back (in pieces, gathered).
bool StashHandler::startTransfer(DevKeyInfo *key, Sequence sequence, bool write, const QString &tag,
                                 qint64 offset, qint64 length, const QByteArray &data,
                                 CompletionSlot slot)
{
    Transfer &t = *d->transfer;
    t.key = key;
    t.sequence = sequence;
    t.write = write;
    t.split = write || sequence == Sequence::Writing;
    t.tag = tag;
    t.offset = offset;
    t.length = length;
    t.position = 0;
    t.data = data;
    t.received.clear();
    t.slot = slot;
    t.retriesLeft = d->requestRetryCount;
    t.broken = false;
    return sendTransferPart();
}

bool StashHandler::sendTransferPart()
{
    Transfer &t = *d->transfer;
    const qint64 remaining = t.length - t.position;
    const qint64 part
        = t.split && d->requestLimit > 0 ? qMin<qint64>(d->requestLimit, remaining) : remaining;
    const qint64 at = t.offset + t.position;
    if (!messageProxy || !t.key || part <= 0)
        return false;
    PackageBase *package = t.write
        ? TGProtocolParser::writeTRELSoftwareSpace(
            t.key->devKey, t.key->devIndex, StashRequest::allowanceFor(part), t.tag, false,
            static_cast<int>(at), static_cast<int>(part),
            t.data.mid(static_cast<int>(t.position), static_cast<int>(part)))
        : TGProtocolParser::readTRELSoftwareSpace(t.key->devKey, t.key->devIndex,
                                                  StashRequest::allowanceFor(part), t.tag,
                                                  static_cast<int>(at), static_cast<int>(part));
    if (!package)
        return false;
    // Owned by the handler until released, so that none outlives it.
    package->setParent(this);
    package->setUserToken(t.key);
    connect(package, &PackageBase::CompleteRequestEvent, this, t.slot);
    runningSequence = t.sequence;
    t.package = package;
    if (t.write)
        messageProxy->sendWritePackage(package);
    else
        messageProxy->sendReadPackage(package);
    return true;
}

bool StashHandler::transferGoesOn(PackageBase *package)
{
    Transfer &t = *d->transfer;
    if (!package || package != t.package)
        return false;
    t.package = nullptr;
    if (!package->isPackageSuccess()) {
        if (t.retriesLeft > 0) {
            --t.retriesLeft;
            qCDebug(lcStash) << "request" << t.tag << "at" << t.offset + t.position
                             << "failed; sent again," << t.retriesLeft << "retries left";
            if (sendTransferPart())
                return true;
        }
        return false;
    }
    const qint64 part = package->getLength();
    // Only read-backs gather their pieces; the read steps take the reply from the package.
    if (!t.write && t.split) {
        if (const auto *read = qobject_cast<PackageRequestReadData *>(package))
            t.received.append(read->data());
    }
    t.position += part;
    t.done += part;
    emit signal_sequenceProgress(t.done, qMax(t.total, t.done));
    if (t.position < t.length) {
        // Every request has retries of its own.
        t.retriesLeft = d->requestRetryCount;
        if (sendTransferPart())
            return true;
        t.broken = true;
    }
    return false;
}

void StashHandler::addToTotal(qint64 bytes)
{
    d->transfer->total += qMax<qint64>(0, bytes);
}

void StashHandler::endTransfer()
{
    Transfer &t = *d->transfer;
    // A request still in flight (after a foreign completion) is no longer followed.
    t.package = nullptr;
    t.data.clear();
    t.received.clear();
    t.written.clear();
}

bool StashHandler::lastReadBackFailed() const
{
    return d->transfer && d->transfer->readBackFailed;
}

void StashHandler::startVerify()
{
    d->transfer->verifyIndex = 0;
    sendVerifyRead();
}

void StashHandler::sendVerifyRead()
{
    Transfer &t = *d->transfer;
    const Transfer::Written range = t.written.value(t.verifyIndex);
    d->step = range.step;
    if (!startTransfer(t.key, Sequence::Writing, false, d->verifyTag, range.offset,
                       range.data.size(), QByteArray(), &StashHandler::slot_verifyReadComplete)) {
        qCWarning(lcStash) << "the read-back of step" << range.step << "cannot be sent";
        t.readBackFailed = true;
        writeResults = writeResults.mid(0, qMax(0, range.step - 1));
        failWriteLater(StashResult::ReadBackFailed);
    }
}

void StashHandler::slot_verifyReadComplete(void *sender, PackageBase *package)
{
    Q_UNUSED(sender)
    Transfer &t = *d->transfer;
    if (runningSequence == Sequence::Writing && !transferGoesOn(package)) {
        const Transfer::Written range = t.written.value(t.verifyIndex);
        const bool answered = package && package->getTag() == d->verifyTag
            && package->isPackageSuccess() && !t.broken;
        const bool same = answered && t.received == range.data;
        if (!same) {
            t.readBackFailed = !answered;
            if (answered)
                qCWarning(lcStash) << "the read-back of step" << range.step << "at" << range.offset
                                   << "differs from what was written";
            else
                qCWarning(lcStash)
                    << "the read-back of step" << range.step << "at" << range.offset << "failed";
            writeResults = writeResults.mid(0, qMax(0, range.step - 1));
            writeResults.append(false);
            d->writeResult = answered ? StashResult::VerifyMismatch : StashResult::ReadBackFailed;
            finishWrite();
        } else if (++t.verifyIndex < t.written.size()) {
            sendVerifyRead();
        } else {
            t.verified = true;
            writeResults.append(true);
            finishWrite();
        }
    }
    TGProtocolParser::DeletcPackage(package);
}
