#include "canvas/compositionrenderer.h"

#include <QPainter>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// Images at least this large get pages of their own, filled in by the kernel at once.
const qint64 kMappedImageBytes = qint64(4) << 20;

#ifdef Q_OS_LINUX
struct Mapping {
    void *address;
    size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}
#endif

// A new ARGB32 image. A large one is a fresh mapping whose pages the kernel provides in one
// call (MAP_POPULATE) instead of one fault every 4 KiB as the pixels are first written, which
// for a keyed full-HD layer costs more than writing it.
QImage newImage(const QSize &size, QImage::Format format)
{
#ifdef Q_OS_LINUX
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (!size.isEmpty() && bytes >= kMappedImageBytes && bytes <= (qint64(1) << 31) - 1) {
        void *address = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (address != MAP_FAILED) {
            auto *mapping = new Mapping { address, size_t(bytes) };
            return QImage(static_cast<uchar *>(address), size.width(), size.height(),
                          size.width() * 4, format, unmap, mapping);
        }
    }
#endif
    return QImage(size, format);
}

} // namespace

void CompositionRenderer::setBackground(const QColor &colour)
{
    m_colour = colour;
    m_picture = QImage();
}

void CompositionRenderer::setBackground(const QImage &picture)
{
    m_picture = picture;
}

QImage CompositionRenderer::shownImage(const Layer &layer)
{
    if (!layer.cutEnabled || layer.cutRect.isNull())
        return layer.image;
    // A rectangle read from a file is bounded by the picture, so it cannot ask for more.
    const QRect bounded = layer.cutRect.intersected(layer.image.rect());
    if (bounded == layer.image.rect())
        return layer.image;
    return bounded.isEmpty() ? QImage() : layer.image.copy(bounded);
}

QImage CompositionRenderer::keyedTransparent(const QImage &image, const QColor &fill)
{
    // 32-bit pixels without premultiplication are read as they are and written once into the
    // new image; other formats are converted first and keyed in place.
    const bool direct
        = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    if (!direct || !fill.isValid()) {
        QImage out = image.convertToFormat(QImage::Format_ARGB32);
        if (out.isNull() || !fill.isValid())
            return out;
        keyInPlace(out, fill.rgb() & RGB_MASK);
        return out;
    }
    QImage out = newImage(image.size(), QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    const QRgb key = fill.rgb() & RGB_MASK;
    // RGB32 keeps 0xff in its unused byte, so its pixels are opaque ARGB32 pixels already.
    const QRgb opaque = image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = in[x] | opaque;
            line[x] = (pixel & RGB_MASK) == key ? 0u : pixel;
        }
    }
    return out;
}

void CompositionRenderer::keyInPlace(QImage &image, QRgb key)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
}

QImage CompositionRenderer::newFullImage(const QSize &size, QImage::Format format)
{
    return QImage::toPixelFormat(format).bitsPerPixel() == 32 ? newImage(size, format) : QImage();
}

QRect CompositionRenderer::shownRect(const Layer &layer)
{
    if (!layer.cutEnabled || layer.cutRect.isNull())
        return layer.image.rect();
    return layer.cutRect.intersected(layer.image.rect());
}

void CompositionRenderer::deviceImageInto(const Layer &layer, const QRect &part, QImage &out)
{
    const QRect shown = shownRect(layer);
    const QRect target
        = part.intersected(QRect(QPoint(0, 0), shown.size())).intersected(out.rect());
    if (target.isEmpty() || out.depth() != 32)
        return;
    const QRect source = target.translated(shown.topLeft());
    // 32-bit pixels are read in place; other formats are converted for the part only.
    const bool direct = layer.image.format() == QImage::Format_RGB32
        || layer.image.format() == QImage::Format_ARGB32;
    const QImage converted
        = direct ? QImage() : layer.image.copy(source).convertToFormat(QImage::Format_ARGB32);
    const QImage &from = direct ? layer.image : converted;
    const QPoint fromAt = direct ? source.topLeft() : QPoint(0, 0);
    const QRgb opaque = from.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    const bool keyed = layer.keyed && layer.fill.isValid();
    const QRgb key = layer.fill.rgb() & RGB_MASK;
    const int width = target.width();
    for (int y = 0; y < target.height(); ++y) {
        const auto *in
            = reinterpret_cast<const QRgb *>(from.constScanLine(fromAt.y() + y)) + fromAt.x();
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(target.y() + y)) + target.x();
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = in[x] | opaque;
            line[x] = keyed && (pixel & RGB_MASK) == key ? 0u : pixel;
        }
    }
}

QImage CompositionRenderer::deviceImage(const Layer &layer)
{
    const QImage shown = shownImage(layer);
    return layer.keyed ? keyedTransparent(shown, layer.fill) : shown;
}

QImage CompositionRenderer::render(const QList<Layer> &layers) const
{
    if (m_frame.width() < 1 || m_frame.height() < 1)
        return QImage();
    QImage frame(m_frame, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return frame;
    frame.fill(m_colour);
    QPainter painter(&frame);
    if (!m_picture.isNull())
        painter.drawImage(frame.rect(), m_picture);
    for (const Layer &layer : layers) {
        const QImage shown = deviceImage(layer);
        if (!shown.isNull())
            painter.drawImage(layer.location, shown);
    }
    painter.end();
    return frame;
}
