// A stand-in LZMA library for tests that tells compressions run one after another from
// compressions run at once: it stores its input as the "stream", but a compression of an
// input that starts with "Meet" and a key letter only succeeds once two compressions of
// that key have been in the library at the same time. The first waits for the second (at
// most a generous bound, so that one after another fails instead of hanging); after they
// met, every one of that key succeeds. Each test takes a key of its own.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace {

const char meetMarker[] = "Meet";
const unsigned char storedProps[5] = { 0x5D, 0, 0, 0, 1 };
constexpr std::chrono::seconds longestWait(20);

constexpr size_t markerLength = sizeof meetMarker - 1;

std::mutex lock;
std::condition_variable changed;
int waiting[256];
bool met[256];

// True when this compression has met another one of the key in the library.
bool meetAnother(unsigned char key)
{
    std::unique_lock<std::mutex> guard(lock);
    if (met[key])
        return true;
    if (waiting[key] > 0) {
        met[key] = true;
        changed.notify_all();
        return true;
    }
    ++waiting[key];
    const bool seen = changed.wait_for(guard, longestWait, [key] { return met[key]; });
    --waiting[key];
    return seen;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int
LzmaCompress(unsigned char *dest, size_t *destLen, const unsigned char *src, size_t srcLen,
             unsigned char *outProps, size_t *outPropsSize, int, unsigned, int, int, int, int, int)
{
    if (*destLen < srcLen || *outPropsSize < sizeof storedProps)
        return 1;
    if (srcLen > markerLength && std::memcmp(src, meetMarker, markerLength) == 0
        && !meetAnother(src[markerLength]))
        return 1;
    std::memcpy(dest, src, srcLen);
    *destLen = srcLen;
    std::memcpy(outProps, storedProps, sizeof storedProps);
    *outPropsSize = sizeof storedProps;
    return 0;
}

__attribute__((visibility("default"))) int LzmaUncompress(unsigned char *dest, size_t *destLen,
                                                          const unsigned char *src, size_t *srcLen,
                                                          const unsigned char *, size_t)
{
    if (*destLen < *srcLen)
        return 1;
    std::memcpy(dest, src, *srcLen);
    *destLen = *srcLen;
    return 0;
}
}
