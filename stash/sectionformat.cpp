#include "sectionformat.h"

#include "stashlayout.h"

SectionFormat::SectionFormat()
    : QObject(nullptr)
    , FileType(QStringLiteral("Type"))
    , Version(QStringLiteral("1000"))
    , DecompressProps(QStringLiteral("00000"))
    , CheckSum(StashLayout::checksumSeed)
{
    setObjectName(QStringLiteral("SectionFormat"));
}

SectionFormat::~SectionFormat() = default;

void SectionFormat::assignValues(const SectionFormat &other)
{
    setFileType(other.FileType);
    setAddr(other.Addr);
    setSrcLength(other.SrcLength);
    setDestLength(other.DestLength);
    setCheckSum(other.CheckSum);
    setVersion(other.Version);
    setDecompressProps(other.DecompressProps);
    setDataCrc32(other.DataCrc32);
}

void SectionFormat::setFileType(const QString &value)
{
    if (FileType != value)
        FileType = value;
}

void SectionFormat::setAddr(int value)
{
    if (Addr != value)
        Addr = value;
}

void SectionFormat::setSrcLength(int value)
{
    if (SrcLength != value)
        SrcLength = value;
}

void SectionFormat::setDestLength(int value)
{
    if (DestLength != value)
        DestLength = value;
}

void SectionFormat::setCheckSum(int value)
{
    const quint16 low = static_cast<quint16>(value);
    if (CheckSum != low)
        CheckSum = low;
}

void SectionFormat::setVersion(const QString &value)
{
    if (Version != value)
        Version = value;
}

void SectionFormat::setDecompressProps(const QString &value)
{
    if (DecompressProps != value)
        DecompressProps = value;
}

void SectionFormat::setDataCrc32(const QString &value)
{
    if (DataCrc32 != value)
        DataCrc32 = value;
}
