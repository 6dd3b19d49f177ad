/*
 * Fixes the base request to the read kind, with a false flag and no payload, and exposes the
 * reply, which stays empty unless the read succeeds.
 */
#include "packagerequestreaddata.h"

PackageRequestReadData::PackageRequestReadData(const QString &devKey, unsigned char devIndex,
                                               int allowance, const QString &tag, int offset,
                                               int length)
    : PackageBase(ReadRequest, devKey, devIndex, allowance, tag, false, offset, length,
                  QByteArray())
{
}

PackageRequestReadData::~PackageRequestReadData() = default;

QByteArray PackageRequestReadData::data() const
{
    return replyBytes();
}
