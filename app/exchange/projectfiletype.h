#pragma once

#include <QString>

// Tells project files (".pic", ".logo") from pictures when files are given to the program by
// name: by their first bytes, the project format's magic, and else by their extension (a file
// that cannot be read but is named as a project goes to the import, which names the fault).
class ProjectFileType {
public:
    static bool isProjectFile(const QString &fileName);
    // The magic alone.
    static bool hasProjectMagic(const QString &fileName);
};
