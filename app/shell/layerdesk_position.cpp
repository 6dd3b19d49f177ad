// Placing a layer: the X and Y fields of the property panel, the arrow keys of the canvas and
// a drag on it with Space held.
#include "shell/layerdesk.h"

#include "canvas/canvaskeynudge.h"
#include "canvas/canvasmovegesture.h"
#include "canvas/osditem.h"
#include "chrome/typedspinbox.h"
#include "exchange/truncatedcoordinate.h"
#include "undo/layerchange.h"
#include "undo/undohistory.h"

#include "spinboxex.h"
#include "tablewidgetex.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A layer's position stays within the largest scene, 5000 x 3000.
const int kMaxLayerX = 4999;
const int kMaxLayerY = 2999;

const QString kCaptionStyle
    = QStringLiteral("text-align:center;font:SimSun Arial;color:rgb(210,210,210);");

// A typed number moves the layer once, when it is confirmed.
TypedSpinBox *positionSpin(QWidget *parent, int maximum)
{
    auto *spin = new TypedSpinBox(parent);
    spin->setRange(0, maximum);
    spin->setFixedSize(70, 22);
    return spin;
}

// position moved by offset, kept inside the scene's range on the axes it moves along (a
// position from a file may lie outside the range, and stays so on the other axis).
QPointF movedInRange(const QPointF &position, const QPoint &offset)
{
    QPointF moved = position;
    if (offset.x() != 0)
        moved.setX(qBound(0, truncatedCoordinate(position.x()) + offset.x(), kMaxLayerX));
    if (offset.y() != 0)
        moved.setY(qBound(0, truncatedCoordinate(position.y()) + offset.y(), kMaxLayerY));
    return moved;
}

} // namespace

void LayerDesk::buildPositionRow(QVBoxLayout *column)
{
    QFrame *panel = propertyPanel;
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(8, 10, 8, 10);
    const auto caption = [panel](const QString &text) {
        auto *label = new QLabel(text, panel);
        label->setFixedSize(12, 22);
        label->setStyleSheet(kCaptionStyle);
        return label;
    };
    positionXSpin = positionSpin(panel, kMaxLayerX);
    positionYSpin = positionSpin(panel, kMaxLayerY);
    row->addWidget(caption(tr("X")));
    row->addWidget(positionXSpin);
    row->addStretch();
    row->addWidget(caption(tr("Y")));
    row->addWidget(positionYSpin);
    column->addLayout(row);
    connect(positionXSpin, SIGNAL(valueChanged(int)), this, SLOT(slot_setLayerX(int)));
    connect(positionYSpin, SIGNAL(valueChanged(int)), this, SLOT(slot_setLayerY(int)));
    connect(positionXSpin, SIGNAL(returnPressed(bool)), this, SLOT(slot_returnToCanvas()));
    connect(positionYSpin, SIGNAL(returnPressed(bool)), this, SLOT(slot_returnToCanvas()));
    connect(layerTabs, SIGNAL(currentChanged(int)), this, SLOT(slot_currentLayerChanged()));
    showLayerPosition();
}

void LayerDesk::watchCanvasKeys(QGraphicsView *view)
{
    if (!canvasKeys) {
        canvasKeys = new CanvasKeyNudge(
            [this](QGraphicsView *v, const QPoint &offset) { return nudgeLayer(v, offset); }, this);
    }
    canvasKeys->watch(view);
    if (!canvasMoves) {
        canvasMoves = new CanvasMoveGesture(
            [](QGraphicsView *v) {
                const QList<OSDItem *> items = layerItems(v);
                return items.isEmpty() ? nullptr : items.first();
            },
            [this](QGraphicsView *v, OSDItem *item, const QPointF &start, const QPoint &offset,
                   bool finished) { dragLayer(v, item, start, offset, finished); },
            this);
    }
    canvasMoves->watch(view);
}

void LayerDesk::setLayerPosition(OSDItem *item, const QPointF &position)
{
    if (!item)
        return;
    item->setPos(position);
    if (layerItems(currentView()).contains(item))
        showLayerPosition();
}

bool LayerDesk::nudgeLayer(QGraphicsView *view, const QPoint &offset)
{
    const QList<OSDItem *> items = layerItems(view);
    if (items.isEmpty())
        return false;
    OSDItem *item = items.first();
    // A run of nudges is one step of the history (it merges moves of one layer).
    LayerChange change(view == currentView() ? history.get() : nullptr,
                       LayerChange::Kind::Position);
    setLayerPosition(item, movedInRange(item->pos(), offset));
    change.commit();
    return true;
}

void LayerDesk::dragLayer(QGraphicsView *view, OSDItem *item, const QPointF &start,
                          const QPoint &offset, bool finished)
{
    // The layer may have left the canvas during the drag (an undo, "删除").
    if (!layerItems(view).contains(item))
        return;
    const QPointF position = movedInRange(start, offset);
    if (!finished) {
        setLayerPosition(item, position);
        return;
    }
    // The step records the drag from where it began: the layer goes back there unseen (no
    // paint comes between) and the step moves it, merged with no move before or after it.
    item->setPos(start);
    if (position == start) {
        showLayerPosition();
        return;
    }
    UndoHistory *into = view == currentView() ? history.get() : nullptr;
    if (into)
        into->newGesture();
    LayerChange change(into, LayerChange::Kind::Position);
    setLayerPosition(item, position);
    change.commit();
    if (into)
        into->newGesture();
}

void LayerDesk::showLayerPosition()
{
    if (!positionXSpin || !positionYSpin)
        return;
    const QList<OSDItem *> items = layerItems(currentView());
    const QSignalBlocker blockX(positionXSpin);
    const QSignalBlocker blockY(positionYSpin);
    if (items.isEmpty()) {
        positionXSpin->setValue(0);
        positionYSpin->setValue(0);
    } else {
        // A position from a file may lie outside the fields' range: shown clamped, kept as is.
        const QPointF position = items.first()->pos();
        positionXSpin->setValue(truncatedCoordinate(position.x()));
        positionYSpin->setValue(truncatedCoordinate(position.y()));
    }
    positionXSpin->setEnabled(!items.isEmpty());
    positionYSpin->setEnabled(!items.isEmpty());
}

void LayerDesk::moveLayerFromField(const TypedSpinBox *field, const QPointF &position)
{
    const QList<OSDItem *> items = layerItems(currentView());
    if (items.isEmpty())
        return;
    // A typed value is a step of its own, merged neither with the value typed before nor with
    // the nudges after it; a run of the field's arrow keys is one step, as on the canvas.
    const bool typed = !field->isStepping();
    if (typed)
        history->newGesture();
    {
        LayerChange change(history.get(), LayerChange::Kind::Position);
        setLayerPosition(items.first(), position);
        change.commit();
    }
    if (typed)
        history->newGesture();
}

void LayerDesk::slot_setLayerX(int x)
{
    const QList<OSDItem *> items = layerItems(currentView());
    if (!items.isEmpty())
        moveLayerFromField(positionXSpin, QPointF(x, items.first()->pos().y()));
}

void LayerDesk::slot_setLayerY(int y)
{
    const QList<OSDItem *> items = layerItems(currentView());
    if (!items.isEmpty())
        moveLayerFromField(positionYSpin, QPointF(items.first()->pos().x(), y));
}

void LayerDesk::slot_returnToCanvas()
{
    if (QGraphicsView *view = currentView())
        view->setFocus(Qt::OtherFocusReason);
}

void LayerDesk::slot_currentLayerChanged()
{
    showLayerPosition();
    showKeyedCount();
    releaseHiddenKeyPreviews();
}
