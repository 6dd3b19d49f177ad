/*
 * Packs an image row by row into one buffer of three bytes per pixel. The constructor picks the
 * row packer from the format and sizes the buffer. The packer pointer doubles as the validity
 * flag, so for a refused image packRow does nothing and the results stay empty and 0.
 */
#include "exchange/packedrows.h"

#include "exchange/pixelbuffer.h"
#include "exchange/pixelrows.h"

#include <limits>
#include <utility>

using PixelRows::kPackedBytesPerPixel;

PackedRows::PackedRows(const QImage &like, QByteArray reuse)
{
    switch (like.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        m_packRow = PixelRows::packRgb32;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        m_packRow = PixelRows::packRgba8888;
        break;
    default:
        return;
    }
    // Widened before multiplying: 30000 x 30000 x 3 is 2700000000, more than an int holds.
    const qint64 total = qint64(like.width()) * like.height() * kPackedBytesPerPixel;
    // As packPixels: the largest array a QByteArray holds, with room for its header.
    if (like.isNull() || total > std::numeric_limits<int>::max() - 64) {
        m_packRow = nullptr;
        return;
    }
    m_bytes = std::move(reuse);
    // Every byte is written by the rows, so a reused buffer needs no clearing.
    if (m_bytes.size() != total || !m_bytes.isDetached())
        m_bytes = newPixelBuffer(int(total));
    m_width = like.width();
    m_height = like.height();
}

bool PackedRows::isValid() const
{
    return m_packRow != nullptr;
}

void PackedRows::packRow(int y, const uchar *line)
{
    if (!m_packRow || y < 0 || y >= m_height)
        return;
    // Rows follow each other without padding: at width 5, row 2 starts at byte 30.
    m_packRow(line,
              reinterpret_cast<uchar *>(m_bytes.data())
                  + qsizetype(y) * m_width * kPackedBytesPerPixel,
              m_width);
}

QByteArray PackedRows::bytes() const
{
    return m_bytes;
}

int PackedRows::completionWidth() const
{
    return m_packRow ? m_width : 0;
}
