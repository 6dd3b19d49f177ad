#pragma once

#include "colourkey/keypreview.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class OSDImageCutDLL;
class QMenu;
class SourceData;
class VideoControlOSD;

// One layer on a canvas: its images (as loaded, working copy, cropped result), its
// kind and crop switch, and links to its data-model records. The item reports menu
// choices and pointer activity; the main window does the work.
class OSDItem : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT

public:
    OSDItem();
    ~OSDItem() override;

    // Sets the working, loaded and cropped images; the caller sets the pixmap itself.
    void setLayerImage(const QImage &image, bool isPicture);
    QImage currentImage() const;
    QImage loadedImage() const;
    QImage cutImage() const;
    void setCutImage(const QImage &image);
    // Replaces the working image only: the image shown, which the colour read-out reads.
    void setCurrentImage(const QImage &image);
    bool isPicture() const;
    bool isCutEnabled() const;
    void setCutEnabled(bool enabled);
    // Puts back the three images exactly as they were (an undo); the pixmap is the caller's.
    void restoreImages(const QImage &loaded, const QImage &current, const QImage &cut);

    VideoControlOSD *osdRecord() const;
    void setOsdRecord(VideoControlOSD *record);
    SourceData *sourceData() const;
    void setSourceData(SourceData *source);

    // Device preview: while on, a picture layer whose record names a fill colour draws
    // the pixels of that colour as a checkerboard. Only the drawing changes.
    void setKeyPreview(bool enabled);
    bool keyPreview() const;
    // Frees the drawn preview; the next paint draws it again.
    void releaseKeyPreview();

    // The last keying of the layer: pixels replaced out of pixels keyed; -1 and 0 before
    // any keying (and after a key reset).
    void setKeyCount(qint64 keyed, qint64 total);
    qint64 keyedPixels() const;
    qint64 keyedTotal() const;
    // The same count inside the layer's crop rectangle (what the canvas and the device show
    // while the crop switch is on); -1 and 0 without a crop.
    void setCropKeyCount(qint64 keyed, qint64 total);
    qint64 cropKeyedPixels() const;
    qint64 cropKeyedTotal() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The context menu for this kind of layer; the caller owns and runs it.
    QMenu *buildContextMenu();

signals:
    void signal_closeAllOsdItem();
    void signal_readBackOsdInfo();
    void signal_changeImgbyCut(QImage, QRect);
    void signal_displayCutImg(bool);
    void signal_imgLocateOnIterm(double, double, double, double);
    void signal_itemHoverLeave();
    void signal_itemHoverEnter(QPointF);
    void signal_mouseClicked();
    // Sent just before a crop result or the crop switch changes the item, so that the
    // window can note what the change replaces.
    void signal_aboutToChange();
    // The context menu is about to run with the item's own entries: the window may add
    // entries of its own after them (the menu does not delete those).
    void signal_contextMenuOpening(QMenu *menu);

public slots:
    void slot_setTop();
    void slot_setBottom();
    void slot_removeAllImages();
    void slot_readBackOsdInfo();
    void slot_osdCutout();
    void slot_selectShowArea();
    void slot_applyCutImage(QImage image, QRect rect);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Reports a pointer position: in the viewport of the view it is over (the first view
    // without one) and in the item.
    void reportPointer(const QPointF &scenePos, const QPointF &itemPos, const QWidget *viewport);
    // The colour the device keys out of this layer, or an invalid colour for none shown.
    QColor previewKey() const;

    QSize m_loadedSize;
    QImage m_currentImage;
    QImage m_loadedImage;
    QImage m_cutImage;
    bool m_isPicture = false;
    bool m_isCutEnabled = false;
    OSDImageCutDLL *m_cutDialog = nullptr;
    VideoControlOSD *m_osdRecord = nullptr;
    SourceData *m_sourceData = nullptr;
    bool m_keyPreview = false;
    KeyPreview m_preview;
    qint64 m_keyedPixels = -1;
    qint64 m_keyedTotal = 0;
    qint64 m_cropKeyedPixels = -1;
    qint64 m_cropKeyedTotal = 0;
};
