#include "tgprotocolparser.h"

#include "packagerequestreaddata.h"
#include "packagerequestwritedata.h"

PackageBase *TGProtocolParser::readTRELSoftwareSpace(QString devKey, unsigned char devIndex,
                                                     int allowance, QString tag, int offset,
                                                     int length)
{
    return new PackageRequestReadData(devKey, devIndex, allowance, tag, offset, length);
}

PackageBase *TGProtocolParser::writeTRELSoftwareSpace(QString devKey, unsigned char devIndex,
                                                      int allowance, QString tag, bool flag,
                                                      int offset, int length, QByteArray data)
{
    return new PackageRequestWriteData(devKey, devIndex, allowance, tag, flag, offset, length,
                                       data);
}

void TGProtocolParser::DeletcPackage(PackageBase *package)
{
    // Deferred, so that a completion slot may release the package that is calling it.
    if (package)
        package->deleteLater();
}
