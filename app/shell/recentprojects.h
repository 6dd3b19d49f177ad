#pragma once

#include <QString>
#include <QStringList>

// The projects last imported or exported, newest first, and the folder last used for one,
// kept in the user's settings (an INI file of the program's user scope) so that they outlive
// the run. Every call reads or writes the settings, so windows of several runs share them.
class RecentProjects {
public:
    static constexpr int kMaxFiles = 8;

    // The remembered projects, newest first, at most kMaxFiles.
    QStringList files() const;
    // files go to the front in their order (the first ends up newest); a file already listed
    // moves; the oldest beyond kMaxFiles fall off. The folder of the first becomes the last
    // folder used.
    void note(const QStringList &files);
    // Takes fileName off the list (a project that is gone).
    void forget(const QString &fileName);

    // The folder of the last project imported or exported; empty before the first.
    QString lastFolder() const;
};
