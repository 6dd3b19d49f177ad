// StashHandler: the section table, the section stores and the full build of an image.
#include "stashhandler.h"

#include "datacheck.h"
#include "sectiontablecheck.h"
#include "serializetojson.h"
#include "stashlog.h"

#include <memory>

namespace {

const QString sectionObjectName = QStringLiteral("SectionFormat");

// UTF-8 of `text` up to its first zero character.
QByteArray utf8UpToZero(const QString &text)
{
    const int zero = text.indexOf(QChar(0));
    return (zero < 0 ? text : text.left(zero)).toUtf8();
}

} // namespace

void StashHandler::SerializeFileInfoData(QList<SectionFormat *> records, QByteArray *text)
{
    if (!text)
        return;
    QObject root;
    for (const SectionFormat *record : qAsConst(records)) {
        if (!record)
            continue;
        auto *copy = new SectionFormat;
        copy->assignValues(*record);
        copy->setParent(&root);
    }
    text->clear();
    SerializeToJson::saveJson(&root, *text, QJsonDocument::Compact);
}

void StashHandler::DeserializeFileInfoData(QByteArray *text, QList<SectionFormat *> &records)
{
    SectionFormat root;
    Serializer::ObjectFactory factory;
    factory.insert(QStringLiteral("SectionFormat"),
                   []() -> QObject * { return new SectionFormat; });
    SerializeToJson::loadJson(&root, text ? *text : QByteArray(), factory);

    DeleteSectionFormatList(records);
    records.clear();
    const QList<SectionFormat *> found
        = root.findChildren<SectionFormat *>(sectionObjectName, Qt::FindChildrenRecursively);
    for (const SectionFormat *object : found) {
        auto *record = new SectionFormat;
        record->assignValues(*object);
        records.append(record);
    }
}

bool StashHandler::ConstructFileInfoData()
{
    QByteArray text;
    SerializeFileInfoData(sections, &text);
    if (!fileInfoImage)
        fileInfoImage = std::make_unique<QByteArray>();
    else
        fileInfoImage->clear();
    fileInfoTextLength = UInt32ToByteArray(static_cast<unsigned int>(text.size()),
                                           StashLayout::fileInfoTextLengthWidth);
    const bool compressed = CompressData(text, fileInfoImage.get());
    propsBytes = compressProps();
    propsSizeBytes
        = UInt16ToByteArray(static_cast<unsigned short>(propsSize), StashLayout::propsSizeWidth);
    fileInfoLength = UInt32ToByteArray(static_cast<unsigned int>(fileInfoImage->size()),
                                       StashLayout::fileInfoLengthWidth);
    fileInfoCheck = UInt16ToByteArray(static_cast<unsigned short>(CalculateCheck(*fileInfoImage)),
                                      StashLayout::fileInfoCheckWidth);
    return compressed;
}

bool StashHandler::ConstructFileData(QString type, QString version, QByteArray *data, bool update)
{
    if (!data || data->isEmpty()
        || static_cast<unsigned int>(data->size()) > StashLayout::maxDataLength)
        return false;
    // An update of a missing record would replace the type's data under records that
    // still describe the old data.
    if (update && !findRecord(type, version))
        return false;
    // The image must stay readable: within the bound of what an image decompresses to.
    const qint64 total
        = SectionTableCheck::totalAfterStoring(sections, type, !update, data->size());
    if (total > qint64(StashLayout::maxImageDataLength)) {
        qCDebug(lcStash) << "section" << type << "refused: the image would decompress to" << total
                         << "bytes";
        return false;
    }
    // A section that cannot be compressed could never be read back: store nothing.
    auto compressed = std::make_unique<QByteArray>();
    if (!CompressData(*data, compressed.get()))
        return false;

    spaceVersion = UInt16ToByteArray(static_cast<unsigned short>(version.toInt(nullptr, 10)),
                                     StashLayout::spaceVersionWidth);
    currentRecord.setFileType(type);
    currentRecord.setVersion(version);
    currentRecord.setSrcLength(data->size());
    currentRecord.setDestLength(compressed->size());
    currentRecord.setCheckSum(static_cast<int>(CalculateCheck(*compressed)));
    // One character per property byte; the sized form keeps the zero bytes.
    const QByteArray propsNow = compressProps();
    currentRecord.setDecompressProps(QString::fromLatin1(propsNow.constData(), propsNow.size()));
    currentRecord.setDataCrc32(DataCheck::text(*data));

    delete mapFileDataCompress.value(type, nullptr);
    mapFileDataCompress.insert(type, compressed.release());

    if (!update) {
        auto *record = new SectionFormat;
        record->assignValues(currentRecord);
        sections.append(record);
    }
    // Records of one type share its one data entry, so every one of them must
    // describe the data now stored, or reading it back fails at its checksum.
    for (SectionFormat *record : qAsConst(sections)) {
        if (record->getFileType() != type) {
            // Records read from a table without the strong check get it from their data.
            const QByteArray *decoded = mapFileData.value(record->getFileType(), nullptr);
            if (record->getDataCrc32().isEmpty() && decoded
                && decoded->size() == record->getSrcLength())
                record->setDataCrc32(DataCheck::text(*decoded));
            continue;
        }
        record->setSrcLength(currentRecord.getSrcLength());
        record->setDestLength(currentRecord.getDestLength());
        record->setCheckSum(currentRecord.getCheckSum());
        record->setDecompressProps(currentRecord.getDecompressProps());
        record->setDataCrc32(currentRecord.getDataCrc32());
    }
    assignAddresses();
    return true;
}

void StashHandler::assignAddresses()
{
    qint64 offset = 0;
    for (SectionFormat *record : qAsConst(sections)) {
        record->setAddr(static_cast<int>(StashLayout::fileDataBase + offset));
        if (const QByteArray *stored = mapFileDataCompress.value(record->getFileType(), nullptr))
            offset += stored->size();
    }
}

bool StashHandler::ConstractData(QString type, QString version, QByteArray *data, bool update)
{
    if (!ConstructFileData(type, version, data, update))
        return false;
    const bool tableBuilt = ConstructFileInfoData();
    ConstructUncompressData();
    ConstructHeader();
    return tableBuilt;
}

bool StashHandler::AddNewFileInfo(QString type, QString version, QByteArray data)
{
    return ConstractData(type, version, &data, false);
}

bool StashHandler::UpdateFileInfo(QString type, QString version, QByteArray data)
{
    return ConstractData(type, version, &data, true);
}

SectionFormat *StashHandler::findRecord(const QString &type, const QString &version) const
{
    for (SectionFormat *record : sections) {
        if (record->getFileType() == type && record->getVersion() == version)
            return record;
    }
    return nullptr;
}

bool StashHandler::GetSpecFileInfo(QString type, QString version, QByteArray &out)
{
    SectionFormat *record = findRecord(type, version);
    if (!record)
        return false;
    const QByteArray *stored = mapFileData.value(type, nullptr);
    out = stored ? *stored : QByteArray();
    if (out.isEmpty())
        out = GetByteArrayFromSectionFormat(record);
    return true;
}

QByteArray StashHandler::GetByteArrayFromSectionFormat(SectionFormat *record)
{
    if (!record)
        return QByteArray();
    QByteArray bytes = utf8UpToZero(record->getFileType());
    bytes += UInt32ToByteArray(static_cast<unsigned int>(record->getAddr()), 4);
    bytes += UInt32ToByteArray(static_cast<unsigned int>(record->getSrcLength()), 4);
    bytes += UInt32ToByteArray(static_cast<unsigned int>(record->getDestLength()), 4);
    bytes += utf8UpToZero(record->getVersion());
    bytes += UInt16ToByteArray(static_cast<unsigned short>(record->getCheckSum()), 2);
    for (const QChar character : record->getDecompressProps())
        bytes += static_cast<char>(character.unicode() < 256 ? character.unicode() : 0);
    return bytes;
}

const QByteArray *StashHandler::compressedSection(const QString &type) const
{
    return mapFileDataCompress.value(type, nullptr);
}

void StashHandler::DeleteDataInMapFileData()
{
    qDeleteAll(mapFileData);
    mapFileData.clear();
}

void StashHandler::DeleteDataInMapFileDataCompress()
{
    qDeleteAll(mapFileDataCompress);
    mapFileDataCompress.clear();
}

void StashHandler::DeleteSectionFormatList(QList<SectionFormat *> records)
{
    qDeleteAll(records);
}
