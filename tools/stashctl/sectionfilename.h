#pragma once

#include <QSet>
#include <QString>

// File names for sections read from a device, one per type. The type text comes from
// the device, so it is reduced to a plain name that cannot leave the target folder:
// letters, digits, '-', '_' and '.' stay, everything else becomes '_', a leading '.'
// too; names already given (ignoring case) get "~2", "~3" ... appended. A name longer
// than file systems take (maxBytes of UTF-8, 100 CJK characters are 300) is cut at a
// character and given "~" and 8 hexadecimal digits of its type's CRC-32, so that
// shortened names stay apart.
class SectionFileName {
public:
    // The name for `type`, distinct from every name this object gave before; `shortened`
    // tells whether it had to be cut.
    QString forType(const QString &type, bool *shortened = nullptr);

    // Room for the longest name with its "~N" suffix within the 255 bytes of a name.
    static constexpr int maxBytes = 200;

private:
    QSet<QString> m_taken;
};
