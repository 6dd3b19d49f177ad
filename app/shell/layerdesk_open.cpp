// Files given to the program by name: projects import, pictures become layers.
#include "shell/layerdesk.h"

#include "exchange/projectfiletype.h"

#include "tablewidgetex.h"

void LayerDesk::openFiles(const QStringList &files)
{
    QStringList projects;
    QStringList pictures;
    for (const QString &file : files)
        (ProjectFileType::isProjectFile(file) ? projects : pictures) << file;
    if (!projects.isEmpty())
        importProjectFiles(projects);
    for (const QString &picture : pictures) {
        // A picture never replaces a layer: it gets a tab of its own while tabs can be added.
        if (!layerItems(currentView()).isEmpty()) {
            const int before = layerTabs->count();
            on_notifyAddTable(0);
            if (layerTabs->count() == before)
                return; // the tab limit, which the window has just named
        }
        loadPictureLayer(picture);
    }
}
