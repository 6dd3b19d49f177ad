/*
 * Holds a text with its font, colour and alignment as a QObject. The first three are plain
 * members, while the alignment lives in a dynamic property that exists only when it differs from
 * left, so copies carry it over through its getter and setter.
 */
#include "sourcedata.h"

#include <QVariant>

namespace {

// The dynamic property that holds the alignment; the serializer writes only the declared ones.
const char alignmentProperty[] = "_datamodel_textAlignment";

} // namespace

SourceData::SourceData(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SourceData"));
}

// A QObject can't be copied, so the base starts afresh without a parent, and whoever makes the
// copy must see to its deletion.
SourceData::SourceData(const SourceData &other)
    : QObject(nullptr)
    , m_content(other.m_content)
    , m_font(other.m_font)
    , m_color(other.m_color)
{
    setObjectName(other.objectName());
    setTextAlignment(other.getTextAlignment());
}

// The target keeps its own parent.
SourceData &SourceData::operator=(const SourceData &other)
{
    if (this != &other) {
        m_content = other.m_content;
        m_font = other.m_font;
        m_color = other.m_color;
        setTextAlignment(other.getTextAlignment());
        setObjectName(other.objectName());
    }
    return *this;
}

SourceData::~SourceData() = default;

void SourceData::setContent(const QString &content)
{
    m_content = content;
}
QString SourceData::getContent() const
{
    return m_content;
}

void SourceData::setTextFont(const QFont &font)
{
    m_font = font;
}
QFont SourceData::getTextFont() const
{
    return m_font;
}

void SourceData::setTextColor(const QColor &color)
{
    m_color = color;
}
QColor SourceData::getTextColor() const
{
    return m_color;
}

void SourceData::setTextAlignment(int alignment)
{
    // Setting an invalid QVariant removes a dynamic property, so left leaves none behind, even
    // after another alignment was set.
    setProperty(alignmentProperty, alignment == Qt::AlignLeft ? QVariant() : QVariant(alignment));
}
int SourceData::getTextAlignment() const
{
    const QVariant value = property(alignmentProperty);
    return value.isValid() ? value.toInt() : int(Qt::AlignLeft);
}
