#pragma once

#include "stashhandle_export.h"

#include <QObject>
#include <QString>

// One record of the section table: a section's type and version, where its
// compressed data lies and how to decompress and check it. The seven values are
// Qt properties, which is how the serializer stores the table. The object name
// is "SectionFormat", by which recreated records are found.
class STASHHANDLE_EXPORT SectionFormat : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileType READ getFileType WRITE setFileType)
    Q_PROPERTY(int Addr READ getAddr WRITE setAddr)
    Q_PROPERTY(int SrcLength READ getSrcLength WRITE setSrcLength)
    Q_PROPERTY(int DestLength READ getDestLength WRITE setDestLength)
    Q_PROPERTY(int CheckSum READ getCheckSum WRITE setCheckSum)
    Q_PROPERTY(QString Version READ getVersion WRITE setVersion)
    Q_PROPERTY(QString DecompressProps READ getDecompressProps WRITE setDecompressProps)

public:
    // A record with the defaults: type "Type", version "1000", properties "00000",
    // checksum 21930 (that of no bytes), address and lengths 0.
    Q_INVOKABLE SectionFormat();
    ~SectionFormat() override;

    // Copies the seven values of `other`.
    void assignValues(const SectionFormat &other);

    QString getFileType() const { return FileType; }
    void setFileType(const QString &value);
    // Absolute address of the compressed data; the offset in the space is Addr - 0x5000000.
    int getAddr() const { return Addr; }
    void setAddr(int value);
    // Length of the section's data before compression.
    int getSrcLength() const { return SrcLength; }
    void setSrcLength(int value);
    // Length of the compressed data.
    int getDestLength() const { return DestLength; }
    void setDestLength(int value);
    // The 16-bit checksum of the compressed data, widened to int; a write keeps the low 16 bits.
    int getCheckSum() const { return CheckSum; }
    void setCheckSum(int value);
    QString getVersion() const { return Version; }
    void setVersion(const QString &value);
    // The 5 LZMA property bytes, one Latin-1 character per byte.
    QString getDecompressProps() const { return DecompressProps; }
    void setDecompressProps(const QString &value);

private:
    QString FileType;
    QString Version;
    QString DecompressProps;
    quint16 CheckSum;
    int Addr = 0;
    int SrcLength = 0;
    int DestLength = 0;
};
