/*
 * Judges a section table in two forms: its JSON text, searched for fields that are missing or of
 * the wrong kind, and the records made from it, searched for contradictions and added up in size.
 * The text side walks the object tree into one entry per record, which textProblem reduces to the
 * first fault. The record side remembers the types and places already met, so that a repeated one
 * is compared with the first or left out of a sum. Nothing is kept between calls, and the records
 * are only read.
 */
#include "sectiontablecheck.h"

#include "sectionformat.h"
#include "stashreadlimits.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QStringList>

#include <climits>
#include <cmath>

namespace {

// The values that name one section's data: two records holding different values here
// cannot share one data entry.
QStringList differences(const SectionFormat &a, const SectionFormat &b)
{
    // Address, type and version are not compared, since copies of one section's data may differ in
    // them.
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
    // A record may go without its check when the table lacks room, so only two checks that are
    // both present can contradict each other.
    if (!a.getDataCrc32().isEmpty() && !b.getDataCrc32().isEmpty()
        && a.getDataCrc32() != b.getDataCrc32())
        found << QStringLiteral("DataCrc32 %1 and %2").arg(a.getDataCrc32(), b.getDataCrc32());
    return found;
}

using Place = QPair<int, int>; // Addr, DestLength

// The fields of a record and whether each is a text (else an integer).
struct Field {
    const char *name;
    bool text;
};
// DataCrc32 is not listed because a record may lack it; fieldProblem looks at it separately.
constexpr Field requiredFields[] = {
    { "FileType", true },        { "Addr", false },     { "SrcLength", false },
    { "DestLength", false },     { "CheckSum", false }, { "Version", true },
    { "DecompressProps", true },
};

QString kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a truth value");
    case QJsonValue::Double:
        return QStringLiteral("the number %1").arg(value.toDouble());
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

bool isInteger(const QJsonValue &value, double least, double most)
{
    const double number = value.toDouble();
    return value.isDouble() && std::floor(number) == number && number >= least && number <= most;
}

// Why the properties of one record are not whole; empty when they are.
QString fieldProblem(const QJsonObject &properties)
{
    for (const Field &field : requiredFields) {
        const QString name = QLatin1String(field.name);
        const QJsonValue value = properties.value(name);
        if (value.isUndefined())
            return QStringLiteral("has no \"%1\"").arg(name);
        // SectionFormat keeps only the low 16 bits of a checksum, so 65536 would silently become 0
        // if it passed here. The other integers need only fit an int; negative ones are accepted.
        const bool checkSum = name == QLatin1String("CheckSum");
        const bool fits = field.text
            ? value.isString()
            : isInteger(value, checkSum ? 0 : double(INT_MIN), checkSum ? 65535 : double(INT_MAX));
        if (!fits)
            return QStringLiteral("has \"%1\" as %2, not %3")
                .arg(name, kindOf(value),
                     field.text     ? QStringLiteral("a text")
                         : checkSum ? QStringLiteral("a number from 0 to 65535")
                                    : QStringLiteral("a whole number"));
    }
    const QJsonValue crc = properties.value(QLatin1String("DataCrc32"));
    if (!crc.isUndefined() && !crc.isString())
        return QStringLiteral("has \"DataCrc32\" as %1, not a text").arg(kindOf(crc));
    return QString();
}

// Walks the object tree as a read recreates it: depth first, children in order; only
// objects of class SectionFormat are recreated (with what lies below them), and those
// named "SectionFormat" are the records. One entry per record.
void walk(const QJsonObject &entry, QStringList &problems)
{
    // A missing "children", or one that is no list, reads as an empty array, which ends the
    // recursion.
    for (const QJsonValue &value : entry.value(QLatin1String("children")).toArray()) {
        const QJsonObject child = value.toObject();
        if (child.value(QLatin1String("class")).toString() != QLatin1String("SectionFormat"))
            continue;
        // A whole record adds an empty string, which keeps an entry's index equal to the record's
        // place. Missing properties read as an empty object and are reported for the first
        // required field.
        if (child.value(QLatin1String("name")).toString() == QLatin1String("SectionFormat"))
            problems << fieldProblem(child.value(QLatin1String("properties")).toObject());
        walk(child, problems);
    }
}

} // namespace

QStringList SectionTableCheck::recordProblems(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    QStringList problems;
    if (error.error == QJsonParseError::NoError && document.isObject())
        walk(document.object().value(QLatin1String("root")).toObject(), problems);
    return problems;
}

QString SectionTableCheck::textProblem(const QByteArray &text)
{
    const QStringList problems = recordProblems(text);
    for (int i = 0; i < problems.size(); ++i) {
        if (!problems.at(i).isEmpty())
            return QStringLiteral("record #%1 %2").arg(i).arg(problems.at(i));
    }
    return QString();
}

// Takes the length from the first record of each type, which stands for the others once problem()
// has found nothing. A negative length counts as 0 and so cannot lower the total.
qint64 SectionTableCheck::heldTotal(const QList<SectionFormat *> &records)
{
    QHash<QString, bool> seen;
    qint64 total = 0;
    for (const SectionFormat *record : records) {
        if (seen.contains(record->getFileType()))
            continue;
        seen.insert(record->getFileType(), true);
        total += qMax(0, record->getSrcLength());
    }
    return total;
}

QString SectionTableCheck::beyondLimits(const QList<SectionFormat *> &records,
                                        const StashReadLimits &limits, qint64 *limit)
{
    // Single sections are tested before the sum, so that an oversized one is named instead of
    // being hidden in the total.
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i)->getSrcLength() > limits.sectionLength) {
            if (limit)
                *limit = limits.sectionLength;
            return QStringLiteral("%1 decompresses to %2 bytes")
                .arg(recordName(records, i))
                .arg(records.at(i)->getSrcLength());
        }
    }
    // Neither total covers the other. Two records of type A at different addresses, 100 bytes
    // each, decompress to 200 but hold 100; types A and B sharing one place decompress to 100 but
    // hold 200. The larger figure has to fit.
    const qint64 total = qMax(decompressedTotal(records), heldTotal(records));
    if (total > limits.totalLength) {
        if (limit)
            *limit = limits.totalLength;
        return QStringLiteral("the sections decompress to %1 bytes in all").arg(total);
    }
    return QString();
}

QString SectionTableCheck::recordName(const QList<SectionFormat *> &records, int index)
{
    // value() returns null for an index outside the list, so such an index still gets a name.
    const SectionFormat *record = records.value(index, nullptr);
    if (!record)
        return QStringLiteral("record #%1").arg(index);
    // Type and version go in through one call, so that a text such as "%3" inside the type is not
    // taken for a placeholder.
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

// Repeated places are not skipped here, because every copy counts at its own address. With A, A
// and B of 100, 100 and 50 bytes, storing 80 bytes as A gives 80 + 80 + 50 = 210, or 290 when a
// record is added.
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
    // Both hashes keep the position of the first record met, so that the sentence can name both
    // partners of a conflict.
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
        // This lookup runs even when the type was already known, since a repeated type may lie
        // where another type's record lies. The length is part of the key: records at address 4096
        // with lengths 100 and 120 are not compared here.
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
    return QString();
}
