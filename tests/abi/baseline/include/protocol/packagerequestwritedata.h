#pragma once

#include "packagebase.h"

// A request that writes bytes into the software space.
class PROTOCOL_EXPORT PackageRequestWriteData : public PackageBase {
    Q_OBJECT

public:
    // A write of data at offset; see TGProtocolParser::writeTRELSoftwareSpace.
    PackageRequestWriteData(const QString &devKey, unsigned char devIndex, int allowance,
                            const QString &tag, bool flag, int offset, int length,
                            const QByteArray &data);
    ~PackageRequestWriteData() override;

    // The bytes to be written.
    QByteArray data() const;
    // The flag given with the request; passed along to the device, which does not act on it.
    bool getFlag() const;
};
