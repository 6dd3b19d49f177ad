#pragma once

#include "stashhandle_export.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One verified part of an image: its name ("header", "section table", "section "A" ..."),
// whether its stored checksum and length agree with its bytes, and the figures.
struct StashCheckedPart {
    QString part;
    bool ok = false;
    QString detail;
    // Not damage: the part needs more than this reader accepts (its read limits).
    bool beyondLimits = false;
};

// A section whose data checked out whole: its record's place, name and decompressed data.
struct StashSoundSection {
    int index = 0;
    QString type;
    QString version;
    QByteArray data;
};

// What an inspection found: the header fields, one check per part, the table's JSON
// text and one JSON object per section record, the sections that checked out, and
// warnings about what is odd but does not stop a read.
struct STASHHANDLE_EXPORT StashImageReport {
    QJsonObject header;
    QJsonObject uncompressed;
    QList<StashCheckedPart> checks;
    QStringList warnings;
    QList<StashSoundSection> sound;
    // The number of records of the table that was checked (0 when none could be read).
    int recordCount = 0;
    // Set by a salvage that could not use the table the header describes and found the
    // stream of another one at the table's offset; says so.
    QString tableFound;
    QByteArray tableText;
    QJsonArray records;
    // Set when the checks could not decompress because the LZMA library is missing.
    bool lzmaMissing = false;

    // The first part that failed, or null when every part is sound.
    const StashCheckedPart *firstFailure() const;
    // The check that found the table beyond the read limits, or null.
    const StashCheckedPart *beyondLimits() const;
    QJsonObject toJson() const;
};
