#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// zstd compression of packed pixels, with contexts kept for reuse across the layers of a file.
class PixelCodec {
public:
    // A fast level: OSD graphics are mostly flat and shrink to a small part even so.
    static constexpr int kLevel = 1;

    PixelCodec();
    ~PixelCodec();

    // The largest result compress() can give for rawLength bytes.
    static qint64 bound(qint64 rawLength);

    // Compresses raw into out (resized to fit); false with a reason on failure.
    bool compress(const QByteArray &raw, QByteArray *out, QString *reason);
    // Decompresses stored into exactly rawLength bytes; false unless stored is one complete
    // zstd frame of that content size.
    bool decompress(const char *stored, qint64 storedLength, int rawLength, QByteArray *out,
                    QString *reason);

private:
    Q_DISABLE_COPY(PixelCodec)
    struct Contexts;
    std::unique_ptr<Contexts> d;
};
