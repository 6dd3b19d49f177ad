#include "sectiontablecheck.h"

#include "sectionformat.h"
#include "stashlayout.h"

#include <QHash>
#include <QPair>
#include <QStringList>

namespace {

// The values that name one section's data: two records holding different values here
// cannot share one data entry.
QStringList differences(const SectionFormat &a, const SectionFormat &b)
{
    QStringList found;
    if (a.getSrcLength() != b.getSrcLength())
        found << QStringLiteral("SrcLength %1 and %2").arg(a.getSrcLength()).arg(b.getSrcLength());
    if (a.getDestLength() != b.getDestLength())
        found
            << QStringLiteral("DestLength %1 and %2").arg(a.getDestLength()).arg(b.getDestLength());
    if (a.getCheckSum() != b.getCheckSum())
        found << QStringLiteral("CheckSum %1 and %2").arg(a.getCheckSum()).arg(b.getCheckSum());
    if (a.getDecompressProps() != b.getDecompressProps())
        found << QStringLiteral("different DecompressProps");
    if (!a.getDataCrc32().isEmpty() && !b.getDataCrc32().isEmpty()
        && a.getDataCrc32() != b.getDataCrc32())
        found << QStringLiteral("DataCrc32 %1 and %2").arg(a.getDataCrc32(), b.getDataCrc32());
    return found;
}

using Place = QPair<int, int>; // Addr, DestLength

} // namespace

QString SectionTableCheck::recordName(const QList<SectionFormat *> &records, int index)
{
    const SectionFormat *record = records.value(index, nullptr);
    if (!record)
        return QStringLiteral("record #%1").arg(index);
    return QStringLiteral("record #%1 (\"%2\" version \"%3\")")
        .arg(index)
        .arg(record->getFileType(), record->getVersion());
}

qint64 SectionTableCheck::decompressedTotal(const QList<SectionFormat *> &records)
{
    QHash<Place, bool> seen;
    qint64 total = 0;
    for (const SectionFormat *record : records) {
        const Place place(record->getAddr(), record->getDestLength());
        if (seen.contains(place))
            continue;
        seen.insert(place, true);
        total += qMax(0, record->getSrcLength());
    }
    return total;
}

qint64 SectionTableCheck::totalAfterStoring(const QList<SectionFormat *> &records,
                                            const QString &type, bool adding, qint64 length)
{
    qint64 total = adding ? length : 0;
    for (const SectionFormat *record : records)
        total += record->getFileType() == type ? length : qMax(0, record->getSrcLength());
    return total;
}

QString SectionTableCheck::problem(const QList<SectionFormat *> &records)
{
    QHash<QString, int> firstOfType;
    QHash<Place, int> firstAtPlace;
    for (int i = 0; i < records.size(); ++i) {
        const SectionFormat &record = *records.at(i);
        const auto type = firstOfType.constFind(record.getFileType());
        if (type != firstOfType.constEnd()) {
            const QStringList found = differences(*records.at(*type), record);
            if (!found.isEmpty())
                return QStringLiteral("%1 and %2 are of one type but describe different data: %3")
                    .arg(recordName(records, *type), recordName(records, i),
                         found.join(QStringLiteral(", ")));
        } else {
            firstOfType.insert(record.getFileType(), i);
        }
        const Place place(record.getAddr(), record.getDestLength());
        const auto same = firstAtPlace.constFind(place);
        if (same != firstAtPlace.constEnd()) {
            const QStringList found = differences(*records.at(*same), record);
            if (!found.isEmpty())
                return QStringLiteral("%1 and %2 lie at one address but describe different "
                                      "data: %3")
                    .arg(recordName(records, *same), recordName(records, i),
                         found.join(QStringLiteral(", ")));
        } else {
            firstAtPlace.insert(place, i);
        }
    }
    const qint64 total = decompressedTotal(records);
    if (total > qint64(StashLayout::maxImageDataLength))
        return QStringLiteral("the sections decompress to %1 bytes in all, more than the %2 "
                              "an image may hold")
            .arg(total)
            .arg(StashLayout::maxImageDataLength);
    return QString();
}
