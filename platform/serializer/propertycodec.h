#pragma once

#include <QJsonValue>
#include <QVariant>

// Converts property values of the supported types to JSON values and back.
// Used by SerializeToJson only; the encodings are listed in docs/serializer-json.md.
class PropertyCodec {
public:
    static bool isSupported(int typeId);

    // False when the value cannot be written (unsupported type, non-finite double).
    static bool toJson(const QVariant &value, QJsonValue &json);

    // False when `json` is not a valid encoding of a `typeId` value; `value` is then unchanged.
    static bool fromJson(const QJsonValue &json, int typeId, QVariant &value);
};
