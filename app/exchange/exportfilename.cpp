/*
 * Completes a typed export name: a known project ending is kept, otherwise the suffix is read out
 * of the chosen filter and appended, with ".pic" as the fallback.
 */
#include "exchange/exportfilename.h"

#include <QRegularExpression>

namespace ExportFileName {

namespace {

const QString kPicSuffix = QStringLiteral(".pic");
const QString kLogoSuffix = QStringLiteral(".logo");

} // namespace

QString suffixOfFilter(const QString &filter)
{
    // Matches a single pattern in parentheses: "PicFile (*.pic)" gives ".pic", while "(*.pic
    // *.logo)" and "(*.*)" give no match.
    const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ )*]+)\\)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString withProjectSuffix(const QString &name, const QString &selectedFilter)
{
    if (name.isEmpty() || name.endsWith(kPicSuffix, Qt::CaseInsensitive)
        || name.endsWith(kLogoSuffix, Qt::CaseInsensitive))
        return name;
    const QString suffix = suffixOfFilter(selectedFilter);
    return name + (suffix.isEmpty() ? kPicSuffix : suffix);
}

} // namespace ExportFileName
