#pragma once

#include "objectfactory.h"
#include "serializer_export.h"

#include <QByteArray>
#include <QJsonDocument>

class QObject;

// Writes a tree of Qt objects (class name, object name and the readable, writable,
// stored properties of the supported types) as JSON text, and recreates it.
// Supported property types: QString, int, unsigned int, bool, double, QByteArray,
// QColor, QFont, QPoint, QSize, QRect. Properties of other types are not written.
class SERIALIZER_EXPORT SerializeToJson {
public:
    // Layout version written into every text; texts of this version and older are read.
    static constexpr int formatVersion = 1;
    // Deepest object tree written or read; the root is level 1.
    static constexpr int maxDepth = 64;

    // Replaces `text` with the JSON of `root` and all objects below it.
    // False (and `text` empty) for a null root or a tree deeper than maxDepth.
    static bool saveJson(const QObject *root, QByteArray &text, QJsonDocument::JsonFormat format);

    // Recreates below `root` every object that saveJson wrote below its root: one
    // object per saved object, made by `factory` from its class name, with its object
    // name and properties, parented as saved. An object whose class the factory does
    // not know is skipped with everything below it. The saved root's own name and
    // properties are applied to `root` when both have the same class.
    // Malformed text recreates nothing and returns false. A property value that does
    // not fit the property's type, or names no writable property, is left out.
    static bool loadJson(QObject *root, QByteArray text, const Serializer::ObjectFactory &factory);
};
