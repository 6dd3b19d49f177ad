/* LzmaLib: one-call LZMA compression and decompression of memory buffers.
 *
 * The interface is the LZMA SDK's LzmaLib: raw LZMA streams without an end
 * mark, whose 5 property bytes are returned (and given back) apart from the
 * stream. Every call works on its own state only, so several threads may call
 * these functions at the same time. */
#ifndef LUMIVANE_LZMALIB_H
#define LUMIVANE_LZMALIB_H

#include "lzma_export.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define LZMALIB_CALL __stdcall
#else
#define LZMALIB_CALL
#endif

/* Return codes, as the SDK defines them. */
#define LZMALIB_OK 0
#define LZMALIB_ERROR_DATA 1
#define LZMALIB_ERROR_MEM 2
#define LZMALIB_ERROR_UNSUPPORTED 4
#define LZMALIB_ERROR_PARAM 5
#define LZMALIB_ERROR_INPUT_EOF 6
#define LZMALIB_ERROR_OUTPUT_EOF 7

#define LZMALIB_PROPS_SIZE 5

/* Compresses src[0..srcLen) into dest.
 *   destLen       in: capacity of dest; out: length of the stream written.
 *   outProps      receives the 5 property bytes: (pb * 5 + lp) * 9 + lc, then the
 *                 dictionary size (rounded up to 2^n or 3 * 2^n), little-endian.
 *   outPropsSize  in: capacity of outProps, at least 5; out: 5.
 *   level         0..9, default 5.
 *   dictSize      dictionary size in bytes, 4 KiB to 1 GiB (0: by level), default 16 MiB.
 *   lc            literal context bits 0..8, default 3.
 *   lp            literal position bits 0..4, default 0.
 *   pb            position bits 0..4, default 2.
 *   fb            fast bytes (word size) 5..273, default 32.
 *   numThreads    1 or 2, default 2; this build always encodes on the calling thread.
 * The stream declares dictSize; the encoder may use a smaller window when the
 * input is shorter, which every decoder accepts.
 * Returns LZMALIB_OK, LZMALIB_ERROR_MEM, LZMALIB_ERROR_PARAM or
 * LZMALIB_ERROR_OUTPUT_EOF (dest too small). */
LZMA_EXPORT int LZMALIB_CALL LzmaCompress(unsigned char *dest, size_t *destLen,
                                          const unsigned char *src, size_t srcLen,
                                          unsigned char *outProps, size_t *outPropsSize, int level,
                                          unsigned dictSize, int lc, int lp, int pb, int fb,
                                          int numThreads);

/* Decompresses the stream src[0..*srcLen) into dest.
 *   destLen   in: the expected output length; out: the length produced.
 *   srcLen    in: the stream length; out: the bytes consumed.
 *   props     the 5 property bytes the stream was made with; propsSize at least 5.
 * Returns LZMALIB_OK, LZMALIB_ERROR_DATA (damaged stream), LZMALIB_ERROR_MEM,
 * LZMALIB_ERROR_UNSUPPORTED (bad properties), LZMALIB_ERROR_PARAM or
 * LZMALIB_ERROR_INPUT_EOF (the stream ends before the expected length). */
LZMA_EXPORT int LZMALIB_CALL LzmaUncompress(unsigned char *dest, size_t *destLen,
                                            const unsigned char *src, size_t *srcLen,
                                            const unsigned char *props, size_t propsSize);

#ifdef __cplusplus
}
#endif

#endif
