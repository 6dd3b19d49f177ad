// StashHandler: reading the image back from the device, with a check of every step,
// and decoding the first section of an image held in memory.
#include "stashhandler.h"

#include "datacheck.h"
#include "lvnservermessageproxy.h"
#include "packagerequestreaddata.h"
#include "sectiontablecheck.h"
#include "stashhandler_p.h"
#include "stashlog.h"
#include "stashpartcheck.h"
#include "stashrequest.h"
#include "tgprotocolparser.h"

#include <QMetaObject>
#include <QSet>

#include <limits>
#include <memory>

namespace {

using StashStep::header;
using StashStep::table;
using StashStep::uncompressed;

// Smallest uncompressed section: the count and the 5 property bytes.
constexpr int uncompressMinimum = StashLayout::propsSizeWidth + StashLayout::lzmaPropsSize;

// The completion slots hand this key on to the next request, so a null package or a null token
// ends the read as failed instead of being dereferenced.
DevKeyInfo *tokenKey(PackageBase *package)
{
    return package ? static_cast<DevKeyInfo *>(package->getUserToken()) : nullptr;
}

// A null package or one of another class gives an empty array, which answered() then counts as no
// answer.
QByteArray replyOf(PackageBase *package)
{
    const auto *read = qobject_cast<PackageRequestReadData *>(package);
    return read ? read->data() : QByteArray();
}

// Cut to 16 bits because the check fields of the header and the table are compared at that width.
quint16 sum16(const QByteArray &bytes)
{
    return static_cast<quint16>(StashHandler::CalculateCheck(bytes));
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

StashResult failureOf(PackageBase *package)
{
    return StashRequest::failureOf(package);
}

// A package that completed successfully, carries `tag` and some reply bytes.
bool answered(PackageBase *package, const QString &tag, const QByteArray &reply)
{
    return package && package->getTag() == tag && package->isPackageSuccess() && !reply.isEmpty();
}

} // namespace

// The limits are raised to at least 1, so a zero or negative value means one byte and not "no
// limit". storeFileData() applies the same limits, so they bound what can be built as well as what
// can be read.
void StashHandler::setReadLimits(const StashReadLimits &limits)
{
    d->readLimits.sectionLength = qMax<qint64>(1, limits.sectionLength);
    d->readLimits.totalLength = qMax<qint64>(1, limits.totalLength);
}

StashReadLimits StashHandler::readLimits() const
{
    return d->readLimits;
}

StashResult StashHandler::lastReadResult() const
{
    return d->readResult;
}

// The stored step counts only while a sequence runs; after a failed request it stays visible until
// the queued report has been made.
int StashHandler::currentStep() const
{
    return isSequenceRunning() ? d->step : StashStep::none;
}

// Asked after a request could not be sent. With a proxy present the cause is taken to be the
// range, which came from fields read from the device, hence a damaged part.
StashResult StashHandler::unsentReason() const
{
    return messageProxy ? StashResult::PartDamaged : StashResult::NoDevice;
}

// The flag is looked at as each section completes, not once at the start of a read.
void StashHandler::setKeepReadSections(bool keep)
{
    d->keepReadSections = keep;
}

bool StashHandler::keepReadSections() const
{
    return d->keepReadSections;
}

// Run at both ends of a read, and when a new table is accepted, before typesListedTwice is filled
// from it. The reset length of -1 matches no section that reaches the comparison, since its length
// equals the size of a non-empty reply.
void StashHandler::forgetReadSections()
{
    d->lastRead = {};
    d->readTypeCrc.clear();
    d->typesListedTwice.clear();
}

// Starts the chain header, uncompressed section, table, sections; each completion slot checks its
// part and sends the next request. The end is reported through signals, as nothing is returned.
void StashHandler::readsoftspace()
{
    if (isSequenceRunning()) {
        qCWarning(lcStash) << "a sequence is running: read refused";
        // The refusal is queued, so the caller gets it after this call returns, as with other
        // failures. It touches neither the step nor the result of the sequence that is running.
        QMetaObject::invokeMethod(
            this,
            [this]() {
                emit signal_retureReadResult(QList<QByteArray *>());
                emit signal_readFinished(false, header);
                emit signal_readEnded(StashResult::Busy, header);
            },
            Qt::QueuedConnection);
        return;
    }
    // Only the header's length is known yet. The later steps add theirs to the total once the
    // fields that hold them have been read.
    d->transfer->done = 0;
    d->transfer->total = StashLayout::headLength;
    d->readResult = StashResult::Success;
    ReadHeadData(deviceRecord);
}

// The step is set before sending, so that a request that cannot go out is reported under the right
// step.
void StashHandler::ReadHeadData(DevKeyInfo &key)
{
    d->step = header;
    if (!sendReadRequest(key, readHeadTag, StashLayout::headAddress, StashLayout::headLength,
                         &StashHandler::slot_headerReadComplete))
        failReadLater(header, unsentReason());
}

// Needs the header fields, so it runs after GetHeadInfo(). The table's length is counted into the
// total here too, since the header gives both.
void StashHandler::ReadUncompressData(DevKeyInfo &key)
{
    const quint32 length = StashRequest::fieldValue(uncompressLength);
    const quint32 tableLength = StashRequest::fieldValue(fileInfoLength);
    addToTotal((length ? length : StashLayout::uncompressAddress)
               + qint64(tableLength ? tableLength : 1));
    d->step = uncompressed;
    // A length of zero cannot be requested, so a fallback length is used; the completion slot then
    // refuses the reply, because its size differs from the zero in the header.
    if (!sendReadRequest(key, readUncompressedTag, StashLayout::uncompressAddress,
                         length ? length : StashLayout::uncompressAddress,
                         &StashHandler::slot_uncompressDataReadComplete))
        failReadLater(uncompressed, unsentReason());
}

// The length comes from the device, so it is bounded before anything is requested. A zero length
// asks for one byte, and that reply fails the size comparison in the completion slot.
void StashHandler::ReadCompressedFileInfoData(DevKeyInfo &key)
{
    const quint32 length = StashRequest::fieldValue(fileInfoLength);
    d->step = table;
    if (length > StashLayout::maxTableTextLength)
        failReadLater(table, StashResult::PartDamaged);
    else if (!sendReadRequest(key, readFileInfoTag, StashLayout::fileInfoAddress,
                              length ? length : 1,
                              &StashHandler::slot_compressFileInfoDataReadComplete))
        failReadLater(table, unsentReason());
}

// Reads the stream of the record at sectionIndex. In a record getDestLength() is the compressed
// length, the number of bytes on the device, and getSrcLength() the decompressed one.
void StashHandler::ReadCompressedFileData(DevKeyInfo &key)
{
    const SectionFormat *record = sections.value(sectionIndex, nullptr);
    const qint64 length = record ? record->getDestLength() : 0;
    // All the streams join the total once, at the first section; adding them at each section would
    // count them repeatedly.
    if (sectionIndex == 0) {
        for (const SectionFormat *each : qAsConst(sections))
            addToTotal(each->getDestLength());
    }
    // A stream is at most a little longer than its data (LZMA's worst case is below 1/64).
    const qint64 longestStream
        = d->readLimits.sectionLength + d->readLimits.sectionLength / 64 + 4096;
    // For example, a section limit of 1048576 bytes allows a stream of 1048576 + 16384 + 4096 =
    // 1069056 bytes. Records hold absolute addresses while requests take offsets from spaceBase,
    // so an address below the base becomes a negative offset, which sendReadRequest() refuses.
    d->step = StashStep::section(sectionIndex);
    if (!record)
        failReadLater(d->step, StashResult::TableDamaged);
    else if (length > longestStream)
        failReadLater(d->step, StashResult::TooLarge);
    else if (!sendReadRequest(key, readFileTag, qint64(record->getAddr()) - StashLayout::spaceBase,
                              length, &StashHandler::slot_compressFileDataReadComplete))
        failReadLater(d->step, unsentReason());
}

// Returns false when nothing was sent; the caller must then report the failure itself, as no
// completion slot will run for it.
bool StashHandler::sendReadRequest(DevKeyInfo &key, const QString &tag, qint64 offset,
                                   qint64 length, CompletionSlot slot)
{
    if (!messageProxy) {
        qCWarning(lcStash) << "no message proxy: request" << tag << "not sent";
        return false;
    }
    // The sum is formed in 64 bits, so it cannot wrap before the comparison. An offset of
    // 2147483000 with a length of 1000 gives 2147484000, above the largest int, and is refused.
    if (offset < 0 || length <= 0 || offset + length > std::numeric_limits<int>::max()) {
        qCWarning(lcStash) << "request" << tag << "of" << length << "bytes at" << offset
                           << "not sent";
        return false;
    }
    return startTransfer(&key, Sequence::Reading, false, tag, offset, length, QByteArray(), slot);
}

// The common end of a failed read. The state goes back to idle before the signals, so a directly
// connected slot sees no running sequence and may start the next one. The step travels in the
// signals because the stored one is already reset.
void StashHandler::failRead(int step, StashResult result, bool emptySignal)
{
    qCDebug(lcStash) << "read failed at step" << step << "with" << stashResultName(result);
    runningSequence = Sequence::Idle;
    d->step = StashStep::none;
    d->readResult = result;
    endTransfer();
    forgetReadSections();
    if (emptySignal)
        emit signal_retureReadResult(QList<QByteArray *>());
    emit signal_readFinished(false, step);
    emit signal_readEnded(result, step);
}

// The sequence is marked as running even if no request went out, so that until the report is
// delivered another read is answered as busy and currentStep() still names the failed step. The
// queued call has this object as its context, so Qt drops it if the handler is destroyed first.
void StashHandler::failReadLater(int step, StashResult result)
{
    runningSequence = Sequence::Reading;
    // The report always comes from the event loop, also when the caller's own call failed.
    QMetaObject::invokeMethod(
        this, [this, step, result]() { failRead(step, result, true); }, Qt::QueuedConnection);
}

void StashHandler::failRead(int step, bool emptySignal)
{
    failRead(step, StashResult::PartDamaged, emptySignal);
}

void StashHandler::failReadLater(int step)
{
    failReadLater(step, StashResult::PartDamaged);
}

// As in failRead(), the state is idle before the signals. The pointers in the emitted list stay
// owned by mapFileData: a receiver must not delete them, and the next accepted table frees them. A
// read that keeps no sections puts none in that map.
void StashHandler::finishReadSuccess()
{
    runningSequence = Sequence::Idle;
    d->step = StashStep::none;
    d->readResult = StashResult::Success;
    endTransfer();
    forgetReadSections();
    emit signal_retureReadResult(mapFileData.values());
    emit signal_readFinished(true, 0);
    emit signal_readEnded(StashResult::Success, StashStep::none);
}

// Gives -1 when the count exceeds the 5 property bytes or the bytes held, for example a count of 5
// with 4 bytes. The callers must test for this before casting to unsigned, or it would become a
// huge length.
int StashHandler::readPropsCount() const
{
    const quint32 count = StashRequest::fieldValue(propsSizeBytes);
    if (count > quint32(StashLayout::lzmaPropsSize) || count > quint32(propsBytes.size()))
        return -1;
    return static_cast<int>(count);
}

// The table stores one character per property byte. The result has its full fixed size whatever
// the text holds: missing characters become zero, surplus ones are ignored, and a code above 255
// becomes zero. Decompression can therefore read any count that readPropsCount() accepts from it.
QByteArray StashHandler::sectionProps(const SectionFormat *record) const
{
    const QString text = record->getDecompressProps();
    QByteArray bytes(StashLayout::lzmaPropsSize, '\0');
    for (int i = 0; i < bytes.size() && i < text.size(); ++i) {
        const ushort code = text.at(i).unicode();
        bytes[i] = static_cast<char>(code < 256 ? code : 0);
    }
    return bytes;
}

// In this slot and the three after it a local d, the reply, hides the private pointer d, which is
// then reached as this->d.
void StashHandler::slot_headerReadComplete(void *sender, PackageBase *packegeReadData)
{
    Q_UNUSED(sender)
    const QByteArray d = replyOf(packegeReadData);
    DevKeyInfo *key = tokenKey(packegeReadData);
    // Asked first in each slot, because a request that is being repeated must be neither judged as
    // a failure nor followed by the next step.
    if (transferGoesOn(packegeReadData)) {
        // sent again after a failure
    } else if (!answered(packegeReadData, readHeadTag, d) || !key) {
        failRead(header, failureOf(packegeReadData), true);
    } else if (d.size() < StashLayout::headFieldLength) {
        // The size is checked before the sum, since the check field itself has to lie within the
        // reply. The sum covers the bytes from spaceVersionOffset to the end of the reply.
        failRead(header, StashResult::PartDamaged, true);
    } else if (sum16(d.mid(StashLayout::spaceVersionOffset))
               != StashRequest::fieldValue(
                   d.mid(StashLayout::headCheckOffset, StashLayout::headCheckWidth))) {
        failRead(header, StashResult::ChecksumMismatch, true);
    } else {
        // The fields must be stored before the next request, which takes its length from them. If
        // that request cannot be sent, the failure is queued and so arrives after the empty list
        // emitted here.
        GetHeadInfo(d);
        ReadUncompressData(*key);
        emit signal_retureReadResult(QList<QByteArray *>());
    }
    // Released last, after the tag, the key and the failure reason have been taken from the
    // package.
    TGProtocolParser::DeletcPackage(packegeReadData);
}

// The header has announced this part's sum and length, and both must match. The property count is
// limited to 5 here so that the steps after it can rely on it.
void StashHandler::slot_uncompressDataReadComplete(void *sender, PackageBase *packegeReadData)
{
    Q_UNUSED(sender)
    const QByteArray d = replyOf(packegeReadData);
    DevKeyInfo *key = tokenKey(packegeReadData);
    if (transferGoesOn(packegeReadData)) {
        // sent again after a failure
    } else if (!answered(packegeReadData, readUncompressedTag, d) || !key) {
        failRead(uncompressed, failureOf(packegeReadData), true);
    } else if (sum16(d) != StashRequest::fieldValue(uncompressCheck)) {
        // A wrong sum in this part, the table or a section is reported without the empty list; the
        // other failures emit it first.
        failRead(uncompressed, StashResult::ChecksumMismatch, false);
    } else if (quint32(d.size()) != StashRequest::fieldValue(uncompressLength)
               || !StashPartCheck::uncompressLengthProblem(d.size()).isEmpty()
               || StashRequest::fieldValue(d.left(StashLayout::propsSizeWidth))
                   > quint32(StashLayout::lzmaPropsSize)) {
        failRead(uncompressed, StashResult::PartDamaged, true);
    } else {
        // Stored before the table is requested, as its completion slot decompresses with them.
        propsSizeBytes = d.left(StashLayout::propsSizeWidth);
        propsBytes = d.mid(StashLayout::propsSizeWidth, StashLayout::lzmaPropsSize);
        emit signal_retureReadResult(QList<QByteArray *>());
        ReadCompressedFileInfoData(*key);
    }
    TGProtocolParser::DeletcPackage(packegeReadData);
}

// Turns the table into records and decides whether the sections are worth reading. The checks run
// from cheap to costly: length, sum, announced text length, then decompression and the rules for
// the records.
void StashHandler::slot_compressFileInfoDataReadComplete(void *sender, PackageBase *packegeReadData)
{
    Q_UNUSED(sender)
    QByteArray d = replyOf(packegeReadData);
    DevKeyInfo *key = tokenKey(packegeReadData);
    const int count = readPropsCount();
    if (transferGoesOn(packegeReadData)) {
        // sent again after a failure
    } else if (!answered(packegeReadData, readFileInfoTag, d) || !key) {
        failRead(table, failureOf(packegeReadData), true);
    } else if (quint32(d.size()) != StashRequest::fieldValue(fileInfoLength)
               || !StashPartCheck::fileInfoLengthProblem(d.size()).isEmpty()) {
        failRead(table, StashResult::PartDamaged, true);
    } else if (sum16(d) != StashRequest::fieldValue(fileInfoCheck)) {
        // The sum is taken over the compressed bytes, so damage is found before they reach the
        // decompressor.
        failRead(table, StashResult::ChecksumMismatch, false);
    } else if (count < 0
               || StashRequest::fieldValue(fileInfoTextLength) > StashLayout::maxTableTextLength) {
        // The text length is announced by the device, so it is bounded before it is used as the
        // size of the output.
        failRead(table, StashResult::PartDamaged, true);
    } else if (!isLzmaLoaded()) {
        // Told apart from a damaged table, because without the library any table would fail to
        // decompress.
        failRead(table, StashResult::LzmaMissing, true);
    } else {
        // A table that does not decompress gives no text, and so no records.
        QByteArray text;
        DecompressData(&d, &text, StashRequest::fieldValue(fileInfoTextLength), bytesOf(propsBytes),
                       static_cast<unsigned int>(count));
        // A record with a field missing or mistyped would read with the field's default.
        QString problem = SectionTableCheck::textProblem(text);
        // The old records are deleted here, so a SectionFormat pointer taken earlier is no longer
        // valid, even if the new table is refused below.
        DeserializeFileInfoData(&text, sections);
        // Records that cannot describe one image, or that decompress beyond what this
        // reader accepts, are refused before any section is read.
        if (problem.isEmpty())
            problem = SectionTableCheck::problem(sections);
        StashResult refusal = problem.isEmpty() ? StashResult::Success : StashResult::TableDamaged;
        if (problem.isEmpty()) {
            // The limits are applied only to records already found consistent, so a damaged table
            // is reported as damaged and not as too large.
            problem = SectionTableCheck::beyondLimits(sections, this->d->readLimits);
            if (!problem.isEmpty())
                refusal = StashResult::TooLarge;
        }
        if (!problem.isEmpty())
            qCDebug(lcStash) << "section table refused:" << problem;
        if (sections.isEmpty() || !problem.isEmpty()) {
            failRead(table, problem.isEmpty() ? StashResult::TableDamaged : refusal, true);
        } else {
            // The data of the previous read go only once the new table is accepted; pointers
            // handed out by signal_retureReadResult end here.
            DeleteDataInMapFileData();
            DeleteDataInMapFileDataCompress();
            forgetReadSections();
            // Types listed as A, B, A leave A in typesListedTwice. A read that keeps no sections
            // needs a CRC-32 for comparison just for those types.
            QSet<QString> seen;
            for (const SectionFormat *record : qAsConst(sections)) {
                if (seen.contains(record->getFileType()))
                    this->d->typesListedTwice.insert(record->getFileType());
                seen.insert(record->getFileType());
            }
            // The index must be zero before the call, which adds the stream lengths to the total
            // at index 0.
            sectionIndex = 0;
            ReadCompressedFileData(*key);
            emit signal_retureReadResult(QList<QByteArray *>());
        }
    }
    TGProtocolParser::DeletcPackage(packegeReadData);
}

// Runs once per record. The stream must pass its 16-bit sum, decompress to its stated length, pass
// the CRC-32 if the table has one, and agree with earlier data of its type; then it is stored and
// the next record is requested.
void StashHandler::slot_compressFileDataReadComplete(void *sender, PackageBase *packegeReadData)
{
    Q_UNUSED(sender)
    QByteArray d = replyOf(packegeReadData);
    DevKeyInfo *key = tokenKey(packegeReadData);
    const SectionFormat *record = sections.value(sectionIndex, nullptr);
    const int step = StashStep::section(sectionIndex);
    const int count = readPropsCount();
    if (transferGoesOn(packegeReadData)) {
        // sent again after a failure
    } else if (!answered(packegeReadData, readFileTag, d) || !key || !record) {
        failRead(step, failureOf(packegeReadData), true);
    } else if (sum16(d) != static_cast<quint16>(record->getCheckSum())) {
        // The record holds the sum as an int; the cast compares the low 16 bits, so 65535 and -1
        // count as the same sum.
        failRead(step, StashResult::ChecksumMismatch, false);
    } else if (d.size() != record->getDestLength() || count < 0) {
        failRead(step, StashResult::PartDamaged, true);
    } else {
        const QString type = record->getFileType();
        StashHandlerPrivate &t = *this->d; // "d" below is the section read
        const bool keep = t.keepReadSections;
        // A section is decompressed once however many records list it: a later record at
        // the address and length of an earlier one, with the same bytes, shares its data
        // (kept per type, or, when sections are not kept, the last stream read).
        auto decoded = std::make_unique<QByteArray>();
        // With sections kept, the match may lie anywhere earlier in the table. Otherwise just the
        // last stream is at hand: records at places 1, 2, 1 decompress the third again.
        const SectionFormat *earlier = earlierAtPlace(sectionIndex);
        const QByteArray *earlierStream = nullptr;
        const QByteArray *earlierData = nullptr;
        QString earlierCrc;
        if (keep && earlier) {
            earlierStream = mapFileDataCompress.value(earlier->getFileType(), nullptr);
            earlierData = mapFileData.value(earlier->getFileType(), nullptr);
            earlierCrc = earlier->getDataCrc32();
        } else if (!keep && t.lastRead.addr == record->getAddr()
                   && t.lastRead.length == record->getDestLength()) {
            earlierStream = &t.lastRead.stream;
            earlierData = &t.lastRead.data;
            earlierCrc = t.lastRead.crc;
        } else if (!keep) {
            t.lastRead = {}; // freed before the next section is decompressed
        }
        bool decompressed = false;
        // Checked already: the earlier record's data passed its own strong check.
        bool checked = false;
        QString crc; // of the decompressed data, once computed
        // Equal address and length are not enough, as the device could answer differently the
        // second time, so the bytes are compared too.
        if (earlierStream && earlierData && *earlierStream == d) {
            // Taking over the earlier array lets both types share one buffer, since QByteArray
            // copies are implicitly shared.
            d = *earlierStream;
            *decoded = *earlierData;
            decompressed = true;
            crc = earlierCrc;
            // When the earlier record had no CRC-32 but this one has, the two differ and the check
            // below is made after all.
            checked = record->getDataCrc32().isEmpty() || record->getDataCrc32() == earlierCrc;
        } else {
            // A section that does not decompress to its length, or whose stream does not
            // end at its stored length, is a failed read, not an empty section.
            const QByteArray properties = sectionProps(record);
            // A negative length must be refused before the cast to unsigned. From here on,
            // decompressed means "valid so far", and the later checks can only clear it.
            decompressed = record->getSrcLength() >= 0
                && DecompressSection(&d, decoded.get(),
                                     static_cast<unsigned int>(record->getSrcLength()),
                                     bytesOf(properties), static_cast<unsigned int>(count));
        }
        // The strong check, when the table has one; records of one type share one entry,
        // so they must all hold the same data.
        if (decompressed && !checked && !record->getDataCrc32().isEmpty()) {
            crc = DataCheck::text(*decoded);
            decompressed = record->getDataCrc32() == crc;
        }
        const QByteArray *sameType = mapFileData.value(type, nullptr);
        // Arrays that share a buffer are equal without looking at their bytes, which saves
        // comparing large data.
        if (decompressed && sameType && !sameType->isSharedWith(*decoded) && *sameType != *decoded)
            decompressed = false;
        // Must be asked before the stream is inserted below. The store was emptied when the table
        // was accepted, so a type found here came from an earlier record of this read.
        const bool firstOfType = !mapFileDataCompress.contains(type);
        if (decompressed && !keep && t.readTypeCrc.contains(type)) {
            if (crc.isEmpty())
                crc = DataCheck::text(*decoded);
            decompressed = t.readTypeCrc.value(type) == crc;
        }
        // The stream is stored whether or not sections are kept, as firstOfType relies on it. If
        // the earlier record has this same type, its stream is freed here, so earlierStream must
        // not be used any more.
        delete mapFileDataCompress.value(type, nullptr);
        mapFileDataCompress.insert(type, new QByteArray(d));
        if (!decompressed) {
            failRead(step, isLzmaLoaded() ? StashResult::SectionDamaged : StashResult::LzmaMissing,
                     true);
        } else {
            // A type with several records is announced once. The signal comes before decoded is
            // released, while this function still owns the data.
            if (firstOfType)
                emit signal_sectionRead(type, *decoded);
            if (keep) {
                delete mapFileData.value(type, nullptr);
                mapFileData.insert(type, decoded.release());
            } else {
                // Later records of the type are compared by their data's CRC-32.
                if (firstOfType && t.typesListedTwice.contains(type)) {
                    if (crc.isEmpty())
                        crc = DataCheck::text(*decoded);
                    t.readTypeCrc.insert(type, crc);
                }
                t.lastRead = { record->getAddr(), record->getDestLength(), d, *decoded, crc };
            }
            // Advanced before the next request, which picks its record by this index.
            ++sectionIndex;
            if (sectionIndex < sections.size())
                ReadCompressedFileData(*key);
            else
                finishReadSuccess();
        }
    }
    TGProtocolParser::DeletcPackage(packegeReadData);
}

// Gives the first match, so kept data are taken from one fixed record however many share the
// place. Index 0 and an index outside the table give null.
const SectionFormat *StashHandler::earlierAtPlace(int index) const
{
    const SectionFormat *record = sections.value(index, nullptr);
    for (int i = 0; record && i < index; ++i) {
        const SectionFormat *other = sections.at(i);
        if (other->getAddr() == record->getAddr()
            && other->getDestLength() == record->getDestLength())
            return other;
    }
    return nullptr;
}

// Takes the header, the uncompressed section, the compressed table and the first section's stream,
// in that order. It overwrites the same fields and records as a read from the device, so it is
// refused while a sequence runs.
bool StashHandler::getSourceDataUNserialize(const QList<QByteArray> &parts, QByteArray &out)
{
    using namespace StashLayout;
    if (isSequenceRunning() || parts.size() != 4)
        return false;
    const QByteArray &uncompressed = parts.at(1);
    // These limits guarantee that readPropsCount() below does not give -1, which is why its result
    // is cast without a test.
    if (parts.at(0).size() < headFieldLength || uncompressed.size() < uncompressMinimum
        || StashRequest::fieldValue(uncompressed.left(propsSizeWidth)) > quint32(lzmaPropsSize))
        return false;

    GetHeadInfo(parts.at(0));
    propsSizeBytes = uncompressed.left(propsSizeWidth);
    propsBytes = uncompressed.mid(propsSizeWidth, lzmaPropsSize);
    const auto count = static_cast<unsigned int>(readPropsCount());
    QByteArray table = parts.at(2);
    QByteArray text;
    DecompressData(&table, &text, StashRequest::fieldValue(fileInfoTextLength), bytesOf(propsBytes),
                   count);
    // An empty or undecodable text leaves no records, and the call then fails with out unchanged.
    DeserializeFileInfoData(&text, sections);
    sectionIndex = 0;
    if (sections.isEmpty())
        return false;

    const SectionFormat *first = sections.first();
    delete mapFileDataCompress.value(first->getFileType(), nullptr);
    mapFileDataCompress.insert(first->getFileType(), new QByteArray(parts.at(3)));
    QByteArray source = parts.at(3);
    QByteArray decoded;
    const QByteArray properties = sectionProps(first);
    const bool decompressed = first->getSrcLength() >= 0
        && DecompressData(&source, &decoded, static_cast<unsigned int>(first->getSrcLength()),
                          bytesOf(properties), count);
    // Assigned even when decompression failed, so the return value, not out, tells whether the
    // data are good.
    out = decoded;
    return decompressed;
}
