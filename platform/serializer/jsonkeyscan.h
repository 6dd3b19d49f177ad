#pragma once

#include <QByteArray>

// Looks through JSON text, without building it, for an object that names one key twice.
// The serializer never writes such a text, and Qt's parser of this version keeps the values
// of a repeated key allocated after the document is gone, so such a text is refused before
// it is parsed. Text that is not JSON may pass; the parser refuses it.
class JsonKeyScan {
public:
    static bool hasRepeatedKey(const QByteArray &text);
};
