/*
 * Writes one section's data to a path through QSaveFile, so a file already there keeps its old
 * content until the commit succeeds. What occupies the path is examined first: a link is removed,
 * and anything else that is not a regular file is refused. Every failure fills in the exit code
 * and a message, and cause() words those that come from the writing itself.
 */
#include "sectionfilewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

bool SectionFileWriter::write(const QString &path, const QByteArray &data, bool &replacedLink,
                              Failure &failure, const QString &shownPath)
{
    const QString shown = shownPath.isEmpty() ? path : shownPath;
    replacedLink = false;
    // exists() and isFile() follow a link, so the link test has to come first; a dangling link
    // would otherwise pass for a free path.
    const QFileInfo info(path);
    // QSaveFile would write to the link's target, which may lie outside the folder.
    if (info.isSymLink()) {
        // Removes the link itself and leaves its target alone.
        if (!QFile::remove(path)) {
            failure = { ExitCode::OutputFailed,
                        QStringLiteral("cannot write %1: it is a symbolic link that cannot be "
                                       "removed")
                            .arg(path) };
            return false;
        }
        // Stays true if a later step fails, since the link is gone by then.
        replacedLink = true;
    } else if (info.exists() && !info.isFile()) {
        failure
            = { ExitCode::OutputFailed,
                QStringLiteral("cannot write %1: something other than a file is there").arg(path) };
        return false;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        failure = { ExitCode::OutputFailed, cause(path, shown, data.size(), out.errorString()) };
        return false;
    }
    // The flush pushes buffered bytes out now, so an error in writing them is noticed before the
    // commit.
    const bool written = out.write(data) == data.size() && out.flush();
    // The reason is taken at once; the temporary file goes with `out` when not committed.
    const QString reason = written ? QString() : out.errorString();
    if (!written) {
        failure = { ExitCode::OutputFailed, cause(path, shown, data.size(), reason) };
        return false;
    }
    if (!out.commit()) {
        failure = { ExitCode::OutputFailed, cause(path, shown, data.size(), out.errorString()) };
        return false;
    }
    return true;
}

QString SectionFileWriter::cause(const QString &path, const QString &shown, qint64 needed,
                                 const QString &errorText)
{
    // A full disk is named as such, with the figures, whatever text the system gave.
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    // The free space is asked for after the failure, with a margin of 4096 bytes: 1000000 needed
    // with 1003000 free still counts as full.
    if (storage.isValid() && storage.bytesAvailable() < needed + 4096)
        return QStringLiteral("cannot write %1: the disk is full (%2 bytes free on %3, %4 "
                              "needed)")
            .arg(shown)
            .arg(storage.bytesAvailable())
            .arg(storage.rootPath())
            .arg(needed);
    // "Unknown error" is Qt's text for a device that has no error set, so it is treated like an
    // empty one.
    const QString text = errorText.isEmpty() || errorText == QLatin1String("Unknown error")
        ? QStringLiteral("the system gave no reason")
        : errorText;
    return QStringLiteral("cannot write %1: %2").arg(shown, text);
}
