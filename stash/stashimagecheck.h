#pragma once

#include "stashhandle_export.h"
#include "stashimagereport.h"
#include "stashreadlimits.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class SectionFormat;
class StashHandler;

// Checks the raw bytes of a software space from offset 0: the header checksum, the
// uncompressed section, the compressed table and every section's data, each against
// the lengths and checksums stored for it, and that each stream decompresses to its
// stated length. Every length and address is bounded by the bytes present before use,
// and the table by the handler's read limits (a table beyond them is not damage). Each
// distinct stream (address, length and bytes) is decompressed and checked once.
//
// The checks need no device: a host holding an image's bytes (a file, a dump of a device)
// gets from them what a read would refuse and why, and what could still be taken out.
class STASHHANDLE_EXPORT StashImageCheck {
public:
    // `handler` decompresses (it needs no device) and gives the read limits; not owned. A
    // device of `deviceSize` bytes reads those beyond its file's end as zero bytes, and so
    // does the inspection.
    explicit StashImageCheck(StashHandler *handler, qint64 deviceSize = 0);

    // The checks of `image` with a handler of their own (the LZMA library found as
    // StashHandler() finds it) reading within `limits`.
    static StashImageReport inspect(const QByteArray &image, const StashReadLimits &limits,
                                    qint64 deviceSize = 0);
    static StashImageReport salvage(const QByteArray &image, const StashReadLimits &limits,
                                    qint64 deviceSize = 0);

    StashImageReport inspect(const QByteArray &image) const;
    // The same, for recovery: when the header does not describe a sound table (an image
    // whose header was written and the rest not), the table is sought at its offset by
    // its stream, decompressed as far as it goes and cut where its JSON ends. The
    // sections of that table are checked as usual; a record with a field missing or
    // mistyped fails its own check and leaves the others to be checked.
    StashImageReport salvage(const QByteArray &image) const;

private:
    StashImageReport run(const QByteArray &image, bool salvage) const;
    bool findTable(const QByteArray &image, const QByteArray &props, StashImageReport &report,
                   QList<SectionFormat *> &records, QStringList &unwhole) const;

    StashHandler *m_handler;
    qint64 m_deviceSize;
};
