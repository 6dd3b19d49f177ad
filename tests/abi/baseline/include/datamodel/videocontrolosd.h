#pragma once

#include "datamodel_export.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

class QImage;

// One OSD layer as stored in a project file: packed pixels, geometry, crop and
// colour-key settings. The record owns the heap image handed to setPImageValue.
class DATAMODEL_EXPORT VideoControlOSD {
public:
    VideoControlOSD();
    ~VideoControlOSD();

    void setLocation(const QPoint &location);
    QPoint location() const;

    void setSize(const QSize &size);
    QSize size() const;

    // Packed pixels: 3 bytes per pixel (blue, green, red), rows top to bottom.
    void setImage(const QByteArray &image);
    QByteArray image() const;

    // Takes ownership of image; a previous image is freed.
    void setPImageValue(QImage *image);
    QImage *PImageValue() const;

    void setCompletionImageWidth(int width);
    int completionImageWidth() const;

    void setOSDFileLength(int length);
    int OSDFileLength() const;

    void setIsAvailable(bool available);
    bool IsAvailable() const;

    void setIsCanEnableCut(bool enabled);
    bool IsCanEnableCut() const;

    void setIsEnableCutImage(bool enabled);
    bool IsEnableCutImage() const;

    void setCutImageSize(const QRect &rect);
    QRect CutImageSize() const;

    void setRed(int red);
    int red() const;
    void setGreen(int green);
    int green() const;
    void setBlue(int blue);
    int blue() const;

    void setSelectColor(const QColor &color);
    QColor selectColor() const;

    void setIsSelectColor(bool selected);
    bool IsSelectColor() const;

private:
    Q_DISABLE_COPY(VideoControlOSD)

    QPoint m_location;
    QSize m_size;
    QByteArray m_image;
    QImage *m_pImage = nullptr;
    int m_completionImageWidth = 0;
    int m_osdFileLength = 0;
    bool m_isAvailable = false;
    bool m_isCanEnableCut = false;
    bool m_isEnableCutImage = false;
    QRect m_cutImageSize;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    QColor m_selectColor;
    bool m_isSelectColor = false;
};
