#pragma once

#include "stashlayout.h"

#include <QtGlobal>

// How much a reader of a stored image accepts, checked against the section table before
// any section is read or decompressed, so that a small image cannot make a reader hold or
// write far more than the host wants (a decompression bomb). The defaults accept every
// image the format's 256 MiB sections allow, up to 1 GiB in all.
struct StashReadLimits {
    // The largest SrcLength of one section.
    qint64 sectionLength = StashLayout::maxDataLength;
    // The largest total: the SrcLength of each distinct type added up (one array is held
    // and written per type) and, as well, that of each distinct address and length (each
    // is decompressed once).
    qint64 totalLength = StashLayout::maxImageDataLength;

    // The same bound for one section and in all.
    static StashReadLimits upTo(qint64 bytes) { return StashReadLimits { bytes, bytes }; }
    bool operator==(const StashReadLimits &other) const
    {
        return sectionLength == other.sectionLength && totalLength == other.totalLength;
    }
    bool operator!=(const StashReadLimits &other) const { return !(*this == other); }
};
