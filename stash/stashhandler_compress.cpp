// StashHandler: the LZMA library and the compression operations.
#include "stashhandler.h"

#include "stashhandler_p.h"
#include "stashtransfer.h"

#include "compressedstream.h"
#include "lzmalocator.h"
#include "stashlog.h"

#include <QLibrary>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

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

// The seven settings of every LzmaCompress call.
struct CompressSettings {
    int level;
    unsigned dictSize;
    int lc;
    int lp;
    int pb;
    int fb;
    int numThreads;
};

// One LzmaCompress call on `source`: true with the stream and its property bytes in
// `*result`, false with `*result` unchanged. Works on its own buffers only, so several
// threads may run it at once.
bool compressOne(LzmaCompressFunction compress, const CompressSettings &settings,
                 const QByteArray &source, CompressedStream *result)
{
    if (source.isEmpty())
        return false;
    const qint64 capacity = compressBound(source.size());
    if (capacity > std::numeric_limits<int>::max())
        return false;

    QByteArray output(static_cast<int>(capacity), Qt::Uninitialized);
    size_t outputLength = static_cast<size_t>(capacity);
    unsigned char newProps[StashLayout::lzmaPropsSize] = {};
    size_t newPropsSize = sizeof newProps;
    const int code = compress(reinterpret_cast<unsigned char *>(output.data()), &outputLength,
                              reinterpret_cast<const unsigned char *>(source.constData()),
                              static_cast<size_t>(source.size()), newProps, &newPropsSize,
                              settings.level, settings.dictSize, settings.lc, settings.lp,
                              settings.pb, settings.fb, settings.numThreads);
    if (code != lzmaOk || outputLength > static_cast<size_t>(capacity)
        || newPropsSize > sizeof newProps) {
        qCDebug(lcStash) << "LzmaCompress failed with" << code;
        return false;
    }
    output.truncate(static_cast<int>(outputLength));
    output.squeeze(); // the stream is usually far shorter than its room
    result->stream = output;
    result->props = QByteArray(reinterpret_cast<const char *>(newProps), int(newPropsSize));
    return true;
}

// What the encoders of compressions running at once may take in all. An encoder takes
// about twelve times its window (the input's length, up to the dictionary): eight
// sections of 8 MiB compress together, eight of 64 MiB one or two at a time.
constexpr qint64 concurrentEncoderBudget = qint64(1) << 30;
constexpr qint64 encoderBytesPerWindowByte = 12;

// How many of `sources` to compress at once: one per core, no more than there are
// sources, and within the budget of encoder memory (at least one).
int concurrentCompressions(const QList<const QByteArray *> &sources, unsigned dictSize)
{
    qint64 largestWindow = 1;
    for (const QByteArray *source : sources)
        if (source)
            largestWindow = std::max(largestWindow, std::min<qint64>(source->size(), dictSize));
    const qint64 byBudget = concurrentEncoderBudget / (largestWindow * encoderBytesPerWindowByte);
    const qint64 count = std::min<qint64>(
        { qint64(QThread::idealThreadCount()), qint64(sources.size()), byBudget });
    return int(std::max<qint64>(count, 1));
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
    CompressedStream result;
    if (!compressOne(compress, { level, dictSize, lc, lp, pb, fb, numThreads }, source, &result))
        return false;
    // The property buffer is only replaced when the call succeeds.
    std::memcpy(props.get(), result.props.constData(), size_t(result.props.size()));
    propsSize = size_t(result.props.size());
    *target = result.stream;
    return true;
}

bool StashHandler::compressEach(const QList<const QByteArray *> &sources,
                                QList<CompressedStream> &streams)
{
    streams = QList<CompressedStream>();
    if (!isLzmaLoaded())
        return false;
    const auto compress
        = reinterpret_cast<LzmaCompressFunction>(lzmaLibrary->resolve("LzmaCompress"));
    if (!compress)
        return false;
    const CompressSettings settings { level, dictSize, lc, lp, pb, fb, numThreads };
    std::vector<CompressedStream> results(size_t(sources.size()));
    // Each worker takes the next source not yet taken; the streams are independent, so
    // they are the ones a compression one after another gives, in any order of work.
    std::atomic<int> next { 0 };
    const auto work = [&]() {
        for (int i = next++; i < sources.size(); i = next++) {
            if (sources.at(i))
                compressOne(compress, settings, *sources.at(i), &results[size_t(i)]);
        }
    };
    const int workers = concurrentCompressions(sources, dictSize);
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(workers - 1));
    for (int i = 1; i < workers; ++i)
        helpers.emplace_back(work);
    work(); // one share on the calling thread: a single source never leaves it
    for (std::thread &helper : helpers)
        helper.join();
    for (CompressedStream &result : results)
        streams.append(std::move(result));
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
    QList<const QByteArray *> inputs;
    for (QByteArray *source : qAsConst(sources))
        inputs.append(source);
    QList<CompressedStream> streams;
    if (!compressEach(inputs, streams))
        return false;
    // As if one after another: appended in order up to the first failure, the property
    // bytes those of the last that succeeded.
    for (const CompressedStream &stream : qAsConst(streams)) {
        if (stream.stream.isEmpty())
            return false;
        std::memcpy(props.get(), stream.props.constData(), size_t(stream.props.size()));
        propsSize = size_t(stream.props.size());
        results.append(new QByteArray(stream.stream));
    }
    return true;
}
