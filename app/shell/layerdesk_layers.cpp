// Layer creation: picture layers from files, text layers from the editor, the crop
// switch and crop results. New content always goes into the current tab.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "exchange/layerrecords.h"
#include "shell/picturereader.h"
#include "texteditor/config.h"
#include "texteditor/exporttextimage.h"

#include "custommegbox.h"
#include "sourcedata.h"
#include "tablewidgetex.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

namespace {

OSDItem *newLayerItem()
{
    auto *item = new OSDItem;
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    return item;
}

} // namespace

void LayerDesk::connectLayerItem(OSDItem *item, LayerOrigin origin)
{
    const bool picture = origin != LayerOrigin::Text;
    const bool text = origin != LayerOrigin::Picture;
    if (picture)
        connect(item, &OSDItem::signal_changeImgbyCut, this, &LayerDesk::slot_updateImgOfView);
    connect(item, &OSDItem::signal_closeAllOsdItem, this, &LayerDesk::slot_deleteItem);
    if (text)
        connect(item, &OSDItem::signal_readBackOsdInfo, this, &LayerDesk::slot_loadingText);
    if (picture)
        connect(item, &OSDItem::signal_displayCutImg, this, &LayerDesk::slot_getIsDisPlayImg);
    connect(item, &OSDItem::signal_imgLocateOnIterm, this, &LayerDesk::slot_setColorOfMouse);
    connect(item, &OSDItem::signal_itemHoverLeave, this, &LayerDesk::slot_itemHoverLeave);
    connect(item, &OSDItem::signal_itemHoverEnter, this, &LayerDesk::slot_itemHoverEnter);
    connect(item, &OSDItem::signal_mouseClicked, this, &LayerDesk::slot_mouseClicked);
    showKeyPreview(item);
}

void LayerDesk::placeLayer(OSDItem *item)
{
    QGraphicsView *view = currentView();
    if (!view || !view->scene())
        return;
    unkeyedImages.remove(layerTabs->currentIndex());
    QGraphicsScene *scene = view->scene();
    discardSceneContent(scene);
    scene->addItem(item);
    slot_currentLayerChanged();
}

void LayerDesk::slot_picturnButten()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                                          tr("Images (*.png *.bmp *.jpg *.jpeg)"));
    if (fileName.isNull())
        return;
    loadPictureLayer(fileName);
}

bool LayerDesk::loadPictureLayer(const QString &fileName)
{
    // Only a picture that fits a layer and decodes completely replaces the user's layer.
    PictureReader reader;
    const QImage decoded = reader.read(fileName);
    const QPixmap pixmap = decoded.isNull() ? QPixmap() : QPixmap::fromImage(decoded);
    if (pixmap.isNull()) {
        const QString reason = decoded.isNull() ? reader.errorString() : tr("内存不足");
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("无法读取图片文件:") + QDir::toNativeSeparators(fileName)
                                           + QLatin1Char('\n') + reason,
                                       tr("OK"));
        return false;
    }
    OSDItem *item = newLayerItem();
    item->setPixmap(pixmap);
    const QImage image = pixmap.toImage();
    item->setLayerImage(image, true);
    connectLayerItem(item, LayerOrigin::Picture);
    item->setOsdRecord(LayerRecords::newPictureRecord(image, item->isCutEnabled()));
    placeLayer(item);
    return true;
}

void LayerDesk::openTextEditor(bool loadCurrentText)
{
    Config config;
    delete textEditor;
    textEditor = new ExportTextImage(&config, this);
    connect(textEditor, SIGNAL(exportTextImage(QImage *, QColor, QFont, QString)), this,
            SLOT(on_exportTextImage(QImage *, QColor, QFont, QString)));
    textEditor->setAttribute(Qt::WA_ShowModal);
    textEditor->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    const int x = (width() - 600) / 2;
    const int y = (height() - 310) / 2;
    textEditor->setGeometry(QRect(mapToGlobal(QPoint(0, 0)) + QPoint(x, y), QSize(600, 350)));
    textEditor->setMaxImageSize(layerTabs->size() - QSize(20, 50));

    if (loadCurrentText) {
        for (QGraphicsItem *graphicsItem : currentItems()) {
            auto *item = dynamic_cast<OSDItem *>(graphicsItem);
            if (item && item->sourceData()) {
                SourceData *source = item->sourceData();
                textEditor->loadTextSource(source->getTextColor(), source->getTextFont(),
                                           source->getContent());
            }
        }
    }
    textEditor->showNormal();
}

void LayerDesk::slot_textButten()
{
    openTextEditor(false);
}

void LayerDesk::slot_loadingText()
{
    openTextEditor(true);
}

void LayerDesk::on_exportTextImage(QImage *img, QColor color, QFont font, QString text)
{
    if (!img)
        return;
    OSDItem *item = newLayerItem();
    const QPixmap pixmap = QPixmap::fromImage(*img);
    item->setPixmap(pixmap);
    item->setLayerImage(*img, false);
    connectLayerItem(item, LayerOrigin::Text);
    item->setOsdRecord(
        LayerRecords::newTextRecord(pixmap.toImage(), img->size(), color, item->isCutEnabled()));
    auto *source = new SourceData;
    source->setTextColor(color);
    source->setTextFont(font);
    source->setContent(text);
    item->setSourceData(source);
    placeLayer(item);
}

void LayerDesk::slot_getIsDisPlayImg(bool show)
{
    showCutImage = show;
    for (QGraphicsItem *graphicsItem : currentItems()) {
        if (auto *item = dynamic_cast<OSDItem *>(graphicsItem))
            item->setPixmap(QPixmap::fromImage(show ? item->cutImage() : item->loadedImage()));
    }
}

void LayerDesk::slot_updateImgOfView(QImage image, QRect rect)
{
    for (QGraphicsItem *graphicsItem : currentItems()) {
        auto *item = dynamic_cast<OSDItem *>(graphicsItem);
        if (!item)
            continue;
        replaceRecord(item,
                      LayerRecords::newCropRecord(item->loadedImage(), rect, item->isCutEnabled()));
        item->setCutImage(image);
    }
}
