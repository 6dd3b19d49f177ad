#pragma once

// xz-utils' liblzma as an independent reference decoder for raw LZMA streams.

#include <QByteArray>

#include <lzma.h>

#include <cstdint>

namespace XzReference {

// Decodes a raw LZMA stream given apart from its 5 property bytes and its length,
// by wrapping it in the .lzma form: the property bytes, the length as 8 bytes
// little-endian, then the stream. True only when exactly `length` bytes come out
// and the whole stream is consumed.
inline bool decodeRaw(const QByteArray &props, const QByteArray &stream, quint64 length,
                      QByteArray &out)
{
    if (props.size() != 5)
        return false;
    QByteArray alone = props;
    for (int i = 0; i < 8; ++i)
        alone.append(static_cast<char>((length >> (8 * i)) & 0xFF));
    alone.append(stream);

    lzma_stream decoder = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&decoder, UINT64_MAX) != LZMA_OK)
        return false;
    QByteArray output(static_cast<int>(length), '\0');
    decoder.next_in = reinterpret_cast<const uint8_t *>(alone.constData());
    decoder.avail_in = static_cast<size_t>(alone.size());
    decoder.next_out = reinterpret_cast<uint8_t *>(output.data());
    decoder.avail_out = static_cast<size_t>(output.size());
    const lzma_ret result = lzma_code(&decoder, LZMA_FINISH);
    const bool complete = result == LZMA_STREAM_END && decoder.total_out == length
        && decoder.total_in == static_cast<uint64_t>(alone.size());
    lzma_end(&decoder);
    if (complete)
        out = output;
    return complete;
}

} // namespace XzReference
