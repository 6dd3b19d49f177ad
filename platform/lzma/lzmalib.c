/* LzmaLib over the SDK's LzmaEnc / LzmaDec. */
#include "lzmalib.h"

#include "LzmaDec.h"
#include "LzmaEnc.h"

#include <stdlib.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

/* The smallest match window handed to the encoder. */
#define LZMALIB_MIN_WINDOW ((size_t)1 << 12)

/* Encoders of small windows are kept for reuse: setting one up allocates some
 * 600 KB, which many allocators map afresh and fault in on every call. At most
 * LZMALIB_POOL_SIZE are kept, each about 1 MB at most. */
#define LZMALIB_POOL_SIZE 4
#define LZMALIB_POOL_MAX_WINDOW ((UInt32)1 << 16)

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

static CLzmaEncHandle encoderPool[LZMALIB_POOL_SIZE];
static int encoderPoolCount;
#if defined(_WIN32)
static SRWLOCK encoderPoolLock = SRWLOCK_INIT;
static void lockPool(void)
{
    AcquireSRWLockExclusive(&encoderPoolLock);
}
static void unlockPool(void)
{
    ReleaseSRWLockExclusive(&encoderPoolLock);
}
#else
static pthread_mutex_t encoderPoolLock = PTHREAD_MUTEX_INITIALIZER;
static void lockPool(void)
{
    pthread_mutex_lock(&encoderPoolLock);
}
static void unlockPool(void)
{
    pthread_mutex_unlock(&encoderPoolLock);
}
#endif

static CLzmaEncHandle takeEncoder(void)
{
    CLzmaEncHandle encoder = NULL;
    lockPool();
    if (encoderPoolCount > 0)
        encoder = encoderPool[--encoderPoolCount];
    unlockPool();
    return encoder != NULL ? encoder : LzmaEnc_Create(&lzmaAllocator);
}

/* An encoder that finished a stream is set up afresh by the next LzmaEnc_SetProps
 * and LzmaEnc_MemEncode, so it can serve any later call. */
static void releaseEncoder(CLzmaEncHandle encoder, UInt32 window, SRes result)
{
    if (result == SZ_OK && window <= LZMALIB_POOL_MAX_WINDOW) {
        lockPool();
        if (encoderPoolCount < LZMALIB_POOL_SIZE) {
            encoderPool[encoderPoolCount++] = encoder;
            encoder = NULL;
        }
        unlockPool();
    }
    if (encoder != NULL)
        LzmaEnc_Destroy(encoder, &lzmaAllocator, &lzmaAllocator);
}

#if defined(__GNUC__)
/* Frees the kept encoders when the library is unloaded. */
__attribute__((destructor)) static void freeEncoderPool(void)
{
    lockPool();
    while (encoderPoolCount > 0)
        LzmaEnc_Destroy(encoderPool[--encoderPoolCount], &lzmaAllocator, &lzmaAllocator);
    unlockPool();
}
#endif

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

    encoder = takeEncoder();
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
    releaseEncoder(encoder, props.dictSize, result);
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
    result = LzmaDecode(dest, &produced, src, &consumed, props, LZMALIB_PROPS_SIZE, LZMA_FINISH_ANY,
                        &status, &lzmaAllocator);
    *destLen = produced;
    *srcLen = consumed;
    return result;
}
