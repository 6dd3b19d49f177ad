#pragma once

#include <QtGlobal>

// XXH64, the 64-bit xxHash of Yann Collet (the checksum of zstd frames), with seed 0,
// computed by libxxhash.
quint64 xxhash64(const void *data, size_t length);
