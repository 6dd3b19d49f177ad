#pragma once

#include <QString>

struct StashImageReport;

// The person-readable form of an inspection: header fields, uncompressed section, one
// line per check, the table's JSON indented, and one line per section record.
class InspectPrinter {
public:
    static QString text(const StashImageReport &report, const QString &device, qint64 size);
};
