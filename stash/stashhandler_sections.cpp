// StashHandler: the section table, the section stores and the full build of an image.
#include "stashhandler.h"
#include "stashhandler_p.h"

#include "compressedstream.h"
#include "datacheck.h"
#include "sectiontablecheck.h"
#include "serializetojson.h"
#include "stashlog.h"
#include "stashtransfer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// DeserializeFileInfoData() finds the loaded records by this object name; a child with another
// name is not taken over.
const QString sectionObjectName = QStringLiteral("SectionFormat");

// One text serves several causes; lastBuildResult() tells them apart. The two-argument arg()
// replaces both places in one pass, so a "%2" inside the type is left as it is.
QString refusedSection(const SoftSpaceTypeVer &typeVer)
{
    return QStringLiteral("the section %1 %2 cannot be stored: its data are empty or too large, "
                          "the image would be too large, or they do not compress")
        .arg(typeVer.type, typeVer.version);
}

// UTF-8 of `text` up to its first zero character.
QByteArray utf8UpToZero(const QString &text)
{
    const int zero = text.indexOf(QChar(0));
    return (zero < 0 ? text : text.left(zero)).toUtf8();
}

} // namespace

// The JSON is written from an object tree, so copies are hung under a temporary root, which
// deletes them on return. The caller's records keep their parent and owner. Null entries are
// skipped.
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

// Replaces the list whatever the text holds: a null text, or one without records, leaves it empty.
// The caller owns the new records.
void StashHandler::DeserializeFileInfoData(QByteArray *text, QList<SectionFormat *> &records)
{
    SectionFormat root;
    Serializer::ObjectFactory factory;
    factory.insert(QStringLiteral("SectionFormat"),
                   []() -> QObject * { return new SectionFormat; });
    SerializeToJson::loadJson(&root, text ? *text : QByteArray(), factory);

    // The helper gets a copy of the list and deletes just the objects, so the list must be cleared
    // as well or it would keep dangling pointers.
    DeleteSectionFormatList(records);
    records.clear();
    const QList<SectionFormat *> found
        = root.findChildren<SectionFormat *>(sectionObjectName, Qt::FindChildrenRecursively);
    // The loaded objects belong to root and die with it, hence the copies without a parent.
    for (const SectionFormat *object : found) {
        auto *record = new SectionFormat;
        record->assignValues(*object);
        records.append(record);
    }
}

// Builds the compressed table and the fields that describe it. The fields are set even when
// compression fails, so a caller must look at the result and undo the build. fitTableInRoom()
// calls this repeatedly with different records.
bool StashHandler::ConstructFileInfoData()
{
    QByteArray text;
    SerializeFileInfoData(sections, &text);
    if (!fileInfoImage)
        fileInfoImage = std::make_unique<QByteArray>();
    else
        fileInfoImage->clear();
    // The text length is taken before compression, because the reader needs it to decompress; the
    // length and sum below describe the compressed bytes.
    fileInfoTextLength = UInt32ToByteArray(static_cast<unsigned int>(text.size()),
                                           StashLayout::fileInfoTextLengthWidth);
    const bool compressed = CompressData(text, fileInfoImage.get());
    // compressProps() and propsSize describe the latest compression, so they are read right after
    // the table's own and not after a section's.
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
    return storeFileData(type, version, data, update, nullptr);
}

// Stores one section and makes the records agree with it. The refusals come first, so a false
// return leaves the records, the streams and the addresses as they were. A null precompressed
// means the data are compressed here; otherwise it must be the stream of the same data.
bool StashHandler::storeFileData(const QString &type, const QString &version, QByteArray *data,
                                 bool update, const CompressedStream *precompressed)
{
    if (!data || data->isEmpty() || data->size() > d->readLimits.sectionLength) {
        d->buildResult
            = data && !data->isEmpty() ? StashResult::TooLarge : StashResult::SectionRefused;
        return false;
    }
    // An update of a missing record would replace the type's data under records that
    // still describe the old data.
    if (update && !findRecord(type, version)) {
        d->buildResult = StashResult::SectionRefused;
        return false;
    }
    // The image must stay readable: within what a reader with these limits accepts.
    const qint64 total
        = SectionTableCheck::totalAfterStoring(sections, type, !update, data->size());
    if (total > d->readLimits.totalLength) {
        qCDebug(lcStash) << "section" << type << "refused: the image would decompress to" << total
                         << "bytes";
        d->buildResult = StashResult::TooLarge;
        return false;
    }
    // A section that cannot be compressed could never be read back: store nothing.
    auto compressed = std::make_unique<QByteArray>();
    if (precompressed) {
        // An empty stream is how a failed compression shows itself here, because empty data were
        // refused above.
        if (precompressed->stream.isEmpty()) {
            d->buildResult = isLzmaLoaded() ? StashResult::LzmaFailed : StashResult::LzmaMissing;
            return false;
        }
        *compressed = precompressed->stream;
        // The members are set as if this stream had just been compressed here, since
        // compressProps() below must give the properties that belong to it.
        std::memcpy(props.get(), precompressed->props.constData(),
                    size_t(precompressed->props.size()));
        propsSize = size_t(precompressed->props.size());
    } else if (!CompressData(*data, compressed.get())) {
        d->buildResult = isLzmaLoaded() ? StashResult::LzmaFailed : StashResult::LzmaMissing;
        return false;
    }

    // Takes the version of the section stored last. Text that is not a decimal number gives 0, and
    // the value is cut to 16 bits, so "65537" becomes 1.
    spaceVersion = UInt16ToByteArray(static_cast<unsigned short>(version.toInt(nullptr, 10)),
                                     StashLayout::spaceVersionWidth);
    currentRecord.setFileType(type);
    currentRecord.setVersion(version);
    // The source length is that of the plain data and the destination length that of the stream,
    // the same meaning the read side relies on.
    currentRecord.setSrcLength(data->size());
    currentRecord.setDestLength(compressed->size());
    currentRecord.setCheckSum(static_cast<int>(CalculateCheck(*compressed)));
    // One character per property byte; the sized form keeps the zero bytes.
    const QByteArray propsNow = compressProps();
    currentRecord.setDecompressProps(QString::fromLatin1(propsNow.constData(), propsNow.size()));
    currentRecord.setDataCrc32(DataCheck::text(*data));

    // The old stream is freed first, as inserting the new pointer would lose the old one. The map
    // owns the new stream from here on.
    delete mapFileDataCompress.value(type, nullptr);
    mapFileDataCompress.insert(type, compressed.release());

    // An addition appends without looking for an equal type and version; choosing between adding
    // and updating is up to the caller.
    if (!update) {
        auto *record = new SectionFormat;
        record->assignValues(currentRecord);
        sections.append(record);
    }
    // Records of one type share its one data entry, so every one of them must
    // describe the data now stored, or reading it back fails at its checksum.
    for (SectionFormat *record : qAsConst(sections)) {
        // Other types' records keep what they have: one read from a table without the strong
        // check keeps none, as its data were checked by the 16-bit sum only.
        if (record->getFileType() != type)
            continue;
        // With records A 1 and A 2, updating A 2 also gives A 1 the new lengths, sum, properties
        // and CRC-32. Each record keeps its own version.
        record->setSrcLength(currentRecord.getSrcLength());
        record->setDestLength(currentRecord.getDestLength());
        record->setCheckSum(currentRecord.getCheckSum());
        record->setDecompressProps(currentRecord.getDecompressProps());
        record->setDataCrc32(currentRecord.getDataCrc32());
    }
    // Comes last, because a stream of another size moves the sections after it.
    assignAddresses();
    return true;
}

// Lays the streams end to end in table order. Each record takes its own room, even when its type
// shares one stream: with A of 100 bytes and B of 50, the records A, B, A start at 0, 100 and 150.
// A record without a stream takes no room.
void StashHandler::assignAddresses()
{
    qint64 offset = 0;
    for (SectionFormat *record : qAsConst(sections)) {
        record->setAddr(static_cast<int>(StashLayout::fileDataBase + offset));
        if (const QByteArray *stored = mapFileDataCompress.value(record->getFileType(), nullptr))
            offset += stored->size();
    }
}

// Everything a build changes: the header and uncompressed-section fields, the property
// bytes, the working record, the table, the compressed store and the built parts.
struct StashHandler::ImageState {
    QByteArray magic, headCheck, spaceVersion, uncompressLength, uncompressCheck;
    QByteArray fileInfoLength, fileInfoTextLength, fileInfoCheck, reserved;
    QByteArray propsSizeBytes, propsBytes, props;
    SectionFormat currentRecord;
    // The records are copied value by value into objects of their own, because the live ones may
    // be deleted before the state is restored.
    std::vector<std::unique_ptr<SectionFormat>> sections;
    QMap<QString, QByteArray> compressed;
    // An empty optional stands for a part not built yet, which differs from a part that was built
    // empty.
    std::optional<QByteArray> header, uncompressed, fileInfo;
};

namespace {

std::optional<QByteArray> copyOf(const std::unique_ptr<QByteArray> &image)
{
    return image ? std::optional<QByteArray>(*image) : std::nullopt;
}

void restoreInto(std::unique_ptr<QByteArray> &image, const std::optional<QByteArray> &saved)
{
    image = saved ? std::make_unique<QByteArray>(*saved) : nullptr;
}

} // namespace

// Takes the state before a build so that a failure at any later step can be undone. The byte
// arrays share their buffers until one side changes, so saving large streams costs little. The
// data in mapFileData are left out, since a build does not touch them.
std::unique_ptr<StashHandler::ImageState> StashHandler::saveImageState() const
{
    auto state = std::make_unique<ImageState>();
    state->magic = magic;
    state->headCheck = headCheck;
    state->spaceVersion = spaceVersion;
    state->uncompressLength = uncompressLength;
    state->uncompressCheck = uncompressCheck;
    state->fileInfoLength = fileInfoLength;
    state->fileInfoTextLength = fileInfoTextLength;
    state->fileInfoCheck = fileInfoCheck;
    state->reserved = reserved;
    state->propsSizeBytes = propsSizeBytes;
    state->propsBytes = propsBytes;
    // Saved apart from propsBytes: that field belongs to the table, while this is the compressor's
    // latest output, which storing a section overwrites.
    state->props = compressProps();
    state->currentRecord.assignValues(currentRecord);
    for (const SectionFormat *record : sections) {
        auto copy = std::make_unique<SectionFormat>();
        copy->assignValues(*record);
        state->sections.push_back(std::move(copy));
    }
    for (auto it = mapFileDataCompress.cbegin(); it != mapFileDataCompress.cend(); ++it)
        state->compressed.insert(it.key(), it.value() ? *it.value() : QByteArray());
    state->header = copyOf(headerImage);
    state->uncompressed = copyOf(uncompressImage);
    state->fileInfo = copyOf(fileInfoImage);
    return state;
}

// Replaces the records and streams with new copies, so pointers to them taken before the call are
// invalid. The error text and the build result are not part of the state: they survive the restore
// and tell why it was needed.
void StashHandler::restoreImageState(const ImageState &state)
{
    magic = state.magic;
    headCheck = state.headCheck;
    spaceVersion = state.spaceVersion;
    uncompressLength = state.uncompressLength;
    uncompressCheck = state.uncompressCheck;
    fileInfoLength = state.fileInfoLength;
    fileInfoTextLength = state.fileInfoTextLength;
    fileInfoCheck = state.fileInfoCheck;
    reserved = state.reserved;
    propsSizeBytes = state.propsSizeBytes;
    propsBytes = state.propsBytes;
    // The size is bounded before the copy, so no more than the 5 property bytes are written into
    // the buffer.
    propsSize = static_cast<std::size_t>(qMin(state.props.size(), StashLayout::lzmaPropsSize));
    std::copy_n(state.props.constData(), propsSize, reinterpret_cast<char *>(props.get()));
    currentRecord.assignValues(state.currentRecord);
    DeleteSectionFormatList(sections);
    sections.clear();
    for (const std::unique_ptr<SectionFormat> &saved : state.sections) {
        auto *record = new SectionFormat;
        record->assignValues(*saved);
        sections.append(record);
    }
    DeleteDataInMapFileDataCompress();
    for (auto it = state.compressed.cbegin(); it != state.compressed.cend(); ++it)
        mapFileDataCompress.insert(it.key(), new QByteArray(it.value()));
    restoreInto(headerImage, state.header);
    restoreInto(uncompressImage, state.uncompressed);
    restoreInto(fileInfoImage, state.fileInfo);
}

// Makes the table fit by leaving out the CRC-32 of the last records, as few as it can find. It
// expects the table to have been built just before with all checks, and sets *shortest only if
// that table is too large. After a false return the records have lost their checks, and the caller
// has to restore them.
bool StashHandler::fitTableInRoom(int *shortest)
{
    const int room = StashLayout::fileInfoRoom;
    if (fileInfoImage->size() <= room)
        return true;
    // Records keep their checks in table order: the first `kept` records keep theirs.
    QStringList checks;
    for (const SectionFormat *record : qAsConst(sections))
        checks << record->getDataCrc32();
    // Each trial sets the checks of all records from the saved list, so trials can run in any
    // order and a check removed by one comes back in the next.
    const auto buildWith = [&](int kept) {
        for (int i = 0; i < sections.size(); ++i)
            sections.at(i)->setDataCrc32(i < kept ? checks.at(i) : QString());
        return ConstructFileInfoData() && fileInfoImage->size() <= room;
    };
    // The search keeps two bounds: fits, a count whose table fits, and tooMany, one whose table
    // does not. The table with all checks has just proved too large, so it gives the upper bound.
    int tooMany = sections.size();
    int tooManySize = fileInfoImage->size();
    // The table of the first release's records, without any check. Its encoder may write a
    // few bytes more than the first release's did, so longer matches are tried as well (the
    // property bytes stay the same); the shortest table found is kept for the message.
    const int usualFb = fb;
    QList<int> matchLengths { usualFb };
    // Only lengths above the usual one are added: a usual value of 32 gives 32, 64, 128, 273, and
    // one of 128 gives 128, 273.
    for (const int longer : { 64, 128, 273 }) {
        if (longer > usualFb)
            matchLengths << longer;
    }
    int fits = 0;
    bool anyFits = false;
    *shortest = INT_MAX;
    for (const int matchLength : qAsConst(matchLengths)) {
        // The length that succeeds stays in force for the search below, as its sizes would not
        // hold for another. It is set back on both ways out.
        fb = matchLength;
        anyFits = buildWith(fits);
        *shortest = qMin(*shortest, int(fileInfoImage->size()));
        if (anyFits)
            break;
    }
    if (!anyFits) {
        fb = usualFb;
        return false;
    }
    int fitsSize = fileInfoImage->size();
    // Where the first release's table fits, the one with the most checks that fits is
    // looked for between none and all: two guesses from the sizes (they grow about evenly
    // with each check), then halving, so about log2(records) compressions at most.
    for (int round = 0; tooMany - fits > 1; ++round) {
        // Example: 10 records, 3000 bytes without checks, 5000 with all, room for 4000. The first
        // guess is 10 * 1000 / 2000 = 5. If 5 fit in 3900 bytes, the second is 5 + 5 * 100 / 1100
        // = 5, raised to 6 by the bound. The minimum of 1 avoids a division by zero when the sizes
        // are equal.
        const qint64 span = qMax(1, tooManySize - fitsSize);
        int guess = round < 2 ? fits + int(qint64(tooMany - fits) * qMax(0, room - fitsSize) / span)
                              : fits + (tooMany - fits) / 2;
        // Keeping the guess strictly between the bounds makes each round narrow them, so the loop
        // ends.
        guess = qBound(fits + 1, guess, tooMany - 1);
        if (buildWith(guess)) {
            fits = guess;
            fitsSize = fileInfoImage->size();
        } else {
            tooMany = guess;
            tooManySize = fileInfoImage->size();
        }
    }
    // The last trial may have been one that did not fit, so the chosen table is built again, while
    // the match length it was measured with is still set.
    const bool fitted = buildWith(fits);
    fb = usualFb;
    qCDebug(lcStash) << "the section table keeps the data checks of" << fits << "of"
                     << sections.size() << "records to fit its" << room << "bytes";
    return fitted;
}

// Completes a build after its sections are stored. The state passed in must date from before the
// first of them, so that a failure undoes the sections together with the table.
bool StashHandler::finishBuild(const ImageState &before)
{
    if (!ConstructFileInfoData()) {
        qCWarning(lcStash) << "the section table cannot be compressed: the image is kept as it was";
        restoreImageState(before);
        d->lastError = QStringLiteral("the section table cannot be compressed");
        d->buildResult = isLzmaLoaded() ? StashResult::LzmaFailed : StashResult::LzmaMissing;
        return false;
    }
    int needed = 0; // without any data check, the least this table took
    if (!fitTableInRoom(&needed)) {
        qCWarning(lcStash) << "the section table needs" << needed << "bytes: the image is kept";
        restoreImageState(before);
        d->lastError = QStringLiteral("the section table needs %1 bytes, room for %2")
                           .arg(needed)
                           .arg(StashLayout::fileInfoRoom);
        d->buildResult = StashResult::TableDoesNotFit;
        return false;
    }
    // The order matters: the table sets the property fields that go into the uncompressed section,
    // and the header describes both parts, so it is built last.
    ConstructUncompressData();
    ConstructHeader();
    d->lastError.clear();
    d->buildResult = StashResult::Success;
    return true;
}

// The state is saved before storing, for finishBuild(). A refusal by ConstructFileData() needs no
// restore, as it has changed no record or stream.
bool StashHandler::ConstractData(QString type, QString version, QByteArray *data, bool update)
{
    const std::unique_ptr<ImageState> before = saveImageState();
    if (!ConstructFileData(type, version, data, update)) {
        d->lastError = refusedSection({ type, version });
        return false;
    }
    return finishBuild(*before);
}

QString StashHandler::lastError() const
{
    return d->lastError;
}

StashResult StashHandler::lastBuildResult() const
{
    return d->buildResult;
}

// Here beside the one-section build, whose state it saves and restores.
bool StashHandler::writesoftspaceList(const QList<SoftSpaceSection> &list)
{
    // Refused before writeResults is cleared, so the results of the running sequence are kept.
    if (isSequenceRunning()) {
        qCWarning(lcStash) << "a sequence is running:" << list.size() << "sections not stored";
        d->lastError = QStringLiteral("a sequence is running");
        d->buildResult = StashResult::Busy;
        return false;
    }
    writeResults.clear();
    d->lastError.clear();
    d->buildResult = StashResult::Success;
    if (list.isEmpty()) {
        d->lastError = QStringLiteral("no section given");
        d->buildResult = StashResult::SectionRefused;
        return false;
    }
    // The sections' streams are independent: compressed all at once first, then stored in
    // order as the calls one by one would store them. Data that the store refuses anyway
    // is refused before anything is compressed.
    QList<const QByteArray *> sources;
    // The pointers refer to the caller's list, which has to stay unchanged until compressEach()
    // returns.
    for (const SoftSpaceSection &section : list) {
        if (section.data.isEmpty() || section.data.size() > d->readLimits.sectionLength) {
            d->lastError = refusedSection(section.typeVer);
            d->buildResult
                = section.data.isEmpty() ? StashResult::SectionRefused : StashResult::TooLarge;
            return false;
        }
        sources.append(&section.data);
    }
    QList<CompressedStream> streams;
    if (!compressEach(sources, streams)) {
        d->lastError = QStringLiteral("the sections cannot be compressed");
        d->buildResult = isLzmaLoaded() ? StashResult::LzmaFailed : StashResult::LzmaMissing;
        return false;
    }
    // Saved after the compression, whose failure leaves no stored section to undo.
    const std::unique_ptr<ImageState> before = saveImageState();
    for (int i = 0; i < list.size(); ++i) {
        const SoftSpaceSection &section = list.at(i);
        // As the one-section call decides: update when the type and version are recorded.
        QByteArray data = section.data;
        // Decided anew for each section, after the ones before it are stored: if the list names
        // the same type and version twice, the second entry updates the record the first one
        // added.
        const bool update = findRecord(section.typeVer.type, section.typeVer.version) != nullptr;
        if (!storeFileData(section.typeVer.type, section.typeVer.version, &data, update,
                           &streams.at(i))) {
            // Unlike the one-section build, earlier sections of the list may be stored already, so
            // a refusal has to undo them. storeFileData() has set the build result, which the
            // restore leaves alone.
            restoreImageState(*before);
            d->lastError = refusedSection(section.typeVer);
            return false;
        }
    }
    return finishBuild(*before);
}

bool StashHandler::AddNewFileInfo(QString type, QString version, QByteArray data)
{
    return ConstractData(type, version, &data, false);
}

bool StashHandler::UpdateFileInfo(QString type, QString version, QByteArray data)
{
    return ConstractData(type, version, &data, true);
}

// Gives the first record with both values equal. It stays owned by the list and is valid until the
// list is replaced, as a restore or a new table does.
SectionFormat *StashHandler::findRecord(const QString &type, const QString &version) const
{
    for (SectionFormat *record : sections) {
        if (record->getFileType() == type && record->getVersion() == version)
            return record;
    }
    return nullptr;
}

// Gives the data held from a read if there are any, and otherwise the record's own fields as
// bytes. The data are looked up by type alone, as the versions of a type share them. Without a
// matching record out is left unchanged.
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

// The fields follow each other without separators. Type "AB", version "12" and five property
// characters give 2 + 4 + 4 + 4 + 2 + 2 + 5 = 23 bytes. The CRC-32 is not included.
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

// The stream stays owned by the store, and storing the type again frees it. Null means that the
// type has no stream.
const QByteArray *StashHandler::compressedSection(const QString &type) const
{
    return mapFileDataCompress.value(type, nullptr);
}

// The map owns its arrays, so they are deleted before the pointers are dropped; lists emitted by
// finishReadSuccess() point to the same arrays.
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

// Works on a copy of the list, so the caller's list still holds the deleted pointers and has to be
// cleared by the caller.
void StashHandler::DeleteSectionFormatList(QList<SectionFormat *> records)
{
    qDeleteAll(records);
}
