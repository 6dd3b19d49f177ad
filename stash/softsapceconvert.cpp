#include "softsapceconvert.h"

#include "serializetojson.h"

#include <QObject>

namespace {

const QString sourceObjectName = QStringLiteral("SourceData");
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
    copy->setParent(&root);
    return SerializeToJson::saveJson(&root, bytes, QJsonDocument::Compact);
}

bool SoftSapceConvert::setArryToData(const QByteArray &bytes, SourceData &target)
{
    Serializer::ObjectFactory factory;
    factory.insert(QStringLiteral("SourceData"), []() -> QObject * { return new SourceData; });
    QObject root;
    SerializeToJson::loadJson(&root, bytes, factory);
    const QList<SourceData *> found
        = root.findChildren<SourceData *>(sourceObjectName, Qt::FindChildrenRecursively);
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
