#pragma once

#include "exitcode.h"

#include <QByteArray>
#include <QString>

// Writes one section's file into the output folder, atomically (a temporary file renamed
// over the old one). Never writes through a symbolic link: a link already there under the
// file's name is removed and replaced by the file itself. A failure names its cause, a
// full disk among them.
class SectionFileWriter {
public:
    // Writes `data` as `path`; false with `failure` set. `replacedLink` tells whether a
    // symbolic link of that name was replaced. A failure names `shownPath` when given (the
    // place the file is meant for, when `path` is a temporary one).
    static bool write(const QString &path, const QByteArray &data, bool &replacedLink,
                      Failure &failure, const QString &shownPath = QString());

private:
    static QString cause(const QString &path, const QString &shown, qint64 needed,
                         const QString &errorText);
};
