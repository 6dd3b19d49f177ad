#pragma once

#include <QString>
#include <QStringList>

// Where an export goes: the name that a repeated export writes again without asking (the last
// export's file, none before the first and after an import), and what the save dialog
// offers: the folder last used, with the name of the project last imported or exported.
class ExportPlace {
public:
    // The file a repeated export writes; empty while the user must be asked.
    QString repeatTarget() const { return m_target; }
    // The save dialog's start: lastFolder with the suggested name in it, lastFolder alone
    // without a suggestion, and empty (the dialog's own default) without either.
    QString dialogStart(const QString &lastFolder) const;

    void noteExported(const QString &fileName);
    // An import starts a composition that has not been exported: a repeated export asks
    // again, and the first imported project's name is suggested.
    void noteImported(const QStringList &files);

private:
    QString m_target;
    QString m_suggestedName;
};
