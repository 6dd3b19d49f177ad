#pragma once

#include "softspacetypever.h"
#include "sourcedata.h"
#include "stashhandle_export.h"

#include <QByteArray>
#include <QList>

// Turns a text layer's SourceData record into the bytes stored as a section of the
// software space, and back. The bytes are the compact serializer JSON of a plain root
// object with a copy of the record as its only child. The conversions keep no state, so
// one object serves any number of them.
class STASHHANDLE_EXPORT SoftSapceConvert {
public:
    SoftSapceConvert();
    ~SoftSapceConvert();

    // Writes the byte form of `*source` into `bytes` and the section's name ("TrelDataType",
    // "1001") into `typeVer`, for writesoftspace. A null source: false, `bytes` unchanged.
    bool getDataToArry(const SourceData *source, QByteArray &bytes, SoftSpaceTypeVer &typeVer);
    // Reads a record from `bytes` into `target`: the second "SourceData" object found when
    // two or more are recreated, the only one when exactly one is. False, with `target`
    // unchanged, when none is.
    bool setArryToData(const QByteArray &bytes, SourceData &target);

private:
    QList<SourceData> sourceList;
};
