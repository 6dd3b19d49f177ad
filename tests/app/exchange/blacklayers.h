#pragma once

// Project files of black picture layers written byte by byte, as a hostile or very large file
// would be: each layer's zstd frame is made from a small buffer of zeros fed again and again,
// so a file of gigabytes of pixels takes a few kilobytes and little memory to make.

#include "projectformat.h"
#include "xxhash64.h"

#include <QByteArray>

#include <zstd.h>

namespace BlackLayers {

inline void put(QByteArray &bytes, int offset, quint64 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

inline void reseal(QByteArray &bytes, int offset, int length, int at)
{
    put(bytes, at, xxhash64(bytes.constData() + offset, size_t(length)),
        ProjectFormat::kChecksumBytes);
}

// layers layers of width x height pixels in rows of completionWidth pixels (the width when
// 0), all of whose packed bytes are zero.
inline QByteArray project(int layers, int width, int height, int completionWidth = 0)
{
    using namespace ProjectFormat;
    if (completionWidth == 0)
        completionWidth = width;
    const quint64 raw = quint64(completionWidth) * quint64(height) * 3;
    ZSTD_CCtx *context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 1);
    ZSTD_CCtx_setPledgedSrcSize(context, raw);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray frame;
    QByteArray chunk(int(ZSTD_CStreamOutSize()), Qt::Uninitialized);
    for (quint64 fed = 0; fed < raw;) {
        const size_t step = size_t(qMin<quint64>(raw - fed, quint64(zeros.size())));
        fed += step;
        ZSTD_inBuffer in { zeros.constData(), step, 0 };
        const ZSTD_EndDirective mode = fed == raw ? ZSTD_e_end : ZSTD_e_continue;
        size_t left = 0;
        do {
            ZSTD_outBuffer out { chunk.data(), size_t(chunk.size()), 0 };
            left = ZSTD_compressStream2(context, &out, &in, mode);
            frame.append(chunk.constData(), int(out.pos));
        } while (!ZSTD_isError(left) && (mode == ZSTD_e_end ? left != 0 : in.pos < in.size));
    }
    ZSTD_freeCCtx(context);

    QByteArray entry(kEntryFixedBytes, '\0');
    entry[kEntryFlagsOffset] = char(Available);
    put(entry, kEntrySizeOffset, quint32(width), 4);
    put(entry, kEntrySizeOffset + 4, quint32(height), 4);
    put(entry, kEntryCompletionWidthOffset, quint32(completionWidth), 4);
    put(entry, kEntryFileLengthOffset, raw, 4);
    put(entry, kEntryCutRectOffset + 8, quint32(-1), 4); // an unset QRect: right and bottom -1
    put(entry, kEntryCutRectOffset + 12, quint32(-1), 4);
    put(entry, kEntryRawLengthOffset, raw, 4);
    put(entry, kEntryStoredLengthOffset, quint64(frame.size()), 4);
    put(entry, kEntryPixelChecksumOffset, xxhash64(frame.constData(), size_t(frame.size())),
        kChecksumBytes);
    QByteArray table;
    QByteArray data;
    for (int i = 0; i < layers; ++i) {
        table += entry;
        data += frame;
    }
    QByteArray bytes(kHeaderBytes, '\0');
    bytes.replace(0, kMagicBytes, QByteArray(kMagic, kMagicBytes));
    put(bytes, kVersionOffset, kOldestVersion, 2);
    put(bytes, kKindOffset, quint16(FileKind::Picture), 2);
    put(bytes, kLayerCountOffset, quint32(layers), 4);
    put(bytes, kTableLengthOffset, quint32(table.size()), 4);
    put(bytes, kDataLengthOffset, quint64(data.size()), 8);
    reseal(bytes, 0, kHeaderChecksumOffset, kHeaderChecksumOffset);
    bytes += table + QByteArray(kChecksumBytes, '\0') + data;
    reseal(bytes, kTableOffset, table.size(), kTableOffset + table.size());
    return bytes;
}

} // namespace BlackLayers
