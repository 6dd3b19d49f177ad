// The commands' keys: the desktop's own sequences where one fits (open imports, save exports
// again to the last file, save as asks for a name), Ctrl+Shift+P and Ctrl+Shift+T for a new
// picture or text layer, Delete for the current tab. Each toolbar button names its keys.
#include "shell/layerdesk.h"

#include "shell/shortcuts.h"

#include "tablewidgetex.h"

#include <QAction>
#include <QPushButton>

namespace {

QList<QKeySequence> keysOf(QKeySequence::StandardKey key, const QKeySequence &fallback)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys << fallback;
    return keys;
}

} // namespace

void LayerDesk::setUpCommandKeys()
{
    shortcuts = new Shortcuts(this);
    connect(shortcuts->add(keysOf(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)),
                           importHolder),
            &QAction::triggered, this, &LayerDesk::slot_inputButten);

    // The export button asks for a name, as save as does; both keys are named on it.
    const QList<QKeySequence> saveKeys
        = keysOf(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    const QList<QKeySequence> saveAsKeys
        = keysOf(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(shortcuts->add(saveKeys), &QAction::triggered, this, &LayerDesk::slot_saveProject);
    connect(shortcuts->add(saveAsKeys), &QAction::triggered, this, &LayerDesk::slot_outputButten);
    exportHolder->setToolTip(Shortcuts::withKeys(exportHolder->toolTip(), saveKeys + saveAsKeys));

    connect(shortcuts->add({ QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P) }, pictureHolder),
            &QAction::triggered, this, &LayerDesk::slot_picturnButten);
    connect(shortcuts->add({ QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T) }, textHolder),
            &QAction::triggered, this, &LayerDesk::slot_textButten);
    connect(shortcuts->add({ QKeySequence(Qt::Key_Delete) }), &QAction::triggered, this,
            &LayerDesk::slot_removeCurrentTab);
}

void LayerDesk::slot_removeCurrentTab()
{
    on_removeTable(layerTabs->currentIndex());
}

void LayerDesk::slot_saveProject()
{
    exportProject(exportPlace.repeatTarget());
}
