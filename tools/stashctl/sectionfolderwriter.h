#pragma once

#include "exitcode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ReadSection;

// Writes the sections of one image into a folder, one file per type, so that the folder holds
// one image's sections or the ones it held before: every file is first written into a
// temporary folder inside the target (".stashctl-read-PID-..."), and only when all are
// written are they moved in place, each by a rename. A cut or a full disk before that leaves
// the folder as it was; what a killed command left behind is removed by the next one.
//
// A name that would lead to a protected file (the device file, its lock, its backup),
// compared by the file it resolves to and by its place, is written under a changed name
// instead, and said. Symbolic links under a section's name are replaced, never written
// through.
class SectionFolderWriter {
public:
    using Progress = std::function<void(const QString &)>;

    // `protectedFiles`: paths that must never be written over.
    SectionFolderWriter(const QString &dir, const QStringList &protectedFiles, Progress progress);

    bool write(const QList<ReadSection> &sections, Failure &failure);

private:
    bool isProtected(const QString &target, QString *which) const;
    void removeLeftovers() const;

    QString m_dir;
    QStringList m_protected;
    Progress m_progress;
};
