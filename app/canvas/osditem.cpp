/*
 * Keeps one layer's images, flags and record links, draws the layer, and turns pointer and menu
 * activity into signals for whoever is connected. Painting has two paths: while previewKey() gives
 * a valid colour the cached preview is drawn in place of the pixmap, otherwise the pixmap itself
 * is. The image setters neither touch the pixmap nor ask for a repaint, so the caller keeps the
 * two in step. The crop slots send signal_aboutToChange() first, while the old state can still be
 * read.
 */
#include "canvas/osditem.h"

#include "crop/osdimagecutdll.h"

#include "videocontrolosd.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <memory>

OSDItem::OSDItem()
    : QObject(nullptr)
    , QGraphicsPixmapItem(nullptr)
{
    // Graphics items get no hover events by default; without this the three hover handlers below
    // would not run.
    setAcceptHoverEvents(true);
}

OSDItem::~OSDItem()
{
    // The crop dialog has no parent; it goes with the item that opened it.
    delete m_cutDialog;
}

// The three images share one pixel buffer until one of them is modified, so this copies no pixels.
// The crop switch and the key counts keep their values.
void OSDItem::setLayerImage(const QImage &image, bool isPicture)
{
    m_currentImage = image;
    m_loadedImage = image;
    m_cutImage = image;
    m_loadedSize = image.size();
    m_isPicture = isPicture;
}

QImage OSDItem::currentImage() const
{
    return m_currentImage;
}
QImage OSDItem::loadedImage() const
{
    return m_loadedImage;
}
QImage OSDItem::cutImage() const
{
    return m_cutImage;
}
void OSDItem::setCutImage(const QImage &image)
{
    m_cutImage = image;
}
void OSDItem::setCurrentImage(const QImage &image)
{
    m_currentImage = image;
}
bool OSDItem::isPicture() const
{
    return m_isPicture;
}
bool OSDItem::isCutEnabled() const
{
    return m_isCutEnabled;
}
void OSDItem::setCutEnabled(bool enabled)
{
    m_isCutEnabled = enabled;
}
void OSDItem::restoreImages(const QImage &loaded, const QImage &current, const QImage &cut)
{
    m_loadedImage = loaded;
    m_currentImage = current;
    m_cutImage = cut;
    // The crop dialog is given this size together with the loaded image, so the two must change
    // together.
    m_loadedSize = loaded.size();
}

VideoControlOSD *OSDItem::osdRecord() const
{
    return m_osdRecord;
}
void OSDItem::setOsdRecord(VideoControlOSD *record)
{
    m_osdRecord = record;
    // The device preview takes its colour from the record.
    if (m_keyPreview)
        update();
}
SourceData *OSDItem::sourceData() const
{
    return m_sourceData;
}
void OSDItem::setSourceData(SourceData *source)
{
    m_sourceData = source;
}

void OSDItem::setKeyPreview(bool enabled)
{
    if (enabled == m_keyPreview)
        return;
    m_keyPreview = enabled;
    update();
}

bool OSDItem::keyPreview() const
{
    return m_keyPreview;
}

void OSDItem::releaseKeyPreview()
{
    m_preview.clear();
}

void OSDItem::setKeyCount(qint64 keyed, qint64 total)
{
    m_keyedPixels = keyed;
    m_keyedTotal = total;
}

qint64 OSDItem::keyedPixels() const
{
    return m_keyedPixels;
}

qint64 OSDItem::keyedTotal() const
{
    return m_keyedTotal;
}

void OSDItem::setCropKeyCount(qint64 keyed, qint64 total)
{
    m_cropKeyedPixels = keyed;
    m_cropKeyedTotal = total;
}

qint64 OSDItem::cropKeyedPixels() const
{
    return m_cropKeyedPixels;
}

qint64 OSDItem::cropKeyedTotal() const
{
    return m_cropKeyedTotal;
}

QColor OSDItem::previewKey() const
{
    if (!m_keyPreview || !m_isPicture || !m_osdRecord)
        return QColor();
    return m_osdRecord->selectColor();
}

void OSDItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QColor key = previewKey();
    if (!key.isValid()) {
        // Drops the cached preview as soon as the layer is painted without a key, so that it holds
        // no memory while unused.
        m_preview.clear();
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    // Drawn as the pixmap item draws its pixmap, with the preview in its place.
    const QImage &preview = m_preview.image(pixmap(), key.rgb());
    painter->setRenderHint(QPainter::SmoothPixmapTransform,
                           transformationMode() == Qt::SmoothTransformation);
    painter->drawImage(offset(), preview);
}

QMenu *OSDItem::buildContextMenu()
{
    auto *menu = new QMenu;
    // The actions belong to the item, so they outlive one run of the menu.
    auto addEntry = [this, menu](const QString &text, void (OSDItem::*slot)()) {
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        return action;
    };
    if (m_isPicture) {
        addEntry(tr("截取"), &OSDItem::slot_osdCutout);
        QAction *cropSwitch = addEntry(tr("OSD截取开关"), &OSDItem::slot_selectShowArea);
        if (m_isCutEnabled)
            cropSwitch->setIcon(QIcon(QStringLiteral(":/osdimage/res/osdimage/checked.png")));
    } else {
        addEntry(tr("载入"), &OSDItem::slot_readBackOsdInfo);
    }
    addEntry(tr("删除"), &OSDItem::slot_removeAllImages);
    return menu;
}

void OSDItem::slot_setTop() { }

void OSDItem::slot_setBottom() { }

void OSDItem::slot_removeAllImages()
{
    emit signal_closeAllOsdItem();
}

void OSDItem::slot_readBackOsdInfo()
{
    emit signal_readBackOsdInfo();
}

void OSDItem::slot_osdCutout()
{
    // The dialog is made once and reused, and the connection is made along with it: connecting at
    // each opening would run slot_applyCutImage() several times for one crop.
    if (!m_cutDialog) {
        m_cutDialog = new OSDImageCutDLL(nullptr);
        connect(m_cutDialog, SIGNAL(applyCutImage(QImage, QRect)), this,
                SLOT(slot_applyCutImage(QImage, QRect)));
    }
    // Every opening starts again from the picture as loaded.
    m_cutDialog->setSourcePixmap(m_loadedSize, QPixmap::fromImage(m_loadedImage));
    m_cutDialog->setWindowModality(Qt::ApplicationModal);
    m_cutDialog->show();
}

void OSDItem::slot_selectShowArea()
{
    // Sent before the flip so that a directly connected slot still reads the old switch;
    // signal_displayCutImg() then carries the new one.
    emit signal_aboutToChange();
    m_isCutEnabled = !m_isCutEnabled;
    emit signal_displayCutImg(m_isCutEnabled);
}

// Replaces the working image only. The loaded image stays whole, so the next crop starts from the
// full picture, and m_cutImage is not set here.
void OSDItem::slot_applyCutImage(QImage image, QRect rect)
{
    emit signal_aboutToChange();
    m_currentImage = image;
    emit signal_changeImgbyCut(image, rect);
}

void OSDItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(buildContextMenu());
    // The item's own entries belong to it; a menu is built on every request, so they go with
    // it. Entries that the window adds after them are the window's.
    QList<QPointer<QAction>> own;
    for (QAction *action : menu->actions())
        own << action;
    emit signal_contextMenuOpening(menu.get());
    // exec() runs an event loop in which a chosen entry may lead to this item being deleted. After
    // it, only local variables are used until the guard has shown that the item still exists.
    const QPointer<OSDItem> self(this);
    menu->exec(QCursor::pos());
    // Entries that went with the item are null here, and deleting null does nothing.
    for (const QPointer<QAction> &action : own)
        delete action.data();
    if (self)
        QGraphicsPixmapItem::contextMenuEvent(event);
}

void OSDItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    emit signal_itemHoverEnter(event->scenePos());
    QGraphicsPixmapItem::hoverEnterEvent(event);
}

// Sends the whole-pixel position in the view, then the position in the item. With a view at 200 %
// showing the scene's origin in its corner, scene point (110, 70) on an unscaled item placed at
// (100, 50) gives 220, 140, 10, 20. Without a view the first pair is 0, 0.
void OSDItem::reportPointer(const QPointF &scenePos, const QPointF &itemPos,
                            const QWidget *viewport)
{
    // A scene may show in more than one view: the position is that of the view the pointer is
    // over, through its own zoom and scroll.
    const QGraphicsView *view
        = viewport ? qobject_cast<const QGraphicsView *>(viewport->parentWidget()) : nullptr;
    if (!view && scene() && !scene()->views().isEmpty())
        view = scene()->views().at(0);
    QPoint viewPos;
    if (view)
        viewPos = view->mapFromScene(scenePos);
    emit signal_imgLocateOnIterm(viewPos.x(), viewPos.y(), itemPos.x(), itemPos.y());
}

void OSDItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    reportPointer(event->scenePos(), event->pos(), event->widget());
    QGraphicsPixmapItem::hoverMoveEvent(event);
}

void OSDItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    emit signal_itemHoverLeave();
    QGraphicsPixmapItem::hoverLeaveEvent(event);
}

void OSDItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The click is announced before its position, so a receiver can tell that the position
        // that follows belongs to a click.
        emit signal_mouseClicked();
        // The click's own position, so that a pick reads the pixel that was clicked.
        reportPointer(event->scenePos(), event->pos(), event->widget());
    }
    QGraphicsItem::mousePressEvent(event);
}
