/*
 * Computes a request's time budget, decodes header numbers and turns a transport status into a
 * StashResult. The functions keep no state and can be called in any order.
 */
#include "stashrequest.h"

#include "packagebase.h"
#include "stashlayout.h"

#include <limits>

namespace {
constexpr qint64 allowanceBlock = 256;
}

int StashRequest::allowanceFor(qint64 length)
{
    if (length <= 0)
        return 0;
    // Rounds up without adding to length first, which could overflow near the qint64 maximum: 256
    // bytes make 1 block, 257 make 1 + 1 = 2.
    const qint64 blocks = length / allowanceBlock + (length % allowanceBlock ? 1 : 0);
    // The product is formed in 64 bits and capped before the cast, so a long request gets the
    // largest int instead of a wrapped value.
    return static_cast<int>(
        qMin<qint64>(blocks * StashLayout::blockAllowance, std::numeric_limits<int>::max()));
}

quint32 StashRequest::fieldValue(const QByteArray &field)
{
    quint32 value = 0;
    // Starts at the most significant byte present, so bytes 34 12 (hex) give 0x12, then 0x1234. An
    // empty field skips the loop and gives 0; bytes after the fourth are ignored.
    for (int i = qMin(field.size(), 4) - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(field.at(i));
    return value;
}

StashResult StashRequest::failureOf(const PackageBase *package)
{
    if (!package)
        return StashResult::NoDevice;
    // There is no default label, so a compiler can warn when a TransferStatus enumerator has no
    // case.
    switch (package->transferStatus()) {
    // A completed transfer counts as a failure here, so call this only once the request is known
    // to have failed or its reply was rejected.
    case TransferStatus::Completed:
        return StashResult::PartDamaged;
    case TransferStatus::TimedOut:
        return StashResult::TimedOut;
    case TransferStatus::Error:
    case TransferStatus::Stall:
    case TransferStatus::Overflow:
        return StashResult::DeviceRefused;
    case TransferStatus::Pending:
    case TransferStatus::Cancelled:
    case TransferStatus::NoDevice:
        break;
    }
    return StashResult::NoDevice;
}
