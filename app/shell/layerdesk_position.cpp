// Placing a layer: the X and Y fields of the property panel and the arrow keys of the
// canvas.
#include "shell/layerdesk.h"

#include "canvas/canvaskeynudge.h"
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
    QPointF position = item->pos();
    if (offset.x() != 0)
        position.setX(qBound(0, truncatedCoordinate(position.x()) + offset.x(), kMaxLayerX));
    if (offset.y() != 0)
        position.setY(qBound(0, truncatedCoordinate(position.y()) + offset.y(), kMaxLayerY));
    setLayerPosition(item, position);
    change.commit();
    return true;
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
