// StashHandler: lifetime, integer packing, checksums, the header and the
// uncompressed section. Compression and the section table have their own files.
#include "stashhandler.h"

#include "stashhandler_p.h"

#include <QFile>
#include <QLibrary>
#include <QMetaType>

#include <algorithm>

namespace {

QByteArray packLittleEndian(quint32 value, int count)
{
    // Clamping also keeps the shift below 32 bits, beyond which shifting a 32-bit value is
    // undefined. 0x1234 with a count of 2 gives the bytes 34 12; a count of 6 gives four bytes.
    const int width = std::clamp(count, 0, 4);
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A field of exactly `width` bytes: a field that was never set reads as zeros.
QByteArray fitted(const QByteArray &field, int width)
{
    // A longer field is cut and a shorter one filled up, so the fields behind it in the header
    // keep their offsets.
    QByteArray bytes = field.left(width);
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

} // namespace

StashHandler::StashHandler()
    : StashHandler(QString(), nullptr)
{
}

StashHandler::StashHandler(LVNServerMessageProxy *proxy)
    : StashHandler(QString(), proxy)
{
}

StashHandler::StashHandler(const QString &lzmaLibraryFile, LVNServerMessageProxy *proxy)
    : QObject(nullptr)
    , messageProxy(proxy)
    , magic(QByteArrayLiteral("NSSD"))
    , spaceVersion(StashLayout::spaceVersionWidth, '\0')
    , props(new unsigned char[StashLayout::lzmaPropsSize]())
{
    d = std::make_unique<StashHandlerPrivate>();
    // Known by name, so that hosts can queue the result signals and inspect them.
    qRegisterMetaType<QList<bool>>("QList<bool>");
    qRegisterMetaType<QList<QByteArray *>>("QList<QByteArray*>");
    qRegisterMetaType<StashResult>("StashResult");
    loadLzma(lzmaLibraryFile);
}

StashHandler::~StashHandler()
{
    headerImage.reset();
    uncompressImage.reset();
    fileInfoImage.reset();
    // Deleting a QLibrary leaves the library loaded, so other handlers keep using it.
    lzmaLibrary.reset();
    DeleteSectionFormatList(sections);
    // The list was passed by value, so this one still holds the deleted pointers until it is
    // cleared.
    sections.clear();
    DeleteDataInMapFileData();
    DeleteDataInMapFileDataCompress();
}

void StashHandler::setVerifyAfterWrite(bool verify)
{
    d->verifyWrites = verify;
}

bool StashHandler::verifyAfterWrite() const
{
    return d->verifyWrites;
}

void StashHandler::setRequestRetries(int retries)
{
    d->requestRetryCount = qMax(0, retries);
}

int StashHandler::requestRetries() const
{
    return d->requestRetryCount;
}

void StashHandler::setRequestSizeLimit(int bytes)
{
    // Zero or less means no limit, while a small positive one is raised: 100 becomes 256.
    d->requestLimit = bytes > 0 ? qMax(256, bytes) : 0;
}

int StashHandler::requestSizeLimit() const
{
    return d->requestLimit;
}

void StashHandler::setDevbaseInfo(const DevKeyInfo &info)
{
    deviceRecord = info;
}

void StashHandler::setSerializeData(QByteArray *data)
{
    serializeData = data;
}

QByteArray *StashHandler::getserializeData() const
{
    return serializeData;
}

QByteArray StashHandler::UInt16ToByteArray(unsigned short value, int count)
{
    return packLittleEndian(value, count);
}

QByteArray StashHandler::UInt32ToByteArray(unsigned int value, int count)
{
    return packLittleEndian(value, count);
}

unsigned int StashHandler::CalculateCheck(QByteArray data)
{
    // The sum is returned in full and the callers cut it to 16 bits. The bytes 01 02 give 21930 +
    // 3 = 21933.
    unsigned int sum = StashLayout::checksumSeed;
    for (const char byte : qAsConst(data))
        sum += static_cast<unsigned char>(byte);
    return sum;
}

unsigned int StashHandler::CalculateCheck(QFile *file)
{
    unsigned int sum = StashLayout::checksumSeed;
    if (!file || !file->isReadable())
        return sum;
    // In blocks, so that a large file is never held in memory at once.
    constexpr qint64 blockLength = 64 * 1024;
    QByteArray block(blockLength, '\0');
    qint64 length = 0;
    // read returns 0 at the end and -1 on an error; both end the loop, so a failed read leaves the
    // sum of the bytes before it.
    while ((length = file->read(block.data(), blockLength)) > 0) {
        for (qint64 i = 0; i < length; ++i)
            sum += static_cast<unsigned char>(block.at(i));
    }
    return sum;
}

// Has to run before ConstructHeader, which copies the length and checksum fields set here into the
// header.
void StashHandler::ConstructUncompressData()
{
    // An existing array is emptied, not replaced, so a pointer from builtUncompressSection() stays
    // valid across this call.
    if (!uncompressImage)
        uncompressImage = std::make_unique<QByteArray>();
    else
        uncompressImage->clear();
    uncompressImage->append(propsSizeBytes);
    uncompressImage->append(propsBytes);
    // Length and checksum describe the finished section, so they are taken only after both parts
    // are appended.
    uncompressLength = UInt16ToByteArray(static_cast<unsigned short>(uncompressImage->size()),
                                         StashLayout::uncompressLengthWidth);
    uncompressCheck
        = UInt16ToByteArray(static_cast<unsigned short>(CalculateCheck(*uncompressImage)),
                            StashLayout::uncompressCheckWidth);
}

void StashHandler::ConstructHeader()
{
    using namespace StashLayout;
    // GetHeadInfo may have stored other bytes here, so the magic is set anew. spaceVersion is not
    // reset: a version read from a header goes into the next one built.
    magic = QByteArrayLiteral("NSSD");
    reserved = QByteArray(reservedLength, '\0');

    // Bytes 6 to 21; the checksum covers them and the zero bytes after them.
    const QByteArray checked = fitted(spaceVersion, spaceVersionWidth)
        + fitted(uncompressLength, uncompressLengthWidth)
        + fitted(uncompressCheck, uncompressCheckWidth)
        + fitted(fileInfoLength, fileInfoLengthWidth)
        + fitted(fileInfoTextLength, fileInfoTextLengthWidth)
        + fitted(fileInfoCheck, fileInfoCheckWidth);
    // The reserved bytes are zeros and add nothing, so summing the fields alone gives the checksum
    // of the whole range.
    headCheck
        = UInt16ToByteArray(static_cast<unsigned short>(CalculateCheck(checked)), headCheckWidth);

    if (!headerImage)
        headerImage = std::make_unique<QByteArray>();
    else
        headerImage->clear();
    headerImage->reserve(headLength);
    headerImage->append(fitted(magic, magicWidth));
    // The checksum stands ahead of the bytes it covers, which is why those were assembled first.
    headerImage->append(headCheck);
    headerImage->append(checked);
    headerImage->append(reserved);
}

bool StashHandler::GetHeadInfo(QByteArray data)
{
    using namespace StashLayout;
    // The size is tested before the first assignment, so a short header cannot leave a mix of old
    // and new fields.
    if (data.size() < headFieldLength)
        return false;
    magic = data.mid(magicOffset, magicWidth);
    headCheck = data.mid(headCheckOffset, headCheckWidth);
    spaceVersion = data.mid(spaceVersionOffset, spaceVersionWidth);
    uncompressLength = data.mid(uncompressLengthOffset, uncompressLengthWidth);
    uncompressCheck = data.mid(uncompressCheckOffset, uncompressCheckWidth);
    fileInfoLength = data.mid(fileInfoLengthOffset, fileInfoLengthWidth);
    fileInfoTextLength = data.mid(fileInfoTextLengthOffset, fileInfoTextLengthWidth);
    fileInfoCheck = data.mid(fileInfoCheckOffset, fileInfoCheckWidth);
    return true;
}
