/*
 * Holds the values of one section record as a QObject, with setters that write only when the value
 * changes. The data check lives in a dynamic property instead of a member, so a record without one
 * carries nothing for it.
 */
#include "sectionformat.h"

#include "stashlayout.h"

#include <QVariant>

namespace {

// The dynamic property that holds DataCrc32; the serializer writes only the declared ones.
const char dataCrcProperty[] = "_stash_DataCrc32";

} // namespace

SectionFormat::SectionFormat()
    : QObject(nullptr)
    , FileType(QStringLiteral("Type"))
    , Version(QStringLiteral("1000"))
    , DecompressProps(QStringLiteral("00000"))
    , CheckSum(StashLayout::checksumSeed)
{
    // The table check counts an object as a record only when it bears this name as well as the
    // class.
    setObjectName(QStringLiteral("SectionFormat"));
}

SectionFormat::~SectionFormat() = default;

// A QObject cannot be copied, so the values are carried over singly; the object name and the
// parent stay as they are. An empty check in `other` removes the one held here.
void SectionFormat::assignValues(const SectionFormat &other)
{
    setFileType(other.FileType);
    setAddr(other.Addr);
    setSrcLength(other.SrcLength);
    setDestLength(other.DestLength);
    setCheckSum(other.CheckSum);
    setVersion(other.Version);
    setDecompressProps(other.DecompressProps);
    setDataCrc32(other.getDataCrc32());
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
    // Only the low 16 bits are kept, so a full byte sum may be passed: 65541 is stored as 5.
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

QString SectionFormat::getDataCrc32() const
{
    return property(dataCrcProperty).toString();
}

bool SectionFormat::hasDataCrc32() const
{
    return !getDataCrc32().isEmpty();
}

void SectionFormat::setDataCrc32(const QString &value)
{
    // An empty check takes no room: the property is removed.
    if (getDataCrc32() != value)
        setProperty(dataCrcProperty, value.isEmpty() ? QVariant() : QVariant(value));
}
