// JSON texts for the serializer's loader, with the factory of the text-layer records that
// the software-space library reads back.
#include "fuzzapplication.h"

#include "serializetojson.h"
#include "sourcedata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Serializer::ObjectFactory factory;
    factory.insert(QStringLiteral("SourceData"), []() -> QObject * { return new SourceData; });
    factory.insert(QStringLiteral("QObject"), []() -> QObject * { return new QObject; });
    QObject root;
    SerializeToJson::loadJson(&root, QByteArray(reinterpret_cast<const char *>(data), int(size)),
                              factory);
    // Whatever was recreated writes out again.
    QByteArray text;
    SerializeToJson::saveJson(&root, text, QJsonDocument::Compact);
    return 0;
}
