/* LzmaLib over the SDK's LzmaEnc / LzmaDec. */
#include "lzmalib.h"

#include "LzmaDec.h"
#include "LzmaEnc.h"

#include <stdlib.h>

/* The smallest match window handed to the encoder. */
#define LZMALIB_MIN_WINDOW ((size_t)1 << 12)

static void *lzmaAlloc(void *unused, size_t size)
{
    (void)unused;
    return size == 0 ? NULL : malloc(size);
}

static void lzmaFree(void *unused, void *address)
{
    (void)unused;
    free(address);
}

/* The allocator holds no state, so sharing it between threads is safe. */
static ISzAlloc lzmaAllocator = { lzmaAlloc, lzmaFree };

/* The window the encoder needs: no larger than the dictionary asked for, no
 * larger than the input rounded up to a power of two, at least 4 KiB. Setting
 * up and clearing a match finder costs time and memory in proportion to it. */
static UInt32 encoderWindow(UInt32 dictSize, size_t srcLen)
{
    size_t window = LZMALIB_MIN_WINDOW;
    while (window < srcLen && window < dictSize)
        window <<= 1;
    return window < dictSize ? (UInt32)window : dictSize;
}

int LZMALIB_CALL LzmaCompress(unsigned char *dest, size_t *destLen, const unsigned char *src,
                              size_t srcLen, unsigned char *outProps, size_t *outPropsSize,
                              int level, unsigned dictSize, int lc, int lp, int pb, int fb,
                              int numThreads)
{
    CLzmaEncProps props;
    CLzmaEncHandle encoder;
    SizeT propsSize;
    SizeT written;
    SRes result;

    if (dest == NULL || destLen == NULL || (src == NULL && srcLen != 0) || outProps == NULL
        || outPropsSize == NULL || *outPropsSize < LZMALIB_PROPS_SIZE)
        return LZMALIB_ERROR_PARAM;

    LzmaEncProps_Init(&props);
    props.level = level;
    props.dictSize = dictSize;
    props.lc = lc;
    props.lp = lp;
    props.pb = pb;
    props.fb = fb;
    props.numThreads = numThreads;
    LzmaEncProps_Normalize(&props);

    encoder = LzmaEnc_Create(&lzmaAllocator);
    if (encoder == NULL)
        return LZMALIB_ERROR_MEM;

    /* The properties declare the dictionary the caller asked for; the stream is
     * then encoded with a window that fits the input. Decoders accept a stream
     * whose declared dictionary is at least the window it was made with. */
    propsSize = LZMALIB_PROPS_SIZE;
    result = LzmaEnc_SetProps(encoder, &props);
    if (result == SZ_OK)
        result = LzmaEnc_WriteProperties(encoder, outProps, &propsSize);
    if (result == SZ_OK) {
        props.dictSize = encoderWindow(props.dictSize, srcLen);
        /* Clearing the hash tables dominates the cost of a small input; a 3-byte
         * hash has half the entries of the 4-byte one and finds the same matches
         * in a few kilobytes. */
        if (srcLen <= LZMALIB_MIN_WINDOW)
            props.numHashBytes = 3;
        result = LzmaEnc_SetProps(encoder, &props);
    }
    if (result == SZ_OK) {
        written = *destLen;
        result = LzmaEnc_MemEncode(encoder, dest, &written, src, srcLen, 0, NULL, &lzmaAllocator,
                                   &lzmaAllocator);
        *destLen = written;
        *outPropsSize = propsSize;
    }
    LzmaEnc_Destroy(encoder, &lzmaAllocator, &lzmaAllocator);
    return result;
}

int LZMALIB_CALL LzmaUncompress(unsigned char *dest, size_t *destLen, const unsigned char *src,
                                size_t *srcLen, const unsigned char *props, size_t propsSize)
{
    ELzmaStatus status;
    SizeT produced;
    SizeT consumed;
    SRes result;

    if (destLen == NULL || srcLen == NULL || (dest == NULL && *destLen != 0)
        || (src == NULL && *srcLen != 0) || props == NULL)
        return LZMALIB_ERROR_PARAM;
    if (propsSize < LZMALIB_PROPS_SIZE)
        return LZMALIB_ERROR_UNSUPPORTED;

    produced = *destLen;
    consumed = *srcLen;
    result = LzmaDecode(dest, &produced, src, &consumed, props, LZMALIB_PROPS_SIZE,
                        LZMA_FINISH_ANY, &status, &lzmaAllocator);
    *destLen = produced;
    *srcLen = consumed;
    return result;
}
