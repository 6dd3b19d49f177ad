// The recent projects of the import command, where the export dialog opens, and the note
// that tells where an export went.
#include "shell/layerdesk.h"

#include "shell/recentprojectsbutton.h"
#include "shell/statusnote.h"

#include "custommegbox.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

void LayerDesk::setUpRecentProjects()
{
    recentButton = new RecentProjectsButton(importHolder, &recentProjects);
    connect(recentButton, &RecentProjectsButton::projectChosen, this,
            &LayerDesk::slot_openRecentProject);
    statusNote = new StatusNote(this, textHolder);
}

void LayerDesk::slot_openRecentProject(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        recentProjects.forget(fileName);
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("项目文件不存在,已从最近的项目中移除:")
                                           + QLatin1Char('\n') + QDir::toNativeSeparators(fileName),
                                       tr("OK"));
        return;
    }
    importProjectFiles({ fileName });
}

void LayerDesk::projectExported(const QString &fileName)
{
    recentProjects.note({ fileName });
    exportPlace.noteExported(fileName);
    statusNote->showMessage(
        tr("已导出到 %1").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}

void LayerDesk::projectsImported(const QStringList &files)
{
    recentProjects.note(files);
    exportPlace.noteImported(files);
}
