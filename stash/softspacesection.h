#pragma once

#include "softspacetypever.h"

#include <QByteArray>

// One section to store: its name and its data, for the list form of writesoftspace.
struct SoftSpaceSection {
    SoftSpaceTypeVer typeVer;
    QByteArray data;
};
