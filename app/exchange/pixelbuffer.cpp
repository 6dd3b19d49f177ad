#include "exchange/pixelbuffer.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>

QByteArray newPixelBuffer(int bytes)
{
    QByteArray buffer(bytes, Qt::Uninitialized);
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePixelBufferBytes && buffer.size() == bytes) {
        // madvise takes whole pages: the pages that lie entirely inside the array.
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (start + page - 1) & ~(page - 1);
        const std::uintptr_t end = (start + std::uintptr_t(bytes)) & ~(page - 1);
        // Only advice: a kernel without transparent huge pages refuses it, and the array
        // works the same.
        if (end > first)
            madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    }
#endif
    return buffer;
}
