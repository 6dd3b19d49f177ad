#include "serializetojson.h"

#include "jsonkeyscan.h"

#include "propertycodec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QObject>

Q_LOGGING_CATEGORY(lcSerializer, "lumivane.serializer", QtInfoMsg)

namespace {

// Member names of the layout (docs/serializer-json.md).
const QString keyFormat = QStringLiteral("format");
const QString keyVersion = QStringLiteral("version");
const QString keyRoot = QStringLiteral("root");
const QString keyClass = QStringLiteral("class");
const QString keyName = QStringLiteral("name");
const QString keyProperties = QStringLiteral("properties");
const QString keyChildren = QStringLiteral("children");
const QString formatName = QStringLiteral("SerializeToJson");

// The properties that are read back: readable, writable, of a supported type; objectName
// travels as the object's "name".
bool isRestorable(const QMetaProperty &property)
{
    return property.isReadable() && property.isWritable()
        && qstrcmp(property.name(), "objectName") != 0
        && PropertyCodec::isSupported(property.userType());
}

// The properties that are written: those, where they are stored for this object (a
// property may be stored only while it holds something).
bool isSerialised(const QMetaProperty &property, const QObject *object)
{
    return isRestorable(property) && property.isStored(object);
}

bool describe(const QObject *object, int depth, QJsonObject &out)
{
    if (depth > SerializeToJson::maxDepth)
        return false;
    out.insert(keyClass, QString::fromLatin1(object->metaObject()->className()));
    if (!object->objectName().isEmpty())
        out.insert(keyName, object->objectName());

    QJsonObject properties;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!isSerialised(property, object))
            continue;
        QJsonValue json;
        if (PropertyCodec::toJson(property.read(object), json))
            properties.insert(QString::fromLatin1(property.name()), json);
    }
    if (!properties.isEmpty())
        out.insert(keyProperties, properties);

    QJsonArray children;
    for (const QObject *child : object->children()) {
        QJsonObject entry;
        if (!describe(child, depth + 1, entry))
            return false;
        children.append(entry);
    }
    if (!children.isEmpty())
        out.insert(keyChildren, children);
    return true;
}

// Checks one object entry and everything below it before anything is created,
// so that a malformed text recreates nothing.
bool isValidEntry(const QJsonValue &value, int depth)
{
    if (depth > SerializeToJson::maxDepth || !value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    const QJsonValue className = entry.value(keyClass);
    if (!className.isString() || className.toString().isEmpty())
        return false;
    if (entry.contains(keyName) && !entry.value(keyName).isString())
        return false;
    if (entry.contains(keyProperties) && !entry.value(keyProperties).isObject())
        return false;
    if (!entry.contains(keyChildren))
        return true;
    const QJsonValue children = entry.value(keyChildren);
    if (!children.isArray())
        return false;
    for (const QJsonValue &child : children.toArray()) {
        if (!isValidEntry(child, depth + 1))
            return false;
    }
    return true;
}

void applyProperties(QObject *object, const QJsonObject &properties)
{
    const QMetaObject *meta = object->metaObject();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const int index = meta->indexOfProperty(name.constData());
        if (index < 0) {
            qCDebug(lcSerializer) << "no property" << it.key() << "in" << meta->className();
            continue;
        }
        const QMetaProperty property = meta->property(index);
        QVariant value;
        if (!isRestorable(property)
            || !PropertyCodec::fromJson(it.value(), property.userType(), value)
            || !property.write(object, value)) {
            qCDebug(lcSerializer) << "property" << it.key() << "of" << meta->className()
                                  << "not restored from" << it.value();
        }
    }
}

void restore(QObject *object, const QJsonObject &entry)
{
    object->setObjectName(entry.value(keyName).toString());
    applyProperties(object, entry.value(keyProperties).toObject());
}

void recreateChildren(QObject *parent, const QJsonObject &entry,
                      const Serializer::ObjectFactory &factory)
{
    for (const QJsonValue &value : entry.value(keyChildren).toArray()) {
        const QJsonObject child = value.toObject();
        const QString className = child.value(keyClass).toString();
        const auto maker = factory.constFind(className);
        QObject *object = (maker != factory.constEnd() && *maker) ? (*maker)() : nullptr;
        if (!object) {
            qCDebug(lcSerializer) << "skipping an object of class" << className;
            continue;
        }
        restore(object, child);
        object->setParent(parent);
        recreateChildren(object, child, factory);
    }
}

} // namespace

bool SerializeToJson::saveJson(const QObject *root, QByteArray &text,
                               QJsonDocument::JsonFormat format)
{
    text.clear();
    if (!root)
        return false;
    QJsonObject tree;
    if (!describe(root, 1, tree)) {
        qCDebug(lcSerializer) << "object tree deeper than" << maxDepth << "levels";
        return false;
    }
    QJsonObject document;
    document.insert(keyFormat, formatName);
    document.insert(keyVersion, formatVersion);
    document.insert(keyRoot, tree);
    text = QJsonDocument(document).toJson(format);
    return true;
}

bool SerializeToJson::loadJson(QObject *root, QByteArray text,
                               const Serializer::ObjectFactory &factory)
{
    if (!root)
        return false;
    if (JsonKeyScan::hasRepeatedKey(text)) {
        qCDebug(lcSerializer) << "an object names one key twice";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcSerializer) << "not a JSON object:" << error.errorString();
        return false;
    }
    const QJsonObject top = document.object();
    const QJsonValue version = top.value(keyVersion);
    if (top.value(keyFormat).toString() != formatName || !version.isDouble()
        || version.toDouble() < 1 || version.toDouble() > formatVersion) {
        qCDebug(lcSerializer) << "not a text of this serializer, or of a later version";
        return false;
    }
    if (!isValidEntry(top.value(keyRoot), 1)) {
        qCDebug(lcSerializer) << "malformed object tree";
        return false;
    }
    const QJsonObject tree = top.value(keyRoot).toObject();
    if (tree.value(keyClass).toString() == QLatin1String(root->metaObject()->className()))
        restore(root, tree);
    recreateChildren(root, tree, factory);
    return true;
}
