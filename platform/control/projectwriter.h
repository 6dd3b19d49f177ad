#pragma once

#include <QList>
#include <QString>

class SourceData;
class VideoControlOSD;

// Writes a project file atomically: the file is built under a temporary name beside the
// target and renamed over it only once everything is written.
class ProjectWriter {
public:
    // Entry i of sources belongs to records[i]; null marks a picture layer.
    bool write(const QString &fileName, const QList<VideoControlOSD *> &records,
               const QList<SourceData *> &sources);
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);

    QString m_error;
};
