#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class SectionFormat;
class StashHandler;

// One verified part of an image: its name ("header", "section table", "section "A" ..."),
// whether its stored checksum and length agree with its bytes, and the figures.
struct InspectCheck {
    QString part;
    bool ok = false;
    QString detail;
    // Not damage: the part needs more than this reader accepts (its read limits).
    bool beyondLimits = false;
};

// A section whose data checked out whole: its record's place, name and decompressed data.
struct SoundSection {
    int index = 0;
    QString type;
    QString version;
    QByteArray data;
};

// What an inspection found: the header fields, one check per part, the table's JSON
// text and one JSON object per section record, the sections that checked out, and
// warnings about what is odd but does not stop a read.
struct InspectReport {
    QJsonObject header;
    QJsonObject uncompressed;
    QList<InspectCheck> checks;
    QStringList warnings;
    QList<SoundSection> sound;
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
    const InspectCheck *firstFailure() const;
    // The check that found the table beyond the read limits, or null.
    const InspectCheck *beyondLimits() const;
    QJsonObject toJson() const;
};

// Checks the raw bytes of a software space from offset 0: the header checksum, the
// uncompressed section, the compressed table and every section's data, each against
// the lengths and checksums stored for it, and that each stream decompresses to its
// stated length. Every length and address is bounded by the bytes present before use,
// and the table by the handler's read limits (a table beyond them is not damage). Each
// distinct stream (address, length and bytes) is decompressed and checked once.
class ImageInspector {
public:
    // `handler` decompresses (it needs no device); not owned. A device of `deviceSize`
    // bytes reads those beyond its file's end as zero bytes, and so does the inspection.
    explicit ImageInspector(StashHandler *handler, qint64 deviceSize = 0);

    InspectReport inspect(const QByteArray &image) const;
    // The same, for recovery: when the header does not describe a sound table (an image
    // whose header was written and the rest not), the table is sought at its offset by
    // its stream, decompressed as far as it goes and cut where its JSON ends. The
    // sections of that table are checked as usual; a record with a field missing or
    // mistyped fails its own check and leaves the others to be checked.
    InspectReport salvage(const QByteArray &image) const;

private:
    InspectReport run(const QByteArray &image, bool salvage) const;
    bool findTable(const QByteArray &image, const QByteArray &props, InspectReport &report,
                   QList<SectionFormat *> &records, QStringList &unwhole) const;

    StashHandler *m_handler;
    qint64 m_deviceSize;
};
