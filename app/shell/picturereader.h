#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

class QIODevice;

// Reads the picture of a new layer: a PNG, BMP or JPEG file whose size is checked against
// the layer limit before anything is decoded, and that must decode completely, so that no
// pixel shown or saved comes from anywhere but the file.
class PictureReader {
    Q_DECLARE_TR_FUNCTIONS(PictureReader)

public:
    // The decoded picture, or a null image and the reason in errorString().
    QImage read(const QString &fileName);
    // The same from an open device (read from its start).
    QImage read(QIODevice *device);

    // Why the last read failed, in a sentence the error box shows; empty after a success.
    QString errorString() const { return m_error; }

private:
    QImage fail(const QString &reason);

    QString m_error;
};
