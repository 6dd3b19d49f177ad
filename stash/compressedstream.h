#pragma once

#include <QByteArray>

// One section's data compressed ahead of storing it: the raw LZMA stream (empty when the
// compression failed) and the property bytes the compression wrote.
struct CompressedStream {
    QByteArray stream;
    QByteArray props;
};
