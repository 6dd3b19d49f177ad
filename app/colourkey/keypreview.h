#pragma once

#include <QImage>
#include <QRgb>

class QPixmap;

// What the device shows of a keyed layer: the pixels whose colour equals the key colour
// (red, green and blue as QColor(image.pixel(x, y)) reads them, alpha ignored) become a
// checkerboard of light and dark grey squares, as transparency is usually drawn; every
// other pixel stays as it is. The squares are anchored at the image's top-left corner.
class KeyPreview {
public:
    static constexpr int kSquare = 8;
    static constexpr QRgb kLightSquare = 0xffccccccu;
    static constexpr QRgb kDarkSquare = 0xff999999u;

    // The preview of shown with the given key colour (alpha ignored). It is rendered again
    // only when shown or key differ from the last call, into the same buffer when its size
    // and format did not change.
    const QImage &image(const QPixmap &shown, QRgb key);
    // Lets go of the rendered image.
    void clear();

    // Writes the preview of source into target. RGB32, ARGB32 and ARGB32_Premultiplied
    // keep their format; other formats give the one of these whose pixel() values are
    // theirs (ARGB32_Premultiplied for premultiplied alpha, ARGB32 for other alpha).
    // Target's pixels are reused when it is not shared and has that size and format.
    // The square colours are opaque in every format.
    static void render(const QImage &source, QRgb key, QImage &target);

private:
    QImage m_image;
    qint64 m_sourceKey = 0;
    QRgb m_key = 0;
};
