/*
 * Stores the state of one layer: its place, size, pixel bytes, cut rectangle, colours and flags.
 * Setters take values unchecked and don't adjust related fields, so callers keep them consistent;
 * ProjectWriter tests several of them before saving. The QImage is the one member held by owning
 * pointer.
 */
#include "videocontrolosd.h"

#include <QImage>

VideoControlOSD::VideoControlOSD() = default;

VideoControlOSD::~VideoControlOSD()
{
    delete m_pImage;
}

void VideoControlOSD::setLocation(const QPoint &location)
{
    m_location = location;
}
QPoint VideoControlOSD::location() const
{
    return m_location;
}

void VideoControlOSD::setSize(const QSize &size)
{
    m_size = size;
}
QSize VideoControlOSD::size() const
{
    return m_size;
}

void VideoControlOSD::setImage(const QByteArray &image)
{
    m_image = image;
}
// QByteArray shares its data implicitly, so returning it by value copies no pixels until one side
// is modified.
QByteArray VideoControlOSD::image() const
{
    return m_image;
}

// Takes ownership of the image and deletes the previous one, which invalidates pointers fetched
// earlier; null just drops the image.
void VideoControlOSD::setPImageValue(QImage *image)
{
    // Without this check, setting the current image again would delete it and keep a dangling
    // pointer.
    if (image == m_pImage)
        return;
    delete m_pImage;
    m_pImage = image;
}
// The object still owns the result, so callers must not delete it.
QImage *VideoControlOSD::PImageValue() const
{
    return m_pImage;
}

void VideoControlOSD::setCompletionImageWidth(int width)
{
    m_completionImageWidth = width;
}
int VideoControlOSD::completionImageWidth() const
{
    return m_completionImageWidth;
}

// The length is kept apart from the image bytes; setImage() doesn't update it.
void VideoControlOSD::setOSDFileLength(int length)
{
    m_osdFileLength = length;
}
int VideoControlOSD::OSDFileLength() const
{
    return m_osdFileLength;
}

void VideoControlOSD::setIsAvailable(bool available)
{
    m_isAvailable = available;
}
bool VideoControlOSD::IsAvailable() const
{
    return m_isAvailable;
}

void VideoControlOSD::setIsCanEnableCut(bool enabled)
{
    m_isCanEnableCut = enabled;
}
bool VideoControlOSD::IsCanEnableCut() const
{
    return m_isCanEnableCut;
}

void VideoControlOSD::setIsEnableCutImage(bool enabled)
{
    m_isEnableCutImage = enabled;
}
bool VideoControlOSD::IsEnableCutImage() const
{
    return m_isEnableCutImage;
}

void VideoControlOSD::setCutImageSize(const QRect &rect)
{
    m_cutImageSize = rect;
}
QRect VideoControlOSD::CutImageSize() const
{
    return m_cutImageSize;
}

// No range is enforced on the three components here; ProjectWriter passes them to
// LayerCodec::checkValues.
void VideoControlOSD::setRed(int red)
{
    m_red = red;
}
int VideoControlOSD::red() const
{
    return m_red;
}
void VideoControlOSD::setGreen(int green)
{
    m_green = green;
}
int VideoControlOSD::green() const
{
    return m_green;
}
void VideoControlOSD::setBlue(int blue)
{
    m_blue = blue;
}
int VideoControlOSD::blue() const
{
    return m_blue;
}

void VideoControlOSD::setSelectColor(const QColor &color)
{
    m_selectColor = color;
}
QColor VideoControlOSD::selectColor() const
{
    return m_selectColor;
}

void VideoControlOSD::setIsSelectColor(bool selected)
{
    m_isSelectColor = selected;
}
bool VideoControlOSD::IsSelectColor() const
{
    return m_isSelectColor;
}
