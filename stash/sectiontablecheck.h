#pragma once

#include "stashhandle_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class SectionFormat;
struct StashReadLimits;

// Checks that the records of a section table can describe one image before any section
// is read or decompressed. The data of a section are kept per type, so every record of a
// type must describe the same data (its lengths, checksums and properties; the address
// may differ, as each record's copy lies at its own address). Records at one address
// with one length must agree in the same way. What a reader accepts in size is a
// separate question (beyondLimits): an image larger than that is not damaged.
class STASHHANDLE_EXPORT SectionTableCheck {
public:
    // Why the records cannot describe one image, naming the records; empty when they can.
    static QString problem(const QList<SectionFormat *> &records);
    // Why the table's JSON text does not hold whole records: the record (by its place among
    // those a read recreates) with a field missing or of the wrong kind, naming the field.
    // A record without a field would otherwise read with the field's default, and the next
    // write would store that default. Empty when every record is whole (or the text is no
    // table at all, which the read finds by the records it yields).
    static QString textProblem(const QByteArray &text);
    // The same for every record: one entry per record a read recreates, in its order, empty
    // for a whole record ("has no \"FileType\"" otherwise).
    static QStringList recordProblems(const QByteArray &text);
    // What the records need beyond `limits`: "record #0 (...) decompresses to N bytes" or
    // "the sections decompress to N bytes in all", with `limit` set to the bound passed;
    // empty (and `limit` untouched) within them.
    static QString beyondLimits(const QList<SectionFormat *> &records,
                                const StashReadLimits &limits, qint64 *limit = nullptr);
    // The SrcLength of the distinct sections (one per address and length) added up: what
    // a read decompresses.
    static qint64 decompressedTotal(const QList<SectionFormat *> &records);
    // The SrcLength of the distinct types added up: what a read holds and writes out, one
    // array per type.
    static qint64 heldTotal(const QList<SectionFormat *> &records);
    // What an image built from `records` decompresses to once `length` bytes are stored as
    // `type` (every record of the type then describes them; `adding` one more record), each
    // record's copy lying at its own address as a build places them.
    static qint64 totalAfterStoring(const QList<SectionFormat *> &records, const QString &type,
                                    bool adding, qint64 length);
    // "record #2 (\"A\" version \"1\")": a record by its place in the table.
    static QString recordName(const QList<SectionFormat *> &records, int index);
};
