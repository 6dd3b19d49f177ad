/* Loads LZMA.dll by name, as a host program does, and round-trips a buffer. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Both pointer types carry __stdcall because the caller and the DLL must agree on who pops the
   arguments; on 32-bit x86 a mismatch would leave the stack pointer wrong after the call. */
typedef int(__stdcall *CompressFn)(unsigned char *, size_t *, const unsigned char *, size_t,
                                   unsigned char *, size_t *, int, unsigned, int, int, int, int,
                                   int);
typedef int(__stdcall *UncompressFn)(unsigned char *, size_t *, const unsigned char *, size_t *,
                                     const unsigned char *, size_t);

int main(void)
{
    enum { length = 100000 };
    /* Static storage keeps about 333 KB off the stack. The stream buffer has 100000 + 33333 + 128
       = 133461 bytes, leaving room for data that grows when compressed. */
    static unsigned char input[length], stream[length + length / 3 + 128], output[length];
    unsigned char props[5];
    size_t propsSize = sizeof props, streamLength = sizeof stream, outLength = length;
    HMODULE library = LoadLibraryA("LZMA.dll");
    CompressFn compress;
    UncompressFn uncompress;
    unsigned seed = 1;
    int i;

    if (library == NULL) {
        printf("LZMA.dll not loaded (error %lu)\n", (unsigned long)GetLastError());
        return 1;
    }
    /* The step through void (*)(void) keeps compilers from warning about a cast between unlike
       function types. */
    compress = (CompressFn)(void (*)(void))GetProcAddress(library, "LzmaCompress");
    uncompress = (UncompressFn)(void (*)(void))GetProcAddress(library, "LzmaUncompress");
    if (compress == NULL || uncompress == NULL) {
        printf("LzmaCompress or LzmaUncompress not exported by name\n");
        return 1;
    }
    for (i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        /* In each run of 251 bytes the first 200 repeat 0 to 6 and the other 51 are pseudo-random,
           so the encoder meets both long matches and literals. */
        input[i] = (unsigned char)(i % 251 < 200 ? i % 7 : seed >> 24);
    }
    if (compress(stream, &streamLength, input, length, props, &propsSize, 5, 1u << 24, 3, 0, 2, 32,
                 2)
        != 0) {
        printf("LzmaCompress failed\n");
        return 1;
    }
    if (uncompress(output, &outLength, stream, &streamLength, props, propsSize) != 0
        || outLength != length || memcmp(input, output, length) != 0) {
        printf("LzmaUncompress did not give the input back\n");
        return 1;
    }
    printf("round trip ok: %d bytes, stream %u bytes\n", (int)length, (unsigned)streamLength);
    return 0;
}
