#include "sectionfilename.h"

#include <QStringList>

namespace {

// Names that Windows keeps for devices, with or without an extension.
bool isReservedName(const QString &name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toLower();
    if (stem == QLatin1String("con") || stem == QLatin1String("prn") || stem == QLatin1String("aux")
        || stem == QLatin1String("nul"))
        return true;
    return stem.size() == 4
        && (stem.startsWith(QLatin1String("com")) || stem.startsWith(QLatin1String("lpt")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

} // namespace

QString SectionFileName::forType(const QString &type)
{
    QString base;
    for (const QChar c : type.left(maxLength)) {
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.');
        base += plain && !c.isSurrogate() ? c : QLatin1Char('_');
    }
    if (base.endsWith(QLatin1Char('.')))
        base[base.size() - 1] = QLatin1Char('_');
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')) || isReservedName(base))
        base.prepend(QLatin1Char('_'));
    QString name = base;
    for (int n = 2; m_taken.contains(name.toLower()); ++n)
        name = QStringLiteral("%1~%2").arg(base).arg(n);
    m_taken.insert(name.toLower());
    return name;
}
