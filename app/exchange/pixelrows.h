#pragma once

#include <QtGlobal>

// Row kernels of the pixel packing. A pack kernel turns one row of width pixels into
// width x 3 bytes blue, green, red, exactly as image.pixel(x, y) gives the pixel.
namespace PixelRows {

constexpr int kPackedBytesPerPixel = 3;

// Rows of 32-bit words 0xAARRGGBB: RGB32, ARGB32, ARGB32_Premultiplied (alpha ignored).
void packRgb32(const uchar *src, uchar *dst, int width);
// Rows of bytes R, G, B, A: RGBA8888, RGBX8888, RGBA8888_Premultiplied.
void packRgba8888(const uchar *src, uchar *dst, int width);
// Rows of bytes R, G, B.
void packRgb888(const uchar *src, uchar *dst, int width);
void packGrayscale8(const uchar *src, uchar *dst, int width);
// Rows of 5-6-5 words, widened as Qt widens them.
void packRgb16(const uchar *src, uchar *dst, int width);
// Rows of colour-table indices; table holds 256 entries (0 past the image's own table).
void packIndexed8(const uchar *src, uchar *dst, int width, const quint32 *table);

// Packed pixels to RGBA8888 (bytes R, G, B, 255).
void unpack(const uchar *src, uchar *dst, int count);
void fillOpaqueBlack(uchar *dst, int count);

} // namespace PixelRows
