#pragma once

#include "stashhandle_export.h"

#include <QList>
#include <QString>

class SectionFormat;

// Checks that the records of a section table can describe one image before any section
// is read or decompressed. The data of a section are kept per type, so every record of a
// type must describe the same data (its lengths, checksums and properties; the address
// may differ, as each record's copy lies at its own address). Records at one address
// with one length must agree in the same way. The decompressed total of the distinct
// sections must stay within StashLayout::maxImageDataLength.
class STASHHANDLE_EXPORT SectionTableCheck {
public:
    // Why the records cannot describe one image, naming the records; empty when they can.
    static QString problem(const QList<SectionFormat *> &records);
    // The SrcLength of the distinct sections (one per address and length) added up.
    static qint64 decompressedTotal(const QList<SectionFormat *> &records);
    // What an image built from `records` decompresses to once `length` bytes are stored as
    // `type` (every record of the type then describes them; `adding` one more record), each
    // record's copy lying at its own address as a build places them.
    static qint64 totalAfterStoring(const QList<SectionFormat *> &records, const QString &type,
                                    bool adding, qint64 length);
    // "record #2 (\"A\" version \"1\")": a record by its place in the table.
    static QString recordName(const QList<SectionFormat *> &records, int index);
};
