#include "colourkey/layerkeyer.h"

#include "colourkey/colourkeyer.h"

#include <QColorSpace>

#include <cstring>
#include <utility>

namespace {

// Copies from (pixels and what else an image carries) into into's own buffer when into is
// its only holder and has the same size, format and line length; the result equals a copy
// of from. Returns false, leaving into as it was, when it cannot.
bool copyIntoOwnBuffer(const QImage &from, QImage &into)
{
    if (into.isNull() || !into.isDetached() || into.size() != from.size()
        || into.format() != from.format() || into.bytesPerLine() != from.bytesPerLine()
        || from.colorCount() != 0 || !from.textKeys().isEmpty())
        return false;
    std::memcpy(into.bits(), from.constBits(), size_t(from.sizeInBytes()));
    into.setDotsPerMeterX(from.dotsPerMeterX());
    into.setDotsPerMeterY(from.dotsPerMeterY());
    into.setOffset(from.offset());
    into.setDevicePixelRatio(from.devicePixelRatio());
    into.setColorSpace(from.colorSpace());
    return true;
}

// An image to key unkeyed into in one pass: reuse when it is the only holder of a buffer of
// the same size, format and line length, otherwise a new one; with what else unkeyed
// carries. Null when unkeyed carries what only a copy keeps (texts).
QImage onePassTarget(const QImage &unkeyed, QImage &reuse)
{
    if (!keysInOnePass(unkeyed.format()) || !unkeyed.textKeys().isEmpty())
        return QImage();
    QImage target = std::move(reuse);
    if (target.isNull() || !target.isDetached() || target.size() != unkeyed.size()
        || target.format() != unkeyed.format() || target.bytesPerLine() != unkeyed.bytesPerLine()
        || target.constBits() == unkeyed.constBits()) {
        target = QImage(unkeyed.size(), unkeyed.format());
        if (target.isNull() || target.bytesPerLine() != unkeyed.bytesPerLine())
            return QImage();
    }
    target.setDotsPerMeterX(unkeyed.dotsPerMeterX());
    target.setDotsPerMeterY(unkeyed.dotsPerMeterY());
    target.setOffset(unkeyed.offset());
    target.setDevicePixelRatio(unkeyed.devicePixelRatio());
    target.setColorSpace(unkeyed.colorSpace());
    return target;
}

} // namespace

LayerKeyer::LayerKeyer(const KeySettings &settings)
    : m_settings(settings)
{
}

qint64 LayerKeyer::keyInPlace(QImage &image) const
{
    return keyImageInRanges(image, m_settings.rangeMin, m_settings.rangeMax, m_settings.fill);
}

LayerKeyer::Result LayerKeyer::key(const QImage &unkeyed, const QRect &crop, QImage reuse,
                                   const KeyedRow &row) const
{
    Result result = restore(unkeyed);
    QImage target = onePassTarget(unkeyed, reuse);
    if (!target.isNull()) {
        result.replaced = keyImageInRangesInto(unkeyed, target, m_settings.rangeMin,
                                               m_settings.rangeMax, m_settings.fill, row);
        result.keyed = std::move(target);
        result.rowsGiven = bool(row);
    } else {
        if (copyIntoOwnBuffer(unkeyed, reuse))
            result.keyed = std::move(reuse);
        result.replaced = keyInPlace(result.keyed);
    }
    result.total = qint64(result.keyed.width()) * result.keyed.height();
    const QRect part = crop.isNull() ? QRect() : crop.intersected(unkeyed.rect());
    if (!part.isEmpty()) {
        // The same key on the part inside the crop, counted apart (its pixels are not kept).
        QImage cut = unkeyed.copy(part);
        result.cropReplaced = keyInPlace(cut);
        result.cropTotal = qint64(part.width()) * part.height();
    }
    return result;
}

LayerKeyer::Result LayerKeyer::restore(const QImage &unkeyed) const
{
    Result result;
    result.keyed = unkeyed;
    result.recordFill = m_settings.fill;
    result.recordKeyEnabled = m_settings.keyEnabled;
    return result;
}
