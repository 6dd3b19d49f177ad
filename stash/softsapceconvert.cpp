#include "softsapceconvert.h"

#include "serializetojson.h"

#include <QObject>

namespace {

// Records are stored and found by the class's own name, whatever the object is called.
QString sourceClassName()
{
    return QString::fromLatin1(SourceData::staticMetaObject.className());
}
const QString sourceSectionType = QStringLiteral("TrelDataType");
const QString sourceSectionVersion = QStringLiteral("1001");

} // namespace

SoftSapceConvert::SoftSapceConvert() = default;

SoftSapceConvert::~SoftSapceConvert() = default;

bool SoftSapceConvert::getDataToArry(const SourceData *source, QByteArray &bytes,
                                     SoftSpaceTypeVer &typeVer)
{
    typeVer.type = sourceSectionType;
    typeVer.version = sourceSectionVersion;
    if (!source)
        return false;
    QObject root;
    auto *copy = new SourceData(*source);
    copy->setObjectName(sourceClassName());
    copy->setParent(&root);
    return SerializeToJson::saveJson(&root, bytes, QJsonDocument::Compact);
}

bool SoftSapceConvert::setArryToData(const QByteArray &bytes, SourceData &target)
{
    Serializer::ObjectFactory factory;
    factory.insert(sourceClassName(), []() -> QObject * { return new SourceData; });
    QObject root;
    SerializeToJson::loadJson(&root, bytes, factory);
    // Every recreated record, by class: a text stored under another object name counts too.
    const QList<SourceData *> found
        = root.findChildren<SourceData *>(QString(), Qt::FindChildrenRecursively);
    // Our serializer recreates one object per saved one, so a record written by
    // getDataToArry comes back as the only object found.
    if (found.size() >= 2)
        target = *found.at(1);
    else if (found.size() == 1)
        target = *found.at(0);
    else
        return false;
    return true;
}
