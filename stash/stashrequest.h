#pragma once

#include <QByteArray>
#include <QtGlobal>

// Small computations shared by the write and read sequences.
namespace StashRequest {

// The time budget of a request: blockAllowance for each started block of 256 bytes.
int allowanceFor(qint64 length);

// The little-endian number in a header field; missing bytes count as zero.
quint32 fieldValue(const QByteArray &field);

} // namespace StashRequest
