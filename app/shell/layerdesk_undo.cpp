// The undo history's side of the main window: the reversible steps that its commands ask
// for (LayerHost), the keys, and the question on closing a composition changed since the
// last export or import.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "chrome/typedspinbox.h"
#include "colourkey/doubleslider.h"
#include "undo/imageledger.h"
#include "undo/undohistory.h"

#include "checkboxex.h"
#include "custommegbox.h"
#include "labelex.h"
#include "spinboxex.h"
#include "tablewidgetex.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalBlocker>
#include <QUndoStack>

void LayerDesk::setUpUndo()
{
    history->installShortcuts(this);
    history->watchSlider(sliderRed, 0);
    history->watchSlider(sliderGreen, 1);
    history->watchSlider(sliderBlue, 2);
    connect(history->stack(), SIGNAL(cleanChanged(bool)), this,
            SLOT(slot_compositionCleanChanged(bool)));
}

void LayerDesk::slot_compositionCleanChanged(bool clean)
{
    compositionChanged = !clean;
}

void LayerDesk::slot_layerAboutToChange()
{
    if (auto *item = qobject_cast<OSDItem *>(sender()))
        history->noteAboutToChange(item);
}

bool LayerDesk::mayDiscardComposition(const QString &question)
{
    // "否", the box's focused answer, keeps the work.
    return !compositionChanged
        || CustomMegBox::questionMessageBox(this, tr("提示"), question, tr("是"), tr("否")) != 0;
}

void LayerDesk::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardComposition(tr("当前内容自上次导出或导入后已修改,是否不导出直接关闭?"))) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void LayerDesk::keepColorTip(QWidget *page)
{
    // The colour tip outlives the view it was built on.
    if (colorTip && page && colorTip->parentWidget() == page)
        colorTip->setParent(this, colorTip->windowFlags());
}

QWidget *LayerDesk::currentPage() const
{
    return layerTabs->currentWidget();
}

int LayerDesk::indexOfPage(const QWidget *page) const
{
    return page ? layerTabs->indexOf(const_cast<QWidget *>(page)) : -1;
}

void LayerDesk::showPage(QWidget *page)
{
    if (indexOfPage(page) >= 0)
        layerTabs->setCurrentWidget(page);
}

OSDItem *LayerDesk::layerItemOf(const QWidget *page) const
{
    return layerItems(qobject_cast<const QGraphicsView *>(page)).value(0);
}

KeySettings LayerDesk::keyPanel() const
{
    return keySettings();
}

void LayerDesk::setKeyPanel(const KeySettings &state)
{
    showKeySettings(state);
}

QMap<int, QImage> &LayerDesk::unkeyedImageTable()
{
    return unkeyedImages;
}

void LayerDesk::rekeyCurrentLayer()
{
    slot_applyDataForDataModel();
}

void LayerDesk::showCurrentUnkeyed()
{
    restoreUnkeyedLayer();
}

QList<OSDItem *> LayerDesk::takeLayerItems(QWidget *page)
{
    auto *view = qobject_cast<QGraphicsView *>(page);
    const QList<OSDItem *> items = layerItems(view);
    for (OSDItem *item : items)
        view->scene()->removeItem(item);
    return items;
}

void LayerDesk::putLayerItems(QWidget *page, const QList<OSDItem *> &items)
{
    auto *view = qobject_cast<QGraphicsView *>(page);
    if (!view || !view->scene())
        return;
    // Put back bottom first, so that the stacking order is the one taken out.
    for (int i = items.size() - 1; i >= 0; --i)
        view->scene()->addItem(items.at(i));
}

void LayerDesk::freeLayerItem(OSDItem *item)
{
    discardLayerItem(item);
}

void LayerDesk::freePage(QWidget *page)
{
    discardPage(page);
}

void LayerDesk::refreshLayerFields()
{
    slot_setKeyPreview(keyEnableCheck->isChecked());
    slot_currentLayerChanged();
}

void LayerDesk::addLiveImages(ImageLedger &ledger) const
{
    for (int i = 0; i < layerTabs->count(); ++i)
        ledger.addView(qobject_cast<const QGraphicsView *>(layerTabs->widget(i)));
    for (const QImage &image : unkeyedImages)
        ledger.add(image);
}
