#include "shell/recentprojects.h"

#include "chrome/usersettings.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

const QString kFilesKey = QStringLiteral("RecentProjects/files");
const QString kFolderKey = QStringLiteral("RecentProjects/lastFolder");

QString absolute(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

QStringList RecentProjects::files() const
{
    QStringList kept;
    // A hand-edited file may hold anything: empty names and repeats are left out.
    for (const QString &file : UserSettings::open()->value(kFilesKey).toStringList()) {
        if (!file.isEmpty() && !kept.contains(file) && kept.size() < kMaxFiles)
            kept << file;
    }
    return kept;
}

void RecentProjects::note(const QStringList &newFiles)
{
    if (newFiles.isEmpty())
        return;
    QStringList list = files();
    for (int i = newFiles.size() - 1; i >= 0; --i) {
        const QString file = absolute(newFiles.at(i));
        list.removeAll(file);
        list.prepend(file);
    }
    while (list.size() > kMaxFiles)
        list.removeLast();
    const QString folder = QFileInfo(absolute(newFiles.first())).absolutePath();
    auto settings = UserSettings::open();
    // Writing the settings locks and syncs their file to disk; a note that changes nothing
    // (the same project imported again) leaves the file as it is.
    if (settings->value(kFilesKey).toStringList() == list
        && settings->value(kFolderKey).toString() == folder)
        return;
    settings->setValue(kFilesKey, list);
    settings->setValue(kFolderKey, folder);
}

void RecentProjects::forget(const QString &fileName)
{
    QStringList list = files();
    if (list.removeAll(fileName) + list.removeAll(absolute(fileName)) == 0)
        return;
    UserSettings::open()->setValue(kFilesKey, list);
}

QString RecentProjects::lastFolder() const
{
    return UserSettings::open()->value(kFolderKey).toString();
}
