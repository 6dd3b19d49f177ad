/*
 * Builds the text of an inspection report as one string, appended in a fixed order from the header
 * down to the section records. The helpers settle how a single value looks: padded names,
 * zero-filled hexadecimal, and escaping for text that came from the image or the caller. Groups
 * the report left empty are skipped together with their headings, but the "checks" heading is
 * printed in every case. Nothing is read or verified here, so the verdicts are those already
 * stored in the report.
 */
#include "inspectprinter.h"

#include "controltext.h"
#include "stashimagecheck.h"

#include <QJsonDocument>
#include <QStringList>

namespace {

constexpr int fieldWidth = 20;

QString field(const QString &name, const QString &value)
{
    // The negative width pads on the right, so "magic" takes 20 columns and the values line up.
    // The value goes in last, so a "%1" inside it stays as it is.
    return QStringLiteral("  %1 %2\n").arg(name, -fieldWidth).arg(value);
}

QString hex(qint64 value, int digits)
{
    // The digit count is a minimum: 31 with 4 digits gives 0x001f, while a larger number is
    // printed in full.
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

// Texts of the image, escaped where they hold control characters.
QString escapedText(const QString &text)
{
    return ControlText::escaped(text);
}

// Checksum fields in hex, the other numbers in decimal, texts as they stand.
QString headerValue(const QString &name, const QJsonValue &value)
{
    // The type is tested before the name, so a text is never forced into a number, whatever its
    // field is called.
    if (value.isString())
        return escapedText(value.toString());
    if (name.endsWith(QLatin1String("Check")))
        return hex(value.toVariant().toLongLong(), 4);
    // Going through a variant keeps numbers beyond 32 bits, for which QJsonValue::toInt() would
    // return 0. A field that is absent also ends up here or in the line above, and prints as zero.
    return QString::number(value.toVariant().toLongLong());
}

} // namespace

QString InspectPrinter::text(const StashImageReport &report, const QString &device, qint64 size)
{
    QString out = QStringLiteral("device %1 (%2 bytes)\n").arg(escapedText(device)).arg(size);

    // QJsonObject hands out its keys sorted by name, so the order of display is spelled out here.
    // A header field missing from this list is not printed.
    const QStringList headerOrder {
        "magic",           "headCheck",      "spaceVersion",       "uncompressLength",
        "uncompressCheck", "fileInfoLength", "fileInfoTextLength", "fileInfoCheck"
    };
    if (!report.header.isEmpty()) {
        out += QStringLiteral("header\n");
        for (const QString &name : headerOrder)
            out += field(name, headerValue(name, report.header.value(name)));
    }
    if (!report.uncompressed.isEmpty()) {
        out += QStringLiteral("uncompressed section\n");
        // The empty name cannot end in "Check", so a number is shown in decimal.
        out += field(QStringLiteral("propsSizeBytes"),
                     headerValue(QString(), report.uncompressed.value("propsSizeBytes")));
        out += field(QStringLiteral("propsBytes"),
                     escapedText(report.uncompressed.value("propsBytes").toString()));
    }

    out += QStringLiteral("checks\n");
    // Part and detail are filled in by one arg() call, which replaces both markers at once; a "%3"
    // within the part's name is therefore left alone.
    for (const StashCheckedPart &check : report.checks)
        out += QStringLiteral("  %1 %2: %3\n")
                   .arg(check.ok ? QStringLiteral("ok") : QStringLiteral("DAMAGED"), -8)
                   .arg(escapedText(check.part), escapedText(check.detail));

    for (const QString &warning : report.warnings)
        out += QStringLiteral("warning: %1\n").arg(escapedText(warning));
    if (!report.tableFound.isEmpty())
        out += QStringLiteral("note: %1\n").arg(escapedText(report.tableFound));

    if (!report.tableText.isEmpty()) {
        out += QStringLiteral("table JSON\n");
        // A table that does not parse gives a null document, and its bytes are then shown as they
        // were stored instead of indented.
        const QJsonDocument table = QJsonDocument::fromJson(report.tableText);
        const QByteArray shown
            = table.isNull() ? report.tableText : table.toJson(QJsonDocument::Indented);
        // The text is split before it is escaped, so the line breaks that lay out the JSON never
        // reach the escaping. Skipping empty parts drops the piece after the final line break.
        for (const QString &line :
             QString::fromUtf8(shown).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out += QStringLiteral("  %1\n").arg(escapedText(line));
    }

    if (!report.records.isEmpty()) {
        out += QStringLiteral("records\n");
        for (const QJsonValue &value : report.records) {
            const QJsonObject record = value.toObject();
            out += QStringLiteral("  #%1 \"%2\" version \"%3\": %4\n")
                       .arg(record.value("index").toInt())
                       .arg(escapedText(record.value("FileType").toString()),
                            escapedText(record.value("Version").toString()),
                            record.value("ok").toBool() ? QStringLiteral("ok")
                                                        : QStringLiteral("DAMAGED"));
            // The last marker becomes an empty string for a record without DataCrc32, so the line
            // then simply ends after DecompressProps.
            out += QStringLiteral("      Addr %1 (offset %2), SrcLength %3, DestLength %4, "
                                  "CheckSum %5, DecompressProps %6%7\n")
                       .arg(hex(record.value("Addr").toVariant().toLongLong(), 7))
                       .arg(record.value("offset").toVariant().toLongLong())
                       .arg(record.value("SrcLength").toInt())
                       .arg(record.value("DestLength").toInt())
                       .arg(hex(record.value("CheckSum").toInt(), 4))
                       .arg(escapedText(record.value("DecompressProps").toString()))
                       .arg(record.value("DataCrc32").toString().isEmpty()
                                ? QString()
                                : QStringLiteral(", DataCrc32 ")
                                    + escapedText(record.value("DataCrc32").toString()));
        }
    }
    if (report.lzmaMissing)
        out += QStringLiteral("note: the LZMA library is missing; nothing was decompressed\n");
    return out;
}
