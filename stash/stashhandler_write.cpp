// StashHandler: storing a section and writing the image to the device, step by step.
#include "stashhandler.h"

#include "lvnservermessageproxy.h"
#include "stashhandler_p.h"
#include "stashlog.h"
#include "stashpartcheck.h"
#include "stashrequest.h"
#include "tgprotocolparser.h"

#include <QMetaObject>

#include <limits>

namespace {

// Offset of the first section's data; nothing before it belongs to a section.
constexpr qint64 sectionAreaOffset = qint64(StashLayout::fileDataBase) - StashLayout::spaceBase;

DevKeyInfo *tokenKey(PackageBase *package)
{
    return package ? static_cast<DevKeyInfo *>(package->getUserToken()) : nullptr;
}

} // namespace

bool StashHandler::writesoftspace(const QByteArray &data, const SoftSpaceTypeVer &typeVer)
{
    if (isSequenceRunning()) {
        qCWarning(lcStash) << "a sequence is running: section" << typeVer.type << "not stored";
        d->lastError = QStringLiteral("a sequence is running");
        d->buildResult = StashResult::Busy;
        return false;
    }
    writeResults.clear();
    d->lastError.clear();
    d->buildResult = StashResult::Success;
    QByteArray scratch;
    GetSpecFileInfo(typeVer.type, typeVer.version, scratch);
    if (scratch.isEmpty())
        return AddNewFileInfo(typeVer.type, typeVer.version, data);
    return UpdateFileInfo(typeVer.type, typeVer.version, data);
}

StashResult StashHandler::lastWriteResult() const
{
    return d->writeResult;
}

void StashHandler::getListofResuit(QList<QByteArray *> &list)
{
    list.append(headerImage.get());
    list.append(uncompressImage.get());
    list.append(fileInfoImage.get());
    list.append(nullptr);
}

QString StashHandler::unwritableReason(const QByteArray &header) const
{
    using namespace StashLayout;
    if (!messageProxy)
        return QStringLiteral("no message proxy");
    if (!headerImage || !uncompressImage || !fileInfoImage)
        return QStringLiteral("the image was never built");
    if (header.isEmpty() || header.size() > headLength)
        return QStringLiteral("a header of %1 bytes").arg(header.size());
    // Longer parts would be overwritten by the parts written after them; the rule is the
    // one every reader applies.
    if (!StashPartCheck::uncompressLengthProblem(uncompressImage->size()).isEmpty())
        return QStringLiteral("an uncompressed section of %1 bytes").arg(uncompressImage->size());
    if (!StashPartCheck::fileInfoLengthProblem(fileInfoImage->size()).isEmpty())
        return QStringLiteral("a section table of %1 bytes").arg(fileInfoImage->size());
    return QString();
}

StashResult StashHandler::unwritableResult(const QByteArray &header) const
{
    if (!messageProxy)
        return StashResult::NoDevice;
    if (!headerImage || !uncompressImage || !fileInfoImage || header.isEmpty()
        || header.size() > StashLayout::headLength)
        return StashResult::NotBuilt;
    if (!StashPartCheck::fileInfoLengthProblem(fileInfoImage->size()).isEmpty())
        return StashResult::TableDoesNotFit;
    return StashResult::PartDamaged;
}

void StashHandler::WriteHeader(DevKeyInfo &key, QByteArray header)
{
    if (isSequenceRunning()) {
        qCWarning(lcStash) << "a sequence is running: write refused";
        QMetaObject::invokeMethod(
            this,
            [this]() {
                emit signal_retureWriteResult(QList<bool> { false });
                emit signal_writeFinished(false, StashStep::header, false);
                emit signal_writeEnded(StashResult::Busy, StashStep::header, false);
            },
            Qt::QueuedConnection);
        return;
    }
    runningSequence = Sequence::Writing;
    Transfer &t = *d->transfer;
    t.written.clear();
    t.verified = false;
    t.readBackFailed = false;
    t.done = 0;
    t.total = 0;
    d->writeResult = StashResult::Success;
    d->step = StashStep::header;
    const QString reason = unwritableReason(header);
    if (!reason.isEmpty()) {
        qCWarning(lcStash) << "write refused:" << reason;
        failWriteLater(unwritableResult(header));
        return;
    }
    qint64 total = header.size() + uncompressImage->size() + fileInfoImage->size();
    for (const SectionFormat *record : qAsConst(sections)) {
        if (const QByteArray *stored = mapFileDataCompress.value(record->getFileType(), nullptr))
            total += stored->size();
    }
    t.total = d->verifyWrites ? 2 * total : total;
    if (!sendWriteRequest(key, writeHeadTag, StashLayout::headAddress, header,
                          &StashHandler::slot_headerWriteComplete))
        failWriteLater(unsentReason());
}

void StashHandler::WriteUncompressData(DevKeyInfo &key, QByteArray data)
{
    d->step = StashStep::uncompressed;
    if (data.size() > StashLayout::uncompressRoom)
        failWriteLater(StashResult::PartDamaged);
    else if (!sendWriteRequest(key, writeUncompressedTag, StashLayout::uncompressAddress, data,
                               &StashHandler::slot_uncompressDataWriteComplete))
        failWriteLater(unsentReason());
}

void StashHandler::WriteFileInfoData(DevKeyInfo &key, QByteArray data)
{
    d->step = StashStep::table;
    if (data.size() > StashLayout::fileInfoRoom)
        failWriteLater(StashResult::TableDoesNotFit);
    else if (!sendWriteRequest(key, writeFileInfoTag, StashLayout::fileInfoAddress, data,
                               &StashHandler::slot_compressFileInfoDataWriteComplete))
        failWriteLater(unsentReason());
}

void StashHandler::WriteFileData(DevKeyInfo &key, QByteArray data)
{
    const SectionFormat *record = sections.value(sectionIndex, nullptr);
    const qint64 offset = record ? qint64(record->getAddr()) - StashLayout::spaceBase : -1;
    d->step = StashStep::section(sectionIndex);
    if (offset < sectionAreaOffset) {
        qCWarning(lcStash) << "no section to write at index" << sectionIndex;
        failWriteLater(StashResult::TableDamaged);
        return;
    }
    if (!sendWriteRequest(key, writeFileTag, offset, data,
                          &StashHandler::slot_compressFileDataWriteComplete))
        failWriteLater(unsentReason());
}

bool StashHandler::sendWriteRequest(DevKeyInfo &key, const QString &tag, qint64 offset,
                                    const QByteArray &data, CompletionSlot slot)
{
    if (!messageProxy) {
        qCWarning(lcStash) << "no message proxy: request" << tag << "not sent";
        return false;
    }
    if (data.isEmpty() || offset < 0 || offset + data.size() > std::numeric_limits<int>::max()) {
        qCWarning(lcStash) << "request" << tag << "of" << data.size() << "bytes at" << offset
                           << "not sent";
        return false;
    }
    if (!startTransfer(&key, Sequence::Writing, true, tag, offset, data.size(), data, slot))
        return false;
    d->transfer->written.append({ int(writeResults.size()) + 1, offset, data });
    return true;
}

bool StashHandler::acceptWriteStep(PackageBase *package, const QString &tag)
{
    const bool ok = package && package->getTag() == tag && package->isPackageSuccess()
        && tokenKey(package) && !d->transfer->broken;
    writeResults.append(ok);
    if (!ok) {
        d->writeResult = d->transfer->broken ? unsentReason() : StashRequest::failureOf(package);
        finishWrite();
    }
    return ok;
}

void StashHandler::sendSectionWrite(DevKeyInfo &key)
{
    const SectionFormat *record = sections.value(sectionIndex, nullptr);
    const QByteArray *stored
        = record ? mapFileDataCompress.value(record->getFileType(), nullptr) : nullptr;
    if (!stored || stored->isEmpty()) {
        qCWarning(lcStash) << "no compressed data for the section at index" << sectionIndex;
        d->step = StashStep::section(sectionIndex);
        failWriteLater(StashResult::NotBuilt);
        return;
    }
    WriteFileData(key, *stored);
}

void StashHandler::finishWrite()
{
    runningSequence = Sequence::Idle;
    d->step = StashStep::none;
    endTransfer();
    const QList<bool> results = writeResults;
    const bool ok = !results.isEmpty() && !results.contains(false);
    const int failedStep
        = ok ? StashStep::none : qMax(StashStep::header, int(results.indexOf(false)) + 1);
    const bool verified = ok && d->transfer->verified;
    if (ok)
        d->writeResult = StashResult::Success;
    else if (d->writeResult == StashResult::Success)
        d->writeResult = StashResult::DeviceRefused;
    const StashResult result = d->writeResult;
    emit signal_retureWriteResult(results);
    emit signal_writeFinished(ok, failedStep, verified);
    emit signal_writeEnded(result, failedStep, verified);
}

void StashHandler::failWriteLater(StashResult result)
{
    writeResults.append(false);
    d->writeResult = result;
    // The report always comes from the event loop, also when the caller's own call failed.
    QMetaObject::invokeMethod(
        this, [this]() { finishWrite(); }, Qt::QueuedConnection);
}

void StashHandler::failWriteLater()
{
    failWriteLater(StashResult::DeviceRefused);
}

void StashHandler::slot_headerWriteComplete(void *sender, PackageBase *packegeWriteData)
{
    Q_UNUSED(sender)
    if (!transferGoesOn(packegeWriteData) && acceptWriteStep(packegeWriteData, writeHeadTag))
        WriteUncompressData(*tokenKey(packegeWriteData),
                            uncompressImage ? *uncompressImage : QByteArray());
    TGProtocolParser::DeletcPackage(packegeWriteData);
}

void StashHandler::slot_uncompressDataWriteComplete(void *sender, PackageBase *packegeWriteData)
{
    Q_UNUSED(sender)
    if (!transferGoesOn(packegeWriteData)
        && acceptWriteStep(packegeWriteData, writeUncompressedTag))
        WriteFileInfoData(*tokenKey(packegeWriteData),
                          fileInfoImage ? *fileInfoImage : QByteArray());
    TGProtocolParser::DeletcPackage(packegeWriteData);
}

void StashHandler::slot_compressFileInfoDataWriteComplete(void *sender,
                                                          PackageBase *packegeWriteData)
{
    Q_UNUSED(sender)
    if (!transferGoesOn(packegeWriteData) && acceptWriteStep(packegeWriteData, writeFileInfoTag)) {
        sectionIndex = 0;
        sendSectionWrite(*tokenKey(packegeWriteData));
    }
    TGProtocolParser::DeletcPackage(packegeWriteData);
}

void StashHandler::slot_compressFileDataWriteComplete(void *sender, PackageBase *packegeWriteData)
{
    Q_UNUSED(sender)
    if (!transferGoesOn(packegeWriteData) && acceptWriteStep(packegeWriteData, writeFileTag)) {
        ++sectionIndex;
        if (sectionIndex < sections.size()) {
            sendSectionWrite(*tokenKey(packegeWriteData));
        } else if (d->verifyWrites) {
            startVerify();
        } else {
            writeResults.append(true);
            finishWrite();
        }
    }
    TGProtocolParser::DeletcPackage(packegeWriteData);
}
