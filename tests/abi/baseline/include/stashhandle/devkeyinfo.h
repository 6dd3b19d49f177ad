#pragma once

#include <QString>

// Addresses one device: the first two arguments of every protocol read and write.
struct DevKeyInfo {
    QString devKey;
    unsigned char devIndex = 0;
};
