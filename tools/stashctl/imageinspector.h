#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class StashHandler;

// One verified part of an image: its name ("header", "section table", "section "A" ..."),
// whether its stored checksum and length agree with its bytes, and the figures.
struct InspectCheck {
    QString part;
    bool ok = false;
    QString detail;
};

// What an inspection found: the header fields, one check per part, the table's JSON
// text and one JSON object per section record.
struct InspectReport {
    QJsonObject header;
    QJsonObject uncompressed;
    QList<InspectCheck> checks;
    QByteArray tableText;
    QJsonArray records;
    // Set when the checks could not decompress because the LZMA library is missing.
    bool lzmaMissing = false;

    // The first part that failed, or null when every part is sound.
    const InspectCheck *firstFailure() const;
    QJsonObject toJson() const;
};

// Checks the raw bytes of a software space from offset 0: the header checksum, the
// uncompressed section, the compressed table and every section's data, each against
// the lengths and checksums stored for it, and that each stream decompresses to its
// stated length. Every length and address is bounded by the bytes present before use.
class ImageInspector {
public:
    // `handler` decompresses (it needs no device); not owned. A device of `deviceSize`
    // bytes reads those beyond its file's end as zero bytes, and so does the inspection.
    explicit ImageInspector(StashHandler *handler, qint64 deviceSize = 0);

    InspectReport inspect(const QByteArray &image) const;

private:
    StashHandler *m_handler;
    qint64 m_deviceSize;
};
