#pragma once

#include "devkeyinfo.h"
#include "packagebase.h"
#include "sectionformat.h"
#include "softspacesection.h"
#include "softspacetypever.h"
#include "stashhandle_export.h"
#include "stashlayout.h"
#include "stashreadlimits.h"
#include "stashresult.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>

class QFile;
class QLibrary;
class LVNServerMessageProxy;
class StashHandlerPrivate;
struct CompressedStream;

// Keeps an in-memory image of a device's software space: the 512-byte header, the
// uncompressed section with the LZMA properties, the compressed section table and
// the compressed data of every section (layout in stashlayout.h). Compression goes
// through the LZMA library ("LZMA": LZMA.dll, libLZMA.so), loaded at run time; when
// it cannot be loaded every compression and decompression returns false.
// The handler owns every record and array it creates; pointers it hands out stay its own.
//
// Device traffic goes through the LVNServerMessageProxy given to the constructor, one
// request at a time; completions reach the handler on its own thread through queued
// connections, so that thread needs a running event loop. One sequence (a write started
// by WriteHeader or a read started by readsoftspace) runs at a time.
//
// Writing: writesoftspace() once per section to store (or writesoftspaceList() once),
// getListofResuit() for the built header, then WriteHeader(key, header).
// signal_retureWriteResult arrives once per sequence with one entry per step (StashStep:
// 1 header, 2 uncompressed section, 3 table, 4 + i section i): all true plus one more true on
// success, or ending with the false of the failed step; signal_writeFinished follows it, then
// signal_writeEnded with the reason (StashResult).
// `key` must stay valid until that signal has arrived.
//
// Additions, off by default: verification after a write, retries of failed requests,
// long parts in several requests; signal_sequenceProgress reports the bytes moved.
//
// Reading: setDevbaseInfo(key), then readsoftspace(). signal_retureReadResult arrives
// with an empty list after each of the header, the uncompressed section and the table,
// and with the decompressed sections at full success. signal_readFinished arrives once
// per read sequence, on every path, followed by signal_readEnded with the reason, the last
// signal of the sequence.
//
// Every report arrives through the event loop, never from inside the call that starts a
// sequence. Do not delete the handler from a slot directly connected to its signals; use
// deleteLater().
class STASHHANDLE_EXPORT StashHandler : public QObject {
    Q_OBJECT

public:
    // Builds and parses images; without a proxy it cannot reach a device.
    StashHandler();
    // The same, keeping `proxy` (not owned; it must outlive the handler) for device requests.
    explicit StashHandler(LVNServerMessageProxy *proxy);
    // Loads the LZMA library from `lzmaLibraryFile` only, a path with or without the
    // platform's prefix and suffix (".../LZMA" finds .../libLZMA.so and ...\LZMA.dll).
    // The other constructors look beside this library, beside the application, then
    // in the system's library paths.
    StashHandler(const QString &lzmaLibraryFile, LVNServerMessageProxy *proxy);
    ~StashHandler() override;

    void setDevbaseInfo(const DevKeyInfo &info);
    // A pointer kept for the caller and never read by the handler; not owned.
    void setSerializeData(QByteArray *data);
    QByteArray *getserializeData() const;

    // --- Integers, checksums, header -------------------------------------------------

    // The low `count` bytes of `value`, little-endian; `count` is clamped to 0..4.
    static QByteArray UInt16ToByteArray(unsigned short value, int count);
    static QByteArray UInt32ToByteArray(unsigned int value, int count);
    // 21930 plus the sum of the bytes; its low 16 bits are the stored checksum (sum16).
    static unsigned int CalculateCheck(QByteArray data);
    // The same over what remains of `file` from its current position; a null file or
    // one not open for reading gives 21930. The file is not opened, rewound or closed.
    static unsigned int CalculateCheck(QFile *file);

    // Builds the uncompressed section from the property bytes and the header fields
    // describing it.
    void ConstructUncompressData();
    // Builds the 512-byte header from the header fields.
    void ConstructHeader();
    // Copies the 22 field bytes of a header into the header fields. Compares nothing.
    // Fewer than 22 bytes: false, and the fields are unchanged.
    bool GetHeadInfo(QByteArray data);

    // --- Compression -----------------------------------------------------------------

    // The settings handed to every LzmaCompress call; not validated here.
    void SetCompressPara(int level, unsigned int dictSize, int lc, int lp, int pb, int fb,
                         int numThreads);
    // Compresses `source` into `*target` as a raw LZMA stream; its property bytes go
    // to compressProps(). False, with `*target` unchanged, for empty input, a missing
    // library or a failed call.
    bool CompressData(QByteArray source, QByteArray *target);
    // Decompresses `*source`, expecting `targetLength` bytes, with the given property
    // bytes. False, with `*target` unchanged, for a missing library, a failed call, or
    // a `targetLength` above the section bound of readLimits().
    bool DecompressData(QByteArray *source, QByteArray *target, unsigned int targetLength,
                        const unsigned char *properties, unsigned int propertiesSize);
    // The same for a section's stream: true only when all of `*source` is one stream that
    // ends at its last byte and decompresses to exactly `targetLength` bytes.
    bool DecompressSection(QByteArray *source, QByteArray *target, unsigned int targetLength,
                           const unsigned char *properties, unsigned int propertiesSize);
    // Appends one new compressed array per source, in order; the caller owns them.
    // False for an empty list or at the first failure (the arrays so far stay appended).
    bool CompressDataInList(QList<QByteArray *> sources, QList<QByteArray *> &results);
    bool isLzmaLoaded() const;
    // The property bytes written by the most recent compression (zero bytes before any).
    QByteArray compressProps() const;

    // --- Section table ---------------------------------------------------------------

    // Writes the table JSON of `records` into `*text`.
    static void SerializeFileInfoData(QList<SectionFormat *> records, QByteArray *text);
    // Deletes the records of `records` and fills it with those read from `*text`.
    static void DeserializeFileInfoData(QByteArray *text, QList<SectionFormat *> &records);
    // Builds the compressed section table from the records, with the header and
    // uncompressed-section fields describing it. False when the compression fails.
    bool ConstructFileInfoData();
    // Stores one section's compressed data and record, then assigns the addresses.
    // Every record of the type then describes the stored data. False, with nothing
    // changed, for null, empty or oversized data, a failed compression, or an update
    // of a type and version that no record has.
    bool ConstructFileData(QString type, QString version, QByteArray *data, bool update);
    // ConstructFileData, then the table, the uncompressed section and the header.
    // False, with the image as it was, when ConstructFileData refuses or the table
    // cannot be compressed or cannot fit its room, even without the data checks
    // (lastError() says which).
    bool ConstractData(QString type, QString version, QByteArray *data, bool update);
    // Adds a section, or replaces an existing one's data, and rebuilds the image.
    // False, with nothing changed, when ConstractData refuses.
    bool AddNewFileInfo(QString type, QString version, QByteArray data);
    bool UpdateFileInfo(QString type, QString version, QByteArray data);
    // True when a record of that type and version exists; `out` is then the section's
    // decompressed data, or the packed record when none was read. False: `out` unchanged.
    bool GetSpecFileInfo(QString type, QString version, QByteArray &out);
    // FileType (UTF-8), Addr, SrcLength, DestLength (4 bytes each), Version (UTF-8),
    // CheckSum (2 bytes), one byte per DecompressProps character (0 above U+00FF).
    static QByteArray GetByteArrayFromSectionFormat(SectionFormat *record);

    void DeleteDataInMapFileData();
    void DeleteDataInMapFileDataCompress();
    // Deletes the records; the caller then clears its own list.
    static void DeleteSectionFormatList(QList<SectionFormat *> records);

    // --- The built image, read only ----------------------------------------------------

    // Null until first built.
    const QByteArray *builtHeader() const { return headerImage.get(); }
    const QByteArray *builtUncompressSection() const { return uncompressImage.get(); }
    const QByteArray *builtFileInfo() const { return fileInfoImage.get(); }
    // The records in table order, owned by the handler.
    const QList<SectionFormat *> &sectionList() const { return sections; }
    // The compressed data stored for a type, or null.
    const QByteArray *compressedSection(const QString &type) const;

    // --- Writing the software space ------------------------------------------------------

    // Stores `data` as the section named by `typeVer`, added or with its data replaced,
    // rebuilds the whole image and empties the write results. No device traffic.
    // False, with the image unchanged, for empty or oversized data, a failed compression,
    // a section table that cannot fit its room, or while a sequence runs.
    // The table carries a data check (DataCrc32) in every record while it has room; where
    // the checks would not fit but the table without them does, the last records go without
    // theirs (their getDataCrc32() is then empty), so every image that fits without checks
    // can still be built.
    bool writesoftspace(const QByteArray &data, const SoftSpaceTypeVer &typeVer);
    // Stores several sections, in list order, each as the one-section call would, with one
    // rebuild of the table, the uncompressed section and the header at the end: the image
    // equals that of the calls one by one. False, with the image as it was, for an empty
    // list, or when any section or the table cannot be stored, or while a sequence runs.
    // (A name of its own, so that &StashHandler::writesoftspace names one function.)
    bool writesoftspaceList(const QList<SoftSpaceSection> &list);
    // Why the last build of the image (writesoftspace, writesoftspaceList, AddNewFileInfo,
    // UpdateFileInfo, ConstractData) was refused, in a sentence (for a table that cannot
    // fit: "the section table needs N bytes, room for 7168"); empty after one that succeeded.
    QString lastError() const;
    // The same as a value: Success after a build that succeeded; otherwise Busy, SectionRefused,
    // TooLarge, LzmaMissing, LzmaFailed or TableDoesNotFit.
    StashResult lastBuildResult() const;
    // Appends the header, the uncompressed section, the compressed table and a null
    // (section data are not kept as one array); an array never built is null. The
    // handler keeps ownership; the arrays change with the next build.
    void getListofResuit(QList<QByteArray *> &list);
    // Starts the write sequence: `header` (the built one, see getListofResuit) at offset 0,
    // then the uncompressed section, the table and every section in table order. Refused
    // before anything is sent, with false appended and reported, when there is no proxy,
    // the image was never built, `header` is empty or longer than 512 bytes, the
    // uncompressed section is longer than its 512 bytes of room or the table longer than
    // its 7168. While another sequence runs: refused with a report of one false, the
    // running sequence untouched. `key` is each request's user token: keep it alive
    // until signal_retureWriteResult has arrived.
    void WriteHeader(DevKeyInfo &key, QByteArray header);
    // The later steps of the write sequence; the completion slots call them. A step that
    // cannot be sent (no proxy, data empty or beyond its room, no record at the section
    // index or one addressed before the section area) ends the sequence with its false.
    void WriteUncompressData(DevKeyInfo &key, QByteArray data);
    void WriteFileInfoData(DevKeyInfo &key, QByteArray data);
    // Writes `data` at the address of the record at the current section index.
    void WriteFileData(DevKeyInfo &key, QByteArray data);

    // --- Reading the software space ------------------------------------------------------

    // Starts the read sequence for the device set by setDevbaseInfo. Without a proxy, or
    // while another sequence runs, it ends with one empty signal_retureReadResult and
    // signal_readFinished(false, 1), then signal_readEnded(NoDevice or Busy, 1).
    void readsoftspace();
    // The steps of the read sequence; readsoftspace and the completion slots call them.
    // `key` is each request's user token and must stay valid until signal_readFinished.
    void ReadHeadData(DevKeyInfo &key);
    void ReadUncompressData(DevKeyInfo &key);
    void ReadCompressedFileInfoData(DevKeyInfo &key);
    void ReadCompressedFileData(DevKeyInfo &key);
    // Decodes the first section of an image from its raw header, uncompressed section,
    // compressed table and first section's compressed data, without device traffic; no
    // checksum or length is compared. The header fields, the table and the compressed
    // store are replaced on the way. `out` is set to the decompressed section, or emptied
    // when it does not decompress; true when it decompressed. Nothing is decoded and `out`
    // stays unchanged unless `parts` holds exactly four arrays, the header its 22 field
    // bytes, the uncompressed section its count (at most 5) and 5 property bytes, and the
    // table yields a record; nor while a sequence runs.
    bool getSourceDataUNserialize(const QList<QByteArray> &parts, QByteArray &out);

    // True from the start of a write or read sequence until its last report.
    bool isSequenceRunning() const { return runningSequence != Sequence::Idle; }
    // The step (StashStep) of the running sequence whose request is in flight, or whose
    // data are being read back to verify them; StashStep::none while no sequence runs.
    int currentStep() const;
    // How the last read and the last write sequence ended (Success before any).
    StashResult lastReadResult() const;
    StashResult lastWriteResult() const;

    // --- Settings of the sequences; at their defaults the sequences run as described above ---

    // After the last step of a write, read back every range written and compare it byte for
    // byte; a difference (or a failed read-back) fails the sequence at the step that wrote
    // the range, as a failed write would. Off by default.
    void setVerifyAfterWrite(bool verify);
    bool verifyAfterWrite() const;
    // After a write that failed its verification: true when a read-back request failed (the
    // image could not be read back), false when the bytes read back differ.
    bool lastReadBackFailed() const;
    // How many times a request that fails or times out is sent again, with its own
    // allowance, before its step fails; 0 (the default) retries nothing. Applies to every
    // request of both sequences.
    void setRequestRetries(int retries);
    int requestRetries() const;
    // The longest write (and read-back) request: a longer part is sent as consecutive
    // requests of at most this many bytes (at least 256), its step done when all are.
    // 0 (the default) sends each part in one request.
    void setRequestSizeLimit(int bytes);
    int requestSizeLimit() const;
    // What a read accepts, checked against the section table before any section is read,
    // and what a build stores (so that it can be read back with the same limits). A table
    // beyond them fails the read at step 3, as a table that cannot be read does; the table
    // read stays in sectionList(), so SectionTableCheck::beyondLimits(sectionList(),
    // readLimits()) tells the two apart. Defaults: 256 MiB a section, 1 GiB in all
    // (StashReadLimits). Bounds below 1 count as 1.
    void setReadLimits(const StashReadLimits &limits);
    StashReadLimits readLimits() const;
    // Whether a read keeps every section's decompressed data for the result list (the
    // default). Off, each type's data go out through signal_sectionRead only and are not
    // kept, so that a read holds about one section at a time beside the compressed ones; the
    // result list at full success is then empty (signal_readFinished tells the success).
    void setKeepReadSections(bool keep);
    bool keepReadSections() const;

signals:
    // The step results of one write sequence, emitted once per sequence.
    void signal_retureWriteResult(QList<bool> results);
    // Progress of a read sequence (empty lists) and, at full success, one decompressed
    // array per section type in ascending order of type. The arrays are the handler's:
    // do not delete them. They stay valid until the next read sequence replaces the
    // table, DeleteDataInMapFileData() runs, or the handler is destroyed.
    void signal_retureReadResult(QList<QByteArray *> sections);
    // How a read sequence ended, emitted once per sequence after its other signals (only
    // signal_readEnded follows it):
    // `ok` with `failedStep` 0, or the step that failed (StashStep: 1 header, 2 uncompressed
    // section, 3 table, 4 + i section i). Also reports the failures that emit no empty list.
    void signal_readFinished(bool ok, int failedStep);
    // How a write sequence ended, emitted once per sequence after signal_retureWriteResult,
    // on every path: `ok` with `failedStep` 0, or the failed step by the numbers above.
    // `verified` when the whole image was read back and found equal.
    void signal_writeFinished(bool ok, int failedStep, bool verified);
    // Why a read sequence ended: emitted right after signal_readFinished, with its step, as the
    // sequence's last signal. Success with step 0; otherwise the reason at `failedStep`.
    void signal_readEnded(StashResult result, int failedStep);
    // Why a write sequence ended: emitted right after signal_writeFinished, with its step and
    // `verified`, as the sequence's last signal.
    void signal_writeEnded(StashResult result, int failedStep, bool verified);
    // After every request of the running sequence that succeeded: the bytes moved so far
    // and the total the sequence is known to need (a write knows it from the start, its
    // read-back included; a read learns it from the header and the table).
    void signal_sequenceProgress(qint64 done, qint64 total);
    // Once per type during a read, as soon as the type's first record has checked out, in
    // table order: its decompressed data, valid during the call. A read that fails later has
    // still reported the types before; only signal_readFinished(true, 0) vouches for all.
    void signal_sectionRead(const QString &type, const QByteArray &data);

private slots:
    void slot_headerWriteComplete(void *sender, PackageBase *packegeWriteData);
    void slot_uncompressDataWriteComplete(void *sender, PackageBase *packegeWriteData);
    void slot_compressFileInfoDataWriteComplete(void *sender, PackageBase *packegeWriteData);
    void slot_compressFileDataWriteComplete(void *sender, PackageBase *packegeWriteData);

    void slot_headerReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_uncompressDataReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_compressFileInfoDataReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_compressFileDataReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_verifyReadComplete(void *sender, PackageBase *package);

private:
    friend class StashHandlerPrivate;
    enum class Sequence { Idle, Writing, Reading };
    using CompletionSlot = void (StashHandler::*)(void *, PackageBase *);
    struct Transfer;
    struct ImageState;

    void loadLzma(const QString &lzmaLibraryFile);
    // The image before a build, to return to when the build fails half way.
    std::unique_ptr<ImageState> saveImageState() const;
    void restoreImageState(const ImageState &state);
    // The table, the uncompressed section and the header after the sections were stored;
    // false (and the image as in `before`) when the table cannot be compressed.
    bool finishBuild(const ImageState &before);
    // After the table was built: when it is beyond its room, leaves out the data checks
    // (DataCrc32) of the last records, as few as it can, until it fits (trying longer
    // matches of the encoder too). False when even the table without any check does not
    // fit; `*shortest` is then the least it took.
    bool fitTableInRoom(int *shortest);

    // Requests in flight (stashhandler_transfer.cpp): sends the next part of the current
    // request; at a completion, retries a failed request or sends the next part of a long
    // one, and reports progress. True when the completion slot has nothing more to do.
    bool startTransfer(DevKeyInfo *key, Sequence sequence, bool write, const QString &tag,
                       qint64 offset, qint64 length, const QByteArray &data, CompletionSlot slot);
    bool sendTransferPart();
    bool transferGoesOn(PackageBase *package);
    void addToTotal(qint64 bytes);
    // At the end of a sequence: forgets the request in flight and the bytes kept for it.
    void endTransfer();
    void startVerify();
    void sendVerifyRead();
    // DecompressData, also giving the number of source bytes the stream took.
    bool decompress(QByteArray *source, QByteArray *target, unsigned int targetLength,
                    const unsigned char *properties, unsigned int propertiesSize, qint64 *consumed);
    // Compresses every source as CompressData does, several at once on the machine's cores,
    // into `streams` (one per source, in order; an empty stream where a compression
    // failed). compressProps() is left alone. False without the LZMA library.
    bool compressEach(const QList<const QByteArray *> &sources, QList<CompressedStream> &streams);
    // ConstructFileData with the data compressed already (null: compressed here); the
    // stream's property bytes become compressProps().
    bool storeFileData(const QString &type, const QString &version, QByteArray *data, bool update,
                       const CompressedStream *compressed);
    SectionFormat *findRecord(const QString &type, const QString &version) const;
    void assignAddresses();

    // Requests: made, tokened with `key`, connected to `slot` and handed to the proxy.
    // False, with nothing sent, without a proxy or for a range the space cannot hold.
    bool sendWriteRequest(DevKeyInfo &key, const QString &tag, qint64 offset,
                          const QByteArray &data, CompletionSlot slot);
    bool sendReadRequest(DevKeyInfo &key, const QString &tag, qint64 offset, qint64 length,
                         CompletionSlot slot);
    // Writing: why the image cannot be written (empty when it can).
    QString unwritableReason(const QByteArray &header) const;
    // Appends the step's result; on false, or at a package that failed, ends the sequence.
    bool acceptWriteStep(PackageBase *package, const QString &tag);
    // The reason for unwritableReason's sentence.
    StashResult unwritableResult(const QByteArray &header) const;
    void sendSectionWrite(DevKeyInfo &key);
    void finishWrite();
    void failWriteLater(StashResult result);
    // Reading: ends the sequence with or without an empty list, now or from the event loop.
    void failRead(int step, StashResult result, bool emptySignal);
    void failReadLater(int step, StashResult result);
    // Why a request could not be sent: no proxy, or a range the space cannot hold.
    StashResult unsentReason() const;
    // The forms of the first release, kept for its binary interface: they end the sequence
    // as the forms above do, a read with PartDamaged, a write with DeviceRefused.
    void failRead(int step, bool emptySignal);
    void failReadLater(int step);
    void failWriteLater();
    void finishReadSuccess();
    // Drops what a read that keeps no sections remembers of them.
    void forgetReadSections();
    int readPropsCount() const;
    QByteArray sectionProps(const SectionFormat *record) const;
    // The first record before `index` at the same address with the same length, or null.
    const SectionFormat *earlierAtPlace(int index) const;

    DevKeyInfo deviceRecord;
    LVNServerMessageProxy *messageProxy = nullptr;
    QByteArray *serializeData = nullptr;

    // Request tags, compared exactly when a package completes.
    const QString writeHeadTag = QStringLiteral("writeSpaceHeadtag");
    const QString writeUncompressedTag = QStringLiteral("writeSpaceUncompressed");
    const QString writeFileInfoTag = QStringLiteral("writespacecompressedFileinfo");
    const QString writeFileTag = QStringLiteral("writespacecompressedFile");
    const QString readHeadTag = QStringLiteral("SpaceHeadtag");
    const QString readUncompressedTag = QStringLiteral("SpaceUncompressed");
    const QString readFileInfoTag = QStringLiteral("spacecompressedFileinfo");
    const QString readFileTag = QStringLiteral("spacecompressedFile");

    Sequence runningSequence = Sequence::Idle;
    int sectionIndex = 0;
    QList<bool> writeResults;

    // Header fields, little-endian, as built or as read by GetHeadInfo.
    QByteArray magic;
    QByteArray headCheck;
    QByteArray spaceVersion;
    QByteArray uncompressLength;
    QByteArray uncompressCheck;
    QByteArray fileInfoLength;
    QByteArray fileInfoTextLength;
    QByteArray fileInfoCheck;
    QByteArray reserved;
    // Uncompressed section fields.
    QByteArray propsSizeBytes;
    QByteArray propsBytes;

    SectionFormat currentRecord;

    // Compression settings.
    int level = 5;
    unsigned int dictSize = 0x1000000;
    int lc = 3;
    int lp = 0;
    int pb = 2;
    int fb = 32;
    int numThreads = 2;
    std::unique_ptr<unsigned char[]> props;
    std::size_t propsSize = StashLayout::lzmaPropsSize;

    std::unique_ptr<QLibrary> lzmaLibrary;

    QList<SectionFormat *> sections;
    QMap<QString, QByteArray *> mapFileData;
    QMap<QString, QByteArray *> mapFileDataCompress;

    std::unique_ptr<QByteArray> headerImage;
    std::unique_ptr<QByteArray> uncompressImage;
    std::unique_ptr<QByteArray> fileInfoImage;
    // The state added since the first release (stashhandler_p.h). It sits where that
    // release kept a pointer it never set, so the handler keeps its size and every member
    // the inline functions above read keeps its place.
    std::unique_ptr<StashHandlerPrivate> d;
};

Q_DECLARE_METATYPE(QList<QByteArray *>)
