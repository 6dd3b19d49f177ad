// A stand-in LZMA library for tests: it stores its input as the "stream" and refuses
// any input holding the text "FailTable" or "\"SrcLength\":4242", so that a section
// named so, or one of 4242 bytes, compresses while the section table recording it does not.
#include <cstddef>
#include <cstring>

namespace {

const char *const failMarkers[] = { "FailTable", "\"SrcLength\":4242" };
const unsigned char storedProps[5] = { 0x5D, 0, 0, 0, 1 };

bool holdsMarker(const unsigned char *bytes, size_t length)
{
    for (const char *marker : failMarkers) {
        const size_t markerLength = std::strlen(marker);
        for (size_t i = 0; i + markerLength <= length; ++i) {
            if (std::memcmp(bytes + i, marker, markerLength) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int
LzmaCompress(unsigned char *dest, size_t *destLen, const unsigned char *src, size_t srcLen,
             unsigned char *outProps, size_t *outPropsSize, int, unsigned, int, int, int, int, int)
{
    if (holdsMarker(src, srcLen) || *destLen < srcLen || *outPropsSize < sizeof storedProps)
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
