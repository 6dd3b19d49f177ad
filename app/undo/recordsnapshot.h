#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class ImageLedger;
class VideoControlOSD;

// Every field of a layer record, by value (pixel data shared), so that a record can be put
// back exactly as it was, whichever record object the layer carries by then.
struct RecordSnapshot {
    QPoint location;
    QSize size;
    QByteArray image;
    bool hasPImage = false;
    QImage pImage;
    int completionImageWidth = 0;
    int osdFileLength = 0;
    bool isAvailable = false;
    bool isCanEnableCut = false;
    bool isEnableCutImage = false;
    QRect cutImageSize;
    int red = 0;
    int green = 0;
    int blue = 0;
    QColor selectColor;
    bool isSelectColor = false;

    static RecordSnapshot of(const VideoControlOSD *record);
    void applyTo(VideoControlOSD *record) const;
    bool sameAs(const RecordSnapshot &other) const;
    void addTo(ImageLedger &ledger) const;
};
