/*
 * Fixes the base request to the write kind; data() returns the bytes to send, not a reply.
 */
#include "packagerequestwritedata.h"

// length is passed on unchecked; DeviceWorker::carryOut fails a write whose length differs from
// the payload size.
PackageRequestWriteData::PackageRequestWriteData(const QString &devKey, unsigned char devIndex,
                                                 int allowance, const QString &tag, bool flag,
                                                 int offset, int length, const QByteArray &data)
    : PackageBase(WriteRequest, devKey, devIndex, allowance, tag, flag, offset, length, data)
{
}

PackageRequestWriteData::~PackageRequestWriteData() = default;

QByteArray PackageRequestWriteData::data() const
{
    return requestBytes();
}

bool PackageRequestWriteData::getFlag() const
{
    return requestFlag();
}
