#pragma once

#include "stashreadlimits.h"

#include <QList>

// How stashctl runs the device sequences: retries of failed requests, verification of a
// write, the longest request, and faults planned for the simulated device.
struct TransferSettings {
    int retries = 2;
    bool verify = true;
    // Long parts go in pieces of at least this size, so that progress moves and a retry
    // repeats little.
    int requestLimit = 64 * 1024;
    // Requests of this run (reads included, counted from 1) that the device fails once.
    QList<int> failRequests;
    // What a read accepts (--max-size), and so what a write may store.
    StashReadLimits limits;
};
