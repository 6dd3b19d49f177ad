#include "xxhash64.h"

#include <xxhash.h>

quint64 xxhash64(const void *data, size_t length)
{
    // libxxhash reads nothing when the length is 0, so a null buffer is fine there.
    return XXH64(data, length, 0);
}
