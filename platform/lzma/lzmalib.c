/* LzmaLib over the SDK's LzmaEnc / LzmaDec. */
#include "lzmalib.h"

#include "LzmaDec.h"
#include "LzmaEnc.h"

#include <stdlib.h>

#if defined(LZMALIB_WITH_LIBLZMA)
#include <lzma.h>
/* LZMA_FILTER_LZMA1EXT came with liblzma 5.4; an older one leaves the SDK to encode. */
#if LZMA_VERSION < 50040000
#undef LZMALIB_WITH_LIBLZMA
#endif
#endif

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

#if defined(LZMALIB_WITH_LIBLZMA)
/* Every input is encoded by liblzma, which is faster than the SDK's encoder at every
 * size once its encoder is reused (small inputs) or its match finder pays off (large
 * ones); the SDK's encoder only checks the settings and writes the property bytes.
 * liblzma's encoders of small windows are kept for reuse like the SDK's: liblzma keeps
 * an encoder's memory when it is set up again for the same window and only clears its
 * hash tables, while a new one allocates and faults in some 600 KB at 4 KiB. */
#define LZMALIB_STREAM_POOL_SIZE 4
#define LZMALIB_STREAM_POOL_MAX_WINDOW ((UInt32)1 << 18)
#define LZMALIB_DEPTH_NUMERATOR 3
#define LZMALIB_DEPTH_DENOMINATOR 4

typedef struct {
    lzma_stream *stream;
    UInt32 window;
} PooledStream;

static PooledStream streamPool[LZMALIB_STREAM_POOL_SIZE];
static int streamPoolCount;

/* A kept encoder, preferably one set up for `window`, or a new one. */
static lzma_stream *takeStream(UInt32 window)
{
    lzma_stream *stream = NULL;
    int i;
    lockPool();
    if (streamPoolCount > 0) {
        int chosen = streamPoolCount - 1;
        for (i = 0; i < streamPoolCount; ++i)
            if (streamPool[i].window == window)
                chosen = i;
        stream = streamPool[chosen].stream;
        streamPool[chosen] = streamPool[--streamPoolCount];
    }
    unlockPool();
    if (stream == NULL) {
        const lzma_stream init = LZMA_STREAM_INIT;
        stream = (lzma_stream *)malloc(sizeof *stream);
        if (stream != NULL)
            *stream = init;
    }
    return stream;
}

/* Keeps an encoder that finished its stream; liblzma sets it up afresh for the next. */
static void releaseStream(lzma_stream *stream, UInt32 window, int finished)
{
    if (finished && window <= LZMALIB_STREAM_POOL_MAX_WINDOW) {
        lockPool();
        if (streamPoolCount < LZMALIB_STREAM_POOL_SIZE) {
            streamPool[streamPoolCount].stream = stream;
            streamPool[streamPoolCount].window = window;
            ++streamPoolCount;
            stream = NULL;
        }
        unlockPool();
    }
    if (stream != NULL) {
        lzma_end(stream);
        free(stream);
    }
}

#if defined(__GNUC__)
__attribute__((destructor)) static void freeStreamPool(void)
{
    lockPool();
    while (streamPoolCount > 0) {
        lzma_stream *stream = streamPool[--streamPoolCount].stream;
        lzma_end(stream);
        free(stream);
    }
    unlockPool();
}
#endif

/* Encodes with liblzma's LZMA1 encoder in the form the SDK writes: raw, with the
 * uncompressed size known, so no end mark. props are the SDK's normalized
 * settings with the window fitted to the input. Returns SZ_ERROR_UNSUPPORTED when
 * liblzma does not take the settings, so that the caller falls back to the SDK. */
static SRes encodeWithLiblzma(unsigned char *dest, size_t *destLen, const unsigned char *src,
                              size_t srcLen, const CLzmaEncProps *props)
{
    lzma_options_lzma options;
    lzma_filter filters[2];
    lzma_stream *stream;
    lzma_ret result;
    SRes status;

    if (lzma_lzma_preset(&options, 5))
        return SZ_ERROR_UNSUPPORTED;
    options.dict_size = props->dictSize < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : props->dictSize;
    options.lc = (uint32_t)props->lc;
    options.lp = (uint32_t)props->lp;
    options.pb = (uint32_t)props->pb;
    options.mode = props->algo == 0 ? LZMA_MODE_FAST : LZMA_MODE_NORMAL;
    options.nice_len = (uint32_t)(props->fb < 5 ? 5 : props->fb > 273 ? 273 : props->fb);
    if (props->btMode)
        options.mf = props->numHashBytes == 2 ? LZMA_MF_BT2
            : props->numHashBytes == 3        ? LZMA_MF_BT3
                                              : LZMA_MF_BT4;
    else
        options.mf = props->numHashBytes <= 3 ? LZMA_MF_HC3 : LZMA_MF_HC4;
    /* Three quarters of the SDK's search depth: on large inputs this saves about a
     * tenth of the time for streams at most 0.5% longer. */
    options.depth = props->mc * LZMALIB_DEPTH_NUMERATOR / LZMALIB_DEPTH_DENOMINATOR;
    if (options.depth == 0)
        options.depth = 1;
    options.ext_flags = 0;
    lzma_set_ext_size(options, (uint64_t)srcLen);

    filters[0].id = LZMA_FILTER_LZMA1EXT;
    filters[0].options = &options;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = NULL;

    stream = takeStream(options.dict_size);
    if (stream == NULL)
        return SZ_ERROR_MEM;
    result = lzma_raw_encoder(stream, filters);
    if (result != LZMA_OK) {
        releaseStream(stream, options.dict_size, 0);
        return result == LZMA_MEM_ERROR ? SZ_ERROR_MEM : SZ_ERROR_UNSUPPORTED;
    }
    stream->next_in = src;
    stream->avail_in = srcLen;
    stream->next_out = dest;
    stream->avail_out = *destLen;
    result = lzma_code(stream, LZMA_FINISH);
    switch (result) {
    case LZMA_STREAM_END:
        *destLen -= stream->avail_out;
        status = SZ_OK;
        break;
    case LZMA_OK: /* stopped with dest full */
    case LZMA_BUF_ERROR:
        status = SZ_ERROR_OUTPUT_EOF;
        break;
    case LZMA_MEM_ERROR:
        status = SZ_ERROR_MEM;
        break;
    default:
        status = SZ_ERROR_FAIL;
        break;
    }
    /* The input and output are the caller's: the kept encoder must not point at them. */
    stream->next_in = NULL;
    stream->avail_in = 0;
    stream->next_out = NULL;
    stream->avail_out = 0;
    releaseStream(stream, options.dict_size, status == SZ_OK);
    return status;
}
#endif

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
#if defined(LZMALIB_WITH_LIBLZMA)
        written = *destLen;
        result = encodeWithLiblzma(dest, &written, src, srcLen, &props);
        if (result != SZ_ERROR_UNSUPPORTED) {
            *destLen = result == SZ_OK ? written : *destLen;
            *outPropsSize = propsSize;
            /* The SDK encoder only checked the settings: keep it for the next call. */
            releaseEncoder(encoder, LZMALIB_MIN_WINDOW, SZ_OK);
            return result;
        }
#endif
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
