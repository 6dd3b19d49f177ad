#pragma once

#include "protocol_export.h"

#include <QByteArray>
#include <QString>

class PackageBase;

// Makes and releases the request packages of the software-space protocol.
class PROTOCOL_EXPORT TGProtocolParser {
public:
    TGProtocolParser() = delete;

    // A new read request (a PackageRequestReadData) of length bytes at offset, owned by the caller.
    static PackageBase *readTRELSoftwareSpace(QString devKey, unsigned char devIndex, int allowance,
                                              QString tag, int offset, int length);
    // A new write request (a PackageRequestWriteData) of data at offset, owned by the caller;
    // length must equal the size of data, or the request fails.
    static PackageBase *writeTRELSoftwareSpace(QString devKey, unsigned char devIndex,
                                               int allowance, QString tag, bool flag, int offset,
                                               int length, QByteArray data);
    // Releases a package, also from inside its own completion slot; null is ignored.
    static void DeletcPackage(PackageBase *package);
};
