/*
 * Tests the content first and falls back to the name only when the magic does not match.
 */
#include "exchange/projectfiletype.h"

#include "projectformat.h"

#include <QFile>
#include <QFileInfo>

bool ProjectFileType::hasProjectMagic(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than the magic yields a shorter array, which compares unequal.
    const QByteArray head = file.read(ProjectFormat::kMagicBytes);
    return head == QByteArray(ProjectFormat::kMagic, ProjectFormat::kMagicBytes);
}

bool ProjectFileType::isProjectFile(const QString &fileName)
{
    if (hasProjectMagic(fileName))
        return true;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("pic") || suffix == QLatin1String("logo");
}
