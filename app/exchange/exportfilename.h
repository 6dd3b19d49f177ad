#pragma once

#include <QString>

// The file name an export writes: a name typed without a project suffix gets the suffix of
// the filter chosen in the save dialog, so that the import dialog's filters show the file.
namespace ExportFileName {

// The suffix a project filter such as "PicFile (*.pic)" names (".pic"); empty for none.
QString suffixOfFilter(const QString &filter);

// name as it is when it ends in ".pic" or ".logo" (in any case), else with the suffix of
// selectedFilter added.
QString withProjectSuffix(const QString &name, const QString &selectedFilter);

} // namespace ExportFileName
