// Files given to the program by name or dropped on its window: projects import, pictures
// become layers, anything else is named in an error box.
#include "shell/layerdesk.h"

#include "exchange/projectfiletype.h"
#include "shell/filedrop.h"
#include "shell/picturereader.h"

#include "custommegbox.h"
#include "tablewidgetex.h"

#include <QDir>
#include <QGraphicsView>

void LayerDesk::setUpFileDrop()
{
    fileDrop = new FileDrop(this);
    connect(fileDrop, &FileDrop::filesDropped, this, &LayerDesk::openFiles);
    // Views made from now on are watched as they are made (createLayerView).
    for (int i = 0; i < layerTabs->count(); ++i) {
        if (auto *view = qobject_cast<QGraphicsView *>(layerTabs->widget(i)))
            fileDrop->watch(view->viewport());
    }
}

void LayerDesk::openFiles(const QStringList &files)
{
    QStringList projects;
    QStringList pictures;
    for (const QString &file : files)
        (ProjectFileType::isProjectFile(file) ? projects : pictures) << file;
    if (!projects.isEmpty())
        importProjectFiles(projects);

    // Each file that is no picture either is named, with why, in one box after the others.
    QStringList refused;
    for (const QString &file : pictures) {
        // Decoded first: a file that is no picture takes no tab.
        PictureReader reader;
        const QImage decoded = reader.read(file);
        if (decoded.isNull()) {
            refused << QDir::toNativeSeparators(file) + QLatin1Char('\n') + QStringLiteral("    ")
                    + reader.errorString();
            continue;
        }
        // A picture never replaces a layer: it gets a tab of its own while tabs can be added.
        if (!layerItems(currentView()).isEmpty()) {
            const int before = layerTabs->count();
            on_notifyAddTable(0);
            if (layerTabs->count() == before)
                break; // the tab limit, which the window has just named
        }
        placePictureLayer(file, decoded);
    }
    if (!refused.isEmpty()) {
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("以下文件不是可以打开的图片或项目文件:")
                                           + QLatin1Char('\n') + refused.join(QLatin1Char('\n')),
                                       tr("OK"));
    }
}
