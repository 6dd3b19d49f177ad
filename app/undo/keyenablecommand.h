#pragma once

#include "undo/layercommand.h"

#include <QList>
#include <QPointer>

#include "canvas/osditem.h"

// "扣色启用" ticked or cleared: the panel's check box and the key flag of every keyed layer's
// record, which follows the box so that an export carries the key the canvas previews.
class KeyEnableCommand : public LayerCommand {
public:
    // enabled: the box's new state; flipped: the layers whose record flag the change set to it.
    KeyEnableCommand(UndoHistory *history, bool enabled, const QList<OSDItem *> &flipped);

    void addHeldImages(ImageLedger &) const override { }
    LayerCommand *relocated() override;

protected:
    void apply() override;
    void revert() override;

private:
    KeyEnableCommand(KeyEnableCommand &&other) = default;
    void show(bool state);

    bool enabled;
    QList<QPointer<OSDItem>> flipped;
};
