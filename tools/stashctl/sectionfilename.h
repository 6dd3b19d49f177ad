#pragma once

#include <QSet>
#include <QString>

// File names for sections read from a device, one per type. The type text comes from
// the device, so it is reduced to a plain name that cannot leave the target folder:
// letters, digits, '-', '_' and '.' stay, everything else becomes '_', a leading '.'
// too; names already given (ignoring case) get "~2", "~3" ... appended.
class SectionFileName {
public:
    // The name for `type`, distinct from every name this object gave before.
    QString forType(const QString &type);

    static constexpr int maxLength = 120;

private:
    QSet<QString> m_taken;
};
