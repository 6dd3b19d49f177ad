#include "stashimagereport.h"

#include <QJsonDocument>

const StashCheckedPart *StashImageReport::firstFailure() const
{
    for (const StashCheckedPart &check : checks)
        if (!check.ok)
            return &check;
    return nullptr;
}

const StashCheckedPart *StashImageReport::beyondLimits() const
{
    for (const StashCheckedPart &check : checks)
        if (check.beyondLimits)
            return &check;
    return nullptr;
}

QJsonObject StashImageReport::toJson() const
{
    QJsonArray checkList;
    for (const StashCheckedPart &check : checks)
        checkList << QJsonObject { { "part", check.part },
                                   { "ok", check.ok },
                                   { "detail", check.detail } };
    QJsonObject json { { "ok", firstFailure() == nullptr && !lzmaMissing },
                       { "header", header },
                       { "uncompressed", uncompressed },
                       { "checks", checkList },
                       { "warnings", QJsonArray::fromStringList(warnings) },
                       { "records", records } };
    if (!tableFound.isEmpty())
        json.insert("tableFound", tableFound);
    QJsonParseError error;
    const QJsonDocument table = QJsonDocument::fromJson(tableText, &error);
    if (error.error == QJsonParseError::NoError)
        json.insert("table", table.isArray() ? QJsonValue(table.array()) : table.object());
    else
        json.insert("table", QString::fromUtf8(tableText));
    return json;
}
