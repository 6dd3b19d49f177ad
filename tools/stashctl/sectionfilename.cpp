/*
 * Turns type texts into file names that differ within one object, in steps that build on each
 * other: replace characters, cut to length, guard the ends, then number duplicates. The names
 * given so far are kept in lower case, so the result depends on the order of calls, and asking
 * twice for one type gives two names.
 */
#include "sectionfilename.h"

#include "datacheck.h"

#include <QStringList>

namespace {

// Names that Windows keeps for devices, with or without an extension.
bool isReservedName(const QString &name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toLower();
    if (stem == QLatin1String("con") || stem == QLatin1String("prn") || stem == QLatin1String("aux")
        || stem == QLatin1String("nul"))
        return true;
    // "com1" to "com9" and "lpt1" to "lpt9" match; "com0" and "com10" do not.
    return stem.size() == 4
        && (stem.startsWith(QLatin1String("com")) || stem.startsWith(QLatin1String("lpt")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

} // namespace

QString SectionFileName::forType(const QString &type, bool *shortened)
{
    QString base;
    for (const QChar c : type) {
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.');
        base += plain && !c.isSurrogate() ? c : QLatin1Char('_');
    }
    const bool cut = base.toUtf8().size() > maxBytes;
    if (cut) {
        // Surrogates became '_' above, so every character is whole and cutting is safe.
        const QString tag = QLatin1Char('~') + DataCheck::text(type.toUtf8());
        // The tag's bytes are counted first: with 9 for the tag, 191 remain, which hold 63
        // three-byte characters.
        int bytes = tag.toUtf8().size();
        int keep = 0;
        while (keep < base.size() && bytes + QString(base.at(keep)).toUtf8().size() <= maxBytes)
            bytes += QString(base.at(keep++)).toUtf8().size();
        base = base.left(keep) + tag;
    }
    if (shortened)
        *shortened = cut;
    if (base.endsWith(QLatin1Char('.')))
        base[base.size() - 1] = QLatin1Char('_');
    // Runs after the trailing dot is replaced, so ".." becomes "._" and then "_._".
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')) || isReservedName(base))
        base.prepend(QLatin1Char('_'));
    QString name = base;
    for (int n = 2; m_taken.contains(name.toLower()); ++n)
        name = QStringLiteral("%1~%2").arg(base).arg(n);
    m_taken.insert(name.toLower());
    return name;
}
