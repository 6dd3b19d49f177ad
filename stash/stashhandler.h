#pragma once

#include "devkeyinfo.h"
#include "sectionformat.h"
#include "stashhandle_export.h"
#include "stashlayout.h"

#include <QByteArray>
#include <QList>
#include <QMap>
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

private:
    void loadLzma(const QString &lzmaLibraryFile);
    SectionFormat *findRecord(const QString &type, const QString &version) const;
    void assignAddresses();

    DevKeyInfo deviceRecord;
    LVNServerMessageProxy *messageProxy = nullptr;
    QByteArray *serializeData = nullptr;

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
};
