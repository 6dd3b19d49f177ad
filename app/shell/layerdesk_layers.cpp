// Layer creation: picture layers from files, text layers from the editor, the crop
// switch and crop results. New content always goes into the current tab.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "exchange/layerrecords.h"
#include "shell/picturereader.h"
#include "texteditor/config.h"
#include "texteditor/exporttextimage.h"
#include "undo/layerchange.h"
#include "undo/layerswapcommand.h"
#include "undo/undohistory.h"

#include "custommegbox.h"
#include "sourcedata.h"
#include "tablewidgetex.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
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
    connect(item, &OSDItem::signal_aboutToChange, this, &LayerDesk::slot_layerAboutToChange);
    connect(item, &OSDItem::signal_contextMenuOpening, history.get(), &UndoHistory::addMenuEntries);
    showKeyPreview(item);
}

void LayerDesk::placeLayer(OSDItem *item)
{
    QGraphicsView *view = currentView();
    if (!view || !view->scene())
        return;
    // The step drops the tab's unkeyed image and keeps the layer it replaces.
    history->push(new LayerSwapCommand(history.get(), view, item));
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
    if (decoded.isNull()) {
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("无法读取图片文件:") + QDir::toNativeSeparators(fileName)
                                           + QLatin1Char('\n') + reader.errorString(),
                                       tr("OK"));
        return false;
    }
    return placePictureLayer(fileName, decoded);
}

bool LayerDesk::placePictureLayer(const QString &fileName, const QImage &decoded)
{
    const QPixmap pixmap = QPixmap::fromImage(decoded);
    if (pixmap.isNull()) {
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("无法读取图片文件:") + QDir::toNativeSeparators(fileName)
                                           + QLatin1Char('\n') + tr("内存不足"),
                                       tr("OK"));
        return false;
    }
    OSDItem *item = newLayerItem();
    // Transparency cannot be saved: the canvas shows the opaque pixels the record keeps.
    const QImage image = LayerRecords::savedImage(pixmap.toImage());
    item->setLayerImage(image, true);
    connectLayerItem(item, LayerOrigin::Picture);
    item->setOsdRecord(LayerRecords::newPictureRecord(image, item->isCutEnabled()));
    showLayerAsSaved(item);
    placeLayer(item);
    return true;
}

// The canvas shows exactly what an export of the layer saves and an import rebuilds: its full
// image, or with the crop switch on the part inside the record's crop rectangle. Every change
// of the image, the crop or the switch ends here, in whatever order they came.
void LayerDesk::showLayerAsSaved(OSDItem *item)
{
    const QImage full = item->loadedImage();
    QImage shown = full;
    if (item->isPicture()) {
        const VideoControlOSD *record = item->osdRecord();
        item->setCutImage(
            LayerRecords::cutImageOf(full, record ? record->CutImageSize() : QRect()));
        if (item->isCutEnabled())
            shown = item->cutImage();
    }
    item->setCurrentImage(shown);
    item->setPixmap(QPixmap::fromImage(shown));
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
                textEditor->setTextAlignment(Qt::Alignment(source->getTextAlignment()));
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
    // The source keeps the text as the user wrote it: the breaks that rendering inserted
    // for the width are the image's, not the content's.
    auto *editor = qobject_cast<ExportTextImage *>(sender());
    source->setContent(editor ? editor->sentText() : text);
    source->setTextAlignment(editor ? int(editor->textAlignment()) : int(Qt::AlignLeft));
    item->setSourceData(source);
    // A sent text replaces the tab's layer where it stands: editing a text ("载入", a change,
    // a send) keeps it in its place.
    if (const OSDItem *replaced = layerItems(currentView()).value(0))
        item->setPos(replaced->pos());
    placeLayer(item);
}

void LayerDesk::slot_getIsDisPlayImg(bool show)
{
    LayerChange change(history.get(), LayerChange::Kind::CropSwitch);
    showCutImage = show;
    for (QGraphicsItem *graphicsItem : currentItems()) {
        if (auto *item = dynamic_cast<OSDItem *>(graphicsItem))
            showLayerAsSaved(item);
    }
    showKeyedCount();
    change.commit();
}

void LayerDesk::slot_updateImgOfView(QImage, QRect rect)
{
    LayerChange change(history.get(), LayerChange::Kind::Crop);
    for (QGraphicsItem *graphicsItem : currentItems()) {
        if (auto *item = dynamic_cast<OSDItem *>(graphicsItem))
            acceptCrop(item, rect);
    }
    // The key goes through the crop: a keyed layer is keyed again with the panel's settings,
    // so that its new record carries the fill colour and the flag, and the count is the crop's.
    if (unkeyedImages.contains(layerTabs->currentIndex()))
        slot_applyDataForDataModel();
    showKeyedCount();
    change.commit();
}

void LayerDesk::acceptCrop(OSDItem *item, const QRect &rect)
{
    // An accepted crop shows at once: the crop switch turns on before the record is made,
    // so the record carries the switch as it is from now on. The crop shown is cut from
    // the layer's image by the new rectangle, as an import cuts it.
    item->setCutEnabled(true);
    showCutImage = true;
    replaceRecord(item,
                  LayerRecords::newCropRecord(item->loadedImage(), rect, item->isCutEnabled()));
    showLayerAsSaved(item);
}
