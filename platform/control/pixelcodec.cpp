/*
 * Compresses and decompresses blocks of pixels as single zstd frames. Each direction creates its
 * context on first use and keeps it in Contexts for later calls, so one object serves many layers
 * but must not be used by two threads at once. decompress() compares the frame's own sizes with
 * the expected ones before it allocates the result.
 */
#include "pixelcodec.h"

#include <QCoreApplication>

#include <zstd.h>

// Owns both contexts. Either may still be null on destruction, which the zstd free functions
// accept.
struct PixelCodec::Contexts {
    ZSTD_CCtx *compression = nullptr;
    ZSTD_DCtx *decompression = nullptr;

    ~Contexts()
    {
        ZSTD_freeCCtx(compression);
        ZSTD_freeDCtx(decompression);
    }
};

PixelCodec::PixelCodec()
    : d(new Contexts)
{
}

// Defaulted here because unique_ptr needs the complete Contexts type to delete it.
PixelCodec::~PixelCodec() = default;

qint64 PixelCodec::bound(qint64 rawLength)
{
    return qint64(ZSTD_compressBound(size_t(rawLength)));
}

bool PixelCodec::compress(const QByteArray &raw, QByteArray *out, QString *reason)
{
    if (!d->compression)
        d->compression = ZSTD_createCCtx();
    if (!d->compression) {
        *reason = QCoreApplication::translate("Control", "no memory for compression");
        return false;
    }
    // Sized for the worst case so that zstd cannot run out of room; the buffer is cut to the bytes
    // written afterwards.
    out->resize(int(bound(raw.size())));
    const size_t written = ZSTD_compressCCtx(d->compression, out->data(), size_t(out->size()),
                                             raw.constData(), size_t(raw.size()), kLevel);
    if (ZSTD_isError(written)) {
        *reason = QCoreApplication::translate("Control", "compression failed: %1")
                      .arg(QString::fromLatin1(ZSTD_getErrorName(written)));
        return false;
    }
    out->resize(int(written));
    return true;
}

bool PixelCodec::decompress(const char *stored, qint64 storedLength, int rawLength, QByteArray *out,
                            QString *reason)
{
    // The frame must announce exactly the expected content size before anything is allocated.
    const unsigned long long contentSize = ZSTD_getFrameContentSize(stored, size_t(storedLength));
    // An unknown size or an invalid frame comes back as a value near the top of the 64-bit range,
    // which no rawLength of 0 or more can equal, so this test refuses those too.
    if (contentSize != (unsigned long long)rawLength) {
        *reason
            = QCoreApplication::translate("Control", "the compressed frame does not hold %1 bytes")
                  .arg(rawLength);
        return false;
    }
    // Refuses bytes or a second frame after the first one. An error code differs from storedLength
    // as well.
    if (ZSTD_findFrameCompressedSize(stored, size_t(storedLength)) != size_t(storedLength)) {
        *reason = QCoreApplication::translate("Control",
                                              "the compressed frame does not fill its block");
        return false;
    }
    if (!d->decompression)
        d->decompression = ZSTD_createDCtx();
    if (!d->decompression) {
        *reason = QCoreApplication::translate("Control", "no memory for decompression");
        return false;
    }
    // Decoded into a local array, so out is untouched on failure.
    QByteArray raw(rawLength, Qt::Uninitialized);
    const size_t read = ZSTD_decompressDCtx(d->decompression, raw.data(), size_t(rawLength), stored,
                                            size_t(storedLength));
    if (ZSTD_isError(read) || read != size_t(rawLength)) {
        *reason = QCoreApplication::translate("Control", "decompression failed: %1")
                      .arg(ZSTD_isError(read)
                               ? QString::fromLatin1(ZSTD_getErrorName(read))
                               : QCoreApplication::translate("Control", "short content"));
        return false;
    }
    *out = raw;
    return true;
}
