#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace Serializer {

// Creates a new, parentless object of one class; keyed by the class name that
// QMetaObject::className() gives for objects of that class.
using ObjectFactory = QMap<QString, std::function<QObject *()>>;

} // namespace Serializer
