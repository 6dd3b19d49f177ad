// Picture files for the reader that makes a picture layer from a file.
#include "fuzzapplication.h"

#include "shell/picturereader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    PictureReader reader;
    const QImage image = reader.read(&device);
    // A picture given is whole: its size is that of its header, within a layer.
    if (!image.isNull() && (image.width() < 1 || image.height() < 1))
        __builtin_trap();
    return 0;
}
