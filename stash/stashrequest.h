#pragma once

#include "stashresult.h"

#include <QByteArray>
#include <QtGlobal>

class PackageBase;

// Small computations shared by the write and read sequences.
namespace StashRequest {

// The time budget of a request: blockAllowance for each started block of 256 bytes.
int allowanceFor(qint64 length);

// The little-endian number in a header field; missing bytes count as zero.
quint32 fieldValue(const QByteArray &field);

// Why a request failed, from the status its transport reported: TimedOut, DeviceRefused (the
// device answered with a failure), NoDevice (none, or gone); PartDamaged for one that completed
// but whose reply cannot be used.
StashResult failureOf(const PackageBase *package);

} // namespace StashRequest
