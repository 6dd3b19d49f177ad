#include "sourcedata.h"

SourceData::SourceData(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SourceData"));
}

SourceData::SourceData(const SourceData &other)
    : QObject(nullptr)
    , m_content(other.m_content)
    , m_font(other.m_font)
    , m_color(other.m_color)
    , m_alignment(other.m_alignment)
{
    setObjectName(other.objectName());
}

SourceData &SourceData::operator=(const SourceData &other)
{
    if (this != &other) {
        m_content = other.m_content;
        m_font = other.m_font;
        m_color = other.m_color;
        m_alignment = other.m_alignment;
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
    m_alignment = alignment;
}
int SourceData::getTextAlignment() const
{
    return m_alignment;
}
