#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Draws a composition as the device shows it over the video: every layer at its location, in
// tab order (the first at the bottom), cropped where its crop switch is on, and with the
// pixels of its fill colour transparent where it is keyed. No widget is involved, so the
// command line and a view of the composition draw the same picture.
class CompositionRenderer {
public:
    // One layer as its record describes it.
    struct Layer {
        QImage image; // the layer's full pixels
        QPoint location;
        bool cutEnabled = false;
        QRect cutRect; // unset: the whole image
        bool keyed = false;
        QColor fill; // the colour keyed pixels were given
    };

    static constexpr QSize kDefaultFrame = QSize(1920, 1080);

    // The frame the composition is drawn into (positive sides), black unless a background is
    // given.
    void setFrameSize(const QSize &size) { m_frame = size; }
    QSize frameSize() const { return m_frame; }
    void setBackground(const QColor &colour);
    // A picture scaled to fill the frame, below every layer.
    void setBackground(const QImage &picture);

    // The frame with every layer drawn; a null image when the frame cannot be allocated.
    QImage render(const QList<Layer> &layers) const;

    // The part of the layer the device shows: the crop where the switch is on, else the whole.
    static QImage shownImage(const Layer &layer);
    // image in ARGB32 with every pixel whose red, green and blue equal fill's made fully
    // transparent; an invalid fill changes nothing but the format.
    static QImage keyedTransparent(const QImage &image, const QColor &fill);
    // What the device shows of the layer: shownImage, then keyedTransparent where keyed.
    static QImage deviceImage(const Layer &layer);
    // The rectangle of the layer's image that the device shows (the bounded crop, or all).
    static QRect shownRect(const Layer &layer);
    // Writes the part of deviceImage inside part (in the shown image's coordinates) into out
    // (ARGB32 or premultiplied ARGB32 of the shown size) at the same place, without making the
    // rest, so that a view can make what it draws piece by piece.
    static void deviceImageInto(const Layer &layer, const QRect &part, QImage &out);
    // A new image of a 32-bit format for pixels that will all be written: a large one gets
    // pages of its own that the system provides in one call (Linux), instead of a fault every
    // 4 KiB as they are first written. Null when it cannot be had.
    static QImage newFullImage(const QSize &size, QImage::Format format);

private:
    static void keyInPlace(QImage &image, QRgb key);

    QSize m_frame = kDefaultFrame;
    QColor m_colour = Qt::black;
    QImage m_picture;
};
