// StashHandler: the LZMA library and the compression operations.
#include "stashhandler.h"

#include "stashhandler_p.h"
#include "stashtransfer.h"

#include "lzmalocator.h"
#include "stashlog.h"

#include <QLibrary>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// The LzmaLib entry points of the LZMA SDK, as exported by LZMA.dll / libLZMA.so.
#if defined(Q_OS_WIN)
#define STASH_LZMA_CALL __stdcall
#else
#define STASH_LZMA_CALL
#endif
using LzmaCompressFunction
    = int(STASH_LZMA_CALL *)(unsigned char *dest, size_t *destLen, const unsigned char *src,
                             size_t srcLen, unsigned char *outProps, size_t *outPropsSize,
                             int level, unsigned dictSize, int lc, int lp, int pb, int fb,
                             int numThreads);
using LzmaUncompressFunction
    = int(STASH_LZMA_CALL *)(unsigned char *dest, size_t *destLen, const unsigned char *src,
                             size_t *srcLen, const unsigned char *props, size_t propsSize);
constexpr int lzmaOk = 0;

// Room for the stream of any non-empty input: LZMA never grows data by more than
// a few bytes per kilobyte plus a small constant.
qint64 compressBound(qint64 length)
{
    return length + length / 3 + 128;
}

} // namespace

void StashHandler::loadLzma(const QString &lzmaLibraryFile)
{
    lzmaLibrary = std::make_unique<QLibrary>();
    const QStringList names
        = lzmaLibraryFile.isEmpty() ? LzmaLocator::candidates() : QStringList { lzmaLibraryFile };
    for (const QString &name : names) {
        lzmaLibrary->setFileName(name);
        if (lzmaLibrary->load()) {
            qCDebug(lcStash) << "LZMA library loaded from" << lzmaLibrary->fileName();
            return;
        }
        qCDebug(lcStash) << "LZMA library not loaded:" << lzmaLibrary->errorString();
    }
}

bool StashHandler::isLzmaLoaded() const
{
    return lzmaLibrary && lzmaLibrary->isLoaded();
}

void StashHandler::SetCompressPara(int level, unsigned int dictSize, int lc, int lp, int pb, int fb,
                                   int numThreads)
{
    this->level = level;
    this->dictSize = dictSize;
    this->lc = lc;
    this->lp = lp;
    this->pb = pb;
    this->fb = fb;
    this->numThreads = numThreads;
}

QByteArray StashHandler::compressProps() const
{
    return QByteArray(reinterpret_cast<const char *>(props.get()), static_cast<int>(propsSize));
}

bool StashHandler::CompressData(QByteArray source, QByteArray *target)
{
    if (!target || source.isEmpty() || !isLzmaLoaded())
        return false;
    const auto compress
        = reinterpret_cast<LzmaCompressFunction>(lzmaLibrary->resolve("LzmaCompress"));
    if (!compress)
        return false;
    const qint64 capacity = compressBound(source.size());
    if (capacity > std::numeric_limits<int>::max())
        return false;

    QByteArray output(static_cast<int>(capacity), Qt::Uninitialized);
    size_t outputLength = static_cast<size_t>(capacity);
    // The property buffer is only replaced when the call succeeds.
    unsigned char newProps[StashLayout::lzmaPropsSize] = {};
    size_t newPropsSize = sizeof newProps;
    const int result = compress(reinterpret_cast<unsigned char *>(output.data()), &outputLength,
                                reinterpret_cast<const unsigned char *>(source.constData()),
                                static_cast<size_t>(source.size()), newProps, &newPropsSize, level,
                                dictSize, lc, lp, pb, fb, numThreads);
    if (result != lzmaOk || outputLength > static_cast<size_t>(capacity)
        || newPropsSize > sizeof newProps) {
        qCDebug(lcStash) << "LzmaCompress failed with" << result;
        return false;
    }
    std::memcpy(props.get(), newProps, newPropsSize);
    propsSize = newPropsSize;
    output.truncate(static_cast<int>(outputLength));
    output.squeeze(); // the stream is usually far shorter than its room
    *target = output;
    return true;
}

bool StashHandler::DecompressData(QByteArray *source, QByteArray *target, unsigned int targetLength,
                                  const unsigned char *properties, unsigned int propertiesSize)
{
    qint64 consumed = 0;
    return decompress(source, target, targetLength, properties, propertiesSize, &consumed);
}

bool StashHandler::DecompressSection(QByteArray *source, QByteArray *target,
                                     unsigned int targetLength, const unsigned char *properties,
                                     unsigned int propertiesSize)
{
    QByteArray output;
    qint64 consumed = 0;
    if (!source || !decompress(source, &output, targetLength, properties, propertiesSize, &consumed)
        || output.size() != qint64(targetLength) || consumed != source->size())
        return false;
    *target = output;
    return true;
}

bool StashHandler::decompress(QByteArray *source, QByteArray *target, unsigned int targetLength,
                              const unsigned char *properties, unsigned int propertiesSize,
                              qint64 *consumed)
{
    if (!source || !target || !properties || !isLzmaLoaded())
        return false;
    // The table's text has its own bound, checked by the callers.
    if (qint64(targetLength)
        > qMax(d->readLimits.sectionLength, qint64(StashLayout::maxTableTextLength))) {
        qCDebug(lcStash) << "refusing to decompress to" << targetLength << "bytes";
        return false;
    }
    const auto uncompress
        = reinterpret_cast<LzmaUncompressFunction>(lzmaLibrary->resolve("LzmaUncompress"));
    if (!uncompress)
        return false;

    QByteArray output(static_cast<int>(targetLength), Qt::Uninitialized);
    size_t outputLength = targetLength;
    size_t inputLength = static_cast<size_t>(source->size());
    const int result = uncompress(reinterpret_cast<unsigned char *>(output.data()), &outputLength,
                                  reinterpret_cast<const unsigned char *>(source->constData()),
                                  &inputLength, properties, propertiesSize);
    if (result != lzmaOk || outputLength > targetLength
        || inputLength > static_cast<size_t>(source->size())) {
        qCDebug(lcStash) << "LzmaUncompress failed with" << result;
        return false;
    }
    output.truncate(static_cast<int>(outputLength));
    *target = output;
    *consumed = static_cast<qint64>(inputLength);
    return true;
}

bool StashHandler::CompressDataInList(QList<QByteArray *> sources, QList<QByteArray *> &results)
{
    if (sources.isEmpty())
        return false;
    for (QByteArray *source : qAsConst(sources)) {
        auto compressed = std::make_unique<QByteArray>();
        if (!source || !CompressData(*source, compressed.get()))
            return false;
        results.append(compressed.release());
    }
    return true;
}
