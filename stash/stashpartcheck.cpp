/*
 * Checks the two part lengths against inclusive ranges. Both public checks pass their own bounds
 * to one helper, whose empty string means the length is acceptable.
 */
#include "stashpartcheck.h"

#include "stashlayout.h"

namespace {

QString outside(qint64 length, qint64 least, qint64 most)
{
    if (length >= least && length <= most)
        return QString();
    // A table length of 7169, for example, gives "length 7169 outside 1..7168"; zero and negative
    // lengths fail the lower bound.
    return QStringLiteral("length %1 outside %2..%3").arg(length).arg(least).arg(most);
}

} // namespace

QString StashPartCheck::uncompressLengthProblem(qint64 length)
{
    using namespace StashLayout;
    return outside(length, propsSizeWidth + lzmaPropsSize, uncompressRoom);
}

QString StashPartCheck::fileInfoLengthProblem(qint64 length)
{
    return outside(length, 1, StashLayout::fileInfoRoom);
}
