#include "propertycodec.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>
#include <limits>

namespace {

// A JSON number that is a whole number within [low, high].
bool wholeNumber(const QJsonValue &json, double low, double high, double &out)
{
    if (!json.isDouble())
        return false;
    const double number = json.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || number < low || number > high)
        return false;
    out = number;
    return true;
}

bool intValue(const QJsonValue &json, int &out)
{
    double number = 0;
    if (!wholeNumber(json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                     number))
        return false;
    out = static_cast<int>(number);
    return true;
}

// An array of exactly `count` ints.
bool intArray(const QJsonValue &json, int count, int *out)
{
    if (!json.isArray())
        return false;
    const QJsonArray array = json.toArray();
    if (array.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!intValue(array.at(i), out[i]))
            return false;
    }
    return true;
}

QJsonArray toArray(std::initializer_list<int> numbers)
{
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

} // namespace

bool PropertyCodec::isSupported(int typeId)
{
    switch (typeId) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QByteArray:
    case QMetaType::QColor:
    case QMetaType::QFont:
    case QMetaType::QPoint:
    case QMetaType::QSize:
    case QMetaType::QRect:
        return true;
    default:
        return false;
    }
}

bool PropertyCodec::toJson(const QVariant &value, QJsonValue &json)
{
    switch (value.userType()) {
    case QMetaType::QString:
        json = value.toString();
        return true;
    case QMetaType::Int:
        json = value.toInt();
        return true;
    case QMetaType::UInt:
        json = static_cast<double>(value.toUInt());
        return true;
    case QMetaType::Bool:
        json = value.toBool();
        return true;
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return false;
        json = number;
        return true;
    }
    case QMetaType::QByteArray:
        json = QString::fromLatin1(value.toByteArray().toBase64());
        return true;
    case QMetaType::QColor: {
        const QColor color = value.value<QColor>();
        json = color.isValid() ? color.name(QColor::HexArgb) : QString();
        return true;
    }
    case QMetaType::QFont:
        json = value.value<QFont>().toString();
        return true;
    case QMetaType::QPoint: {
        const QPoint point = value.toPoint();
        json = toArray({ point.x(), point.y() });
        return true;
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        json = toArray({ size.width(), size.height() });
        return true;
    }
    case QMetaType::QRect: {
        const QRect rect = value.toRect();
        json = toArray({ rect.x(), rect.y(), rect.width(), rect.height() });
        return true;
    }
    default:
        return false;
    }
}

bool PropertyCodec::fromJson(const QJsonValue &json, int typeId, QVariant &value)
{
    switch (typeId) {
    case QMetaType::QString:
        if (!json.isString())
            return false;
        value = json.toString();
        return true;
    case QMetaType::Int: {
        int number = 0;
        if (!intValue(json, number))
            return false;
        value = number;
        return true;
    }
    case QMetaType::UInt: {
        double number = 0;
        if (!wholeNumber(json, 0, std::numeric_limits<unsigned int>::max(), number))
            return false;
        value = static_cast<unsigned int>(number);
        return true;
    }
    case QMetaType::Bool:
        if (!json.isBool())
            return false;
        value = json.toBool();
        return true;
    case QMetaType::Double:
        if (!json.isDouble())
            return false;
        value = json.toDouble();
        return true;
    case QMetaType::QByteArray: {
        if (!json.isString())
            return false;
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            json.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        value = decoded.decoded;
        return true;
    }
    case QMetaType::QColor: {
        if (!json.isString())
            return false;
        const QString name = json.toString();
        if (name.isEmpty()) {
            value = QColor();
            return true;
        }
        if (!QColor::isValidColor(name))
            return false;
        value = QColor(name);
        return true;
    }
    case QMetaType::QFont: {
        if (!json.isString())
            return false;
        QFont font;
        if (!font.fromString(json.toString()))
            return false;
        value = font;
        return true;
    }
    case QMetaType::QPoint: {
        int numbers[2];
        if (!intArray(json, 2, numbers))
            return false;
        value = QPoint(numbers[0], numbers[1]);
        return true;
    }
    case QMetaType::QSize: {
        int numbers[2];
        if (!intArray(json, 2, numbers))
            return false;
        value = QSize(numbers[0], numbers[1]);
        return true;
    }
    case QMetaType::QRect: {
        int numbers[4];
        if (!intArray(json, 4, numbers))
            return false;
        value = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        return true;
    }
    default:
        return false;
    }
}
