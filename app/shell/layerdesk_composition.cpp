// The view of the whole composition: its entry in the tab strip's menu and its key, and the
// window's side of it (CompositionHost): the layers as their records describe them, selecting a
// layer's tab and moving a layer through the same steps as the X and Y fields and the canvas's
// keys.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "chrome/typedspinbox.h"
#include "composition/compositionwindow.h"
#include "exchange/truncatedcoordinate.h"
#include "undo/layerchange.h"
#include "undo/undohistory.h"

#include "tablewidgetex.h"
#include "videocontrolosd.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenu>
#include <QUndoStack>

void LayerDesk::setUpComposition()
{
    // An entry of the tab strip's menu after its own, and a key of the whole window: the
    // toolbar and the tabs keep their controls where they are.
    compositionAction = new QAction(tr("合成视图…"), this);
    compositionAction->setObjectName(QStringLiteral("compositionAction"));
    compositionAction->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_V));
    compositionAction->setShortcutContext(Qt::WindowShortcut);
    addAction(compositionAction);
    layerTabs->tabBarMenu()->addAction(compositionAction);
    connect(compositionAction, SIGNAL(triggered()), this, SLOT(slot_showComposition()));

    // Every change of a layer is a step of the history (or its undo or redo), and the tabs'
    // changes move the current one: the open view reads the layers again after each.
    const auto follow = [this]() {
        if (compositionWindow)
            compositionWindow->scheduleRefresh();
    };
    connect(history->stack(), &QUndoStack::indexChanged, this, follow);
    connect(layerTabs, &QTabWidget::currentChanged, this, follow);
}

void LayerDesk::slot_showComposition()
{
    if (!compositionWindow)
        compositionWindow = new CompositionWindow(static_cast<CompositionHost *>(this), this);
    compositionWindow->show();
    compositionWindow->raise();
    compositionWindow->activateWindow();
}

QList<CompositionRenderer::Layer> LayerDesk::compositionLayers() const
{
    QList<CompositionRenderer::Layer> layers;
    for (int i = 0; i < layerTabs->count(); ++i) {
        CompositionRenderer::Layer layer;
        const QList<OSDItem *> items
            = layerItems(qobject_cast<const QGraphicsView *>(layerTabs->widget(i)));
        if (!items.isEmpty()) {
            const OSDItem *item = items.first();
            const VideoControlOSD *record = item->osdRecord();
            // What an export writes: the record's pixels are the item's whole image, its
            // location the item's position, its crop switch the item's for a picture.
            layer.image = item->loadedImage();
            layer.location = QPoint(truncatedCoordinate(item->pos().x()),
                                    truncatedCoordinate(item->pos().y()));
            if (record) {
                layer.cutEnabled
                    = item->isPicture() ? item->isCutEnabled() : record->IsCanEnableCut();
                layer.cutRect = record->CutImageSize();
                layer.keyed = record->IsSelectColor();
                layer.fill = record->selectColor();
            }
        }
        layers.append(layer);
    }
    return layers;
}

int LayerDesk::currentLayerIndex() const
{
    return layerTabs->currentIndex();
}

void LayerDesk::selectLayer(int index)
{
    if (index >= 0 && index < layerTabs->count() && index != layerTabs->currentIndex())
        layerTabs->setCurrentIndex(index);
}

void LayerDesk::beginLayerMove(int)
{
    // The moves of one drag are one step, merged neither with a step before nor after.
    history->newGesture();
}

QPoint LayerDesk::moveLayer(int index, const QPoint &position)
{
    auto *view = qobject_cast<QGraphicsView *>(layerTabs->widget(index));
    const QList<OSDItem *> items = layerItems(view);
    if (items.isEmpty())
        return position;
    // Within the range of the X and Y fields, as a typed value is.
    const QPoint bounded(qBound(positionXSpin->minimum(), position.x(), positionXSpin->maximum()),
                         qBound(positionYSpin->minimum(), position.y(), positionYSpin->maximum()));
    LayerChange change(view == currentView() ? history.get() : nullptr,
                       LayerChange::Kind::Position);
    setLayerPosition(items.first(), bounded);
    change.commit();
    return bounded;
}

void LayerDesk::endLayerMove(int)
{
    history->newGesture();
}

void LayerDesk::nudgeLayerAt(int index, const QPoint &offset)
{
    nudgeLayer(qobject_cast<QGraphicsView *>(layerTabs->widget(index)), offset);
}
