/*
 * Keeps the repeat target apart from the suggested name, because an import clears the first but
 * sets the second.
 */
#include "exchange/exportplace.h"

#include <QDir>
#include <QFileInfo>

QString ExportPlace::dialogStart(const QString &lastFolder) const
{
    if (m_suggestedName.isEmpty())
        return lastFolder;
    if (lastFolder.isEmpty())
        return m_suggestedName;
    return QDir(lastFolder).filePath(m_suggestedName);
}

void ExportPlace::noteExported(const QString &fileName)
{
    // Made absolute so that a later change of working directory cannot redirect a repeated export.
    m_target = QFileInfo(fileName).absoluteFilePath();
    m_suggestedName = QFileInfo(fileName).fileName();
}

void ExportPlace::noteImported(const QStringList &files)
{
    m_target.clear();
    m_suggestedName = files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
}
