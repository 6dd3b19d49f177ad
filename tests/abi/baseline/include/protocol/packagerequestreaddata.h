#pragma once

#include "packagebase.h"

// A request that reads a range of the software space.
class PROTOCOL_EXPORT PackageRequestReadData : public PackageBase {
    Q_OBJECT

public:
    // A read of length bytes at offset; see TGProtocolParser::readTRELSoftwareSpace.
    PackageRequestReadData(const QString &devKey, unsigned char devIndex, int allowance,
                           const QString &tag, int offset, int length);
    ~PackageRequestReadData() override;

    // The bytes read, starting at the requested offset; empty unless the read succeeded.
    QByteArray data() const;
};
