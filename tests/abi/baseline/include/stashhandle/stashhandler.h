#pragma once

#include "devkeyinfo.h"
#include "packagebase.h"
#include "sectionformat.h"
#include "softspacetypever.h"
#include "stashhandle_export.h"
#include "stashlayout.h"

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
// Writing: writesoftspace() once per section to store, getListofResuit() for the built
// header, then WriteHeader(key, header). signal_retureWriteResult arrives once per
// sequence with one entry per step (1 header, 2 uncompressed section, 3 table, 4 + i
// section i): all true plus one more true on success, or ending with the false of the
// failed step. `key` must stay valid until that signal has arrived.
//
// Reading: setDevbaseInfo(key), then readsoftspace(). signal_retureReadResult arrives
// with an empty list after each of the header, the uncompressed section and the table,
// and with the decompressed sections at full success. signal_readFinished arrives once
// per read sequence, on every path, as its last signal.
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
    // a `targetLength` above StashLayout::maxDataLength.
    bool DecompressData(QByteArray *source, QByteArray *target, unsigned int targetLength,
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
    // False when ConstructFileData refuses (nothing changed) or the table cannot be
    // compressed (the image is then incomplete).
    bool ConstractData(QString type, QString version, QByteArray *data, bool update);
    // Adds a section, or replaces an existing one's data, and rebuilds the image.
    // False, with nothing changed, when ConstructFileData refuses.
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
    // or while a sequence runs.
    bool writesoftspace(const QByteArray &data, const SoftSpaceTypeVer &typeVer);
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
    // signal_readFinished(false, 1).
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

signals:
    // The step results of one write sequence, emitted once per sequence.
    void signal_retureWriteResult(QList<bool> results);
    // Progress of a read sequence (empty lists) and, at full success, one decompressed
    // array per section type in ascending order of type. The arrays are the handler's:
    // do not delete them. They stay valid until the next read sequence replaces the
    // table, DeleteDataInMapFileData() runs, or the handler is destroyed.
    void signal_retureReadResult(QList<QByteArray *> sections);
    // How a read sequence ended, emitted once per sequence after its other signals:
    // `ok` with `failedStep` 0, or the step that failed (1 header, 2 uncompressed section,
    // 3 table, 4 + i section i). Also reports the failures that emit no empty list.
    void signal_readFinished(bool ok, int failedStep);

private slots:
    void slot_headerWriteComplete(void *sender, PackageBase *packegeWriteData);
    void slot_uncompressDataWriteComplete(void *sender, PackageBase *packegeWriteData);
    void slot_compressFileInfoDataWriteComplete(void *sender, PackageBase *packegeWriteData);
    void slot_compressFileDataWriteComplete(void *sender, PackageBase *packegeWriteData);

    void slot_headerReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_uncompressDataReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_compressFileInfoDataReadComplete(void *sender, PackageBase *packegeReadData);
    void slot_compressFileDataReadComplete(void *sender, PackageBase *packegeReadData);

private:
    enum class Sequence { Idle, Writing, Reading };
    using CompletionSlot = void (StashHandler::*)(void *, PackageBase *);

    void loadLzma(const QString &lzmaLibraryFile);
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
    void sendSectionWrite(DevKeyInfo &key);
    void finishWrite();
    void failWriteLater();
    // Reading: ends the sequence with or without an empty list, now or from the event loop.
    void failRead(int step, bool emptySignal);
    void failReadLater(int step);
    void finishReadSuccess();
    int readPropsCount() const;
    QByteArray sectionProps(const SectionFormat *record) const;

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
    QByteArray *fileDataImage = nullptr; // never set: section data are kept per type
};

Q_DECLARE_METATYPE(QList<QByteArray *>)
