#pragma once

#include "stashhandle_export.h"

#include <QByteArray>
#include <QString>

// The lengths the header may give the uncompressed section and the compressed section
// table: each part must fit its room in the space, or it would overlap the part after it.
// One rule for every reader and writer of an image (the read sequence, the write sequence
// and stashctl's inspection), so that none accepts an image that another calls damaged.
class STASHHANDLE_EXPORT StashPartCheck {
public:
    // Why an uncompressed section of `length` bytes cannot be: it holds at least the count
    // and the 5 property bytes and fits its 512 bytes. Empty when it can.
    static QString uncompressLengthProblem(qint64 length);
    // Why a compressed section table of `length` bytes cannot be: it holds at least one
    // byte and fits its 7168 bytes. Empty when it can.
    static QString fileInfoLengthProblem(qint64 length);
};
