#pragma once

#include <QByteArray>
#include <QImage>

// The packed pixels of an image (see pixelpacking.h) built one line at a time, as a pass
// that writes the image's lines hands them over: the same bytes as packPixels of the
// finished image. Takes the 32-bit RGB formats; for any other (or a size whose packed
// bytes a QByteArray cannot hold) it is not valid and packs nothing.
class PackedRows {
public:
    // For images of like's size and format. reuse's buffer takes the bytes when it is its
    // only holder and has the packed length; otherwise the bytes go into a new array.
    PackedRows(const QImage &like, QByteArray reuse);

    bool isValid() const;
    // Packs line y of the image (width pixels of its format).
    void packRow(int y, const uchar *line);
    // The packed bytes, and the completion width (the image's width) that goes with them.
    QByteArray bytes() const;
    int completionWidth() const;

private:
    using PackRow = void (*)(const uchar *src, uchar *dst, int width);
    QByteArray m_bytes;
    PackRow m_packRow = nullptr;
    int m_width = 0;
    int m_height = 0;
};
