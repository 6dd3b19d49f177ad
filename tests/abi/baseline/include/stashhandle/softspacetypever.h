#pragma once

#include <QString>

// Names a section of the software space: its type (the record's FileType) and version.
struct SoftSpaceTypeVer {
    QString type;
    QString version;
};
