#pragma once

// Whole software-space images built record by record, so that a test can give a table any
// contents (conflicting records, shared streams, wrong checks) with sound checksums.

#include "datacheck.h"
#include "sectionformat.h"
#include "stashhandler.h"
#include "stashtestdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <functional>

namespace StashTestData {

// One record and the stream at its offset. The lengths and sum16 are those of `data` and
// its stream unless set; `crc` is that of `data` when empty, and none when "-".
struct CraftedRecord {
    QString type;
    QString version;
    int offset = 8192;
    QByteArray data;
    QByteArray stream; // empty: the compressed `data`
    int srcLength = -1;
    QString crc; // empty: that of `data`; "-": none
};

inline CraftedRecord crafted(const QString &type, const QString &version, int offset,
                             const QByteArray &data)
{
    CraftedRecord record;
    record.type = type;
    record.version = version;
    record.offset = offset;
    record.data = data;
    return record;
}

inline QByteArray littleEndianBytes(quint32 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The table text with property `field` of record `index` set to `value`, or removed when
// `value` is undefined.
inline QByteArray withField(const QByteArray &text, int index, const QString &field,
                            const QJsonValue &value)
{
    QJsonObject top = QJsonDocument::fromJson(text).object();
    QJsonObject root = top.value("root").toObject();
    QJsonArray children = root.value("children").toArray();
    QJsonObject record = children.at(index).toObject();
    QJsonObject properties = record.value("properties").toObject();
    if (value.isUndefined())
        properties.remove(field);
    else
        properties.insert(field, value);
    record.insert("properties", properties);
    children.replace(index, record);
    root.insert("children", children);
    top.insert("root", root);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

// Header, uncompressed section, compressed table and every record's stream. A record
// whose offset and stream equal an earlier one's shares its bytes. `editText`, when given,
// changes the table's JSON text before it is compressed.
inline QByteArray craftImage(StashHandler &handler, const QList<CraftedRecord> &records,
                             const std::function<QByteArray(const QByteArray &)> &editText = {})
{
    QByteArray image(8192, '\0');
    QList<SectionFormat *> table;
    for (const CraftedRecord &crafted : records) {
        QByteArray stream = crafted.stream;
        if (stream.isEmpty() && !handler.CompressData(crafted.data, &stream))
            return QByteArray();
        auto *record = new SectionFormat;
        record->setFileType(crafted.type);
        record->setVersion(crafted.version);
        record->setAddr(int(0x5000000 + crafted.offset));
        record->setSrcLength(crafted.srcLength >= 0 ? crafted.srcLength : crafted.data.size());
        record->setDestLength(stream.size());
        record->setCheckSum(sum16(stream));
        const QByteArray props = QByteArray::fromHex("5d00000001");
        record->setDecompressProps(QString::fromLatin1(props.constData(), props.size()));
        record->setDataCrc32(crafted.crc.isEmpty()                   ? DataCheck::text(crafted.data)
                                 : crafted.crc == QLatin1String("-") ? QString()
                                                                     : crafted.crc);
        table << record;
        const int end = crafted.offset + stream.size();
        if (image.size() < end)
            image.resize(end);
        image.replace(crafted.offset, stream.size(), stream);
    }
    QByteArray text;
    StashHandler::SerializeFileInfoData(table, &text);
    StashHandler::DeleteSectionFormatList(table);
    if (editText)
        text = editText(text);
    QByteArray compressedTable;
    if (!handler.CompressData(text, &compressedTable))
        return QByteArray();
    const QByteArray uncompressed = QByteArray::fromHex("05005d00000001");
    QByteArray fields = littleEndianBytes(0, 2) + littleEndianBytes(uncompressed.size(), 2)
        + littleEndianBytes(sum16(uncompressed), 2) + littleEndianBytes(compressedTable.size(), 4)
        + littleEndianBytes(text.size(), 4) + littleEndianBytes(sum16(compressedTable), 2);
    fields += QByteArray(512 - 6 - fields.size(), '\0');
    const QByteArray header = "NSSD" + littleEndianBytes(sum16(fields), 2) + fields;
    image.replace(0, 512, header);
    image.replace(512, uncompressed.size(), uncompressed);
    image.replace(1024, compressedTable.size(), compressedTable);
    return image;
}

} // namespace StashTestData
