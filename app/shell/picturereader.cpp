#include "shell/picturereader.h"

#include "exchange/layerlimits.h"
#include "shell/picturesource.h"

#include <QFile>
#include <QImageReader>

QImage PictureReader::fail(const QString &reason)
{
    m_error = reason;
    return QImage();
}

QImage PictureReader::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("无法打开文件: %1").arg(file.errorString()));
    return read(&file);
}

QImage PictureReader::read(QIODevice *device)
{
    m_error.clear();
    if (!device || !device->isOpen() || !device->isReadable())
        return fail(tr("无法读取文件"));
    if (!device->isSequential())
        device->seek(0);
    PictureSource source(device);
    source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&source);
    const QByteArray format = reader.format();
    if (format != "png" && format != "bmp" && format != "jpeg")
        return fail(tr("不是 PNG、BMP 或 JPEG 图片"));

    // The size comes from the header; nothing larger than a layer is decoded.
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(tr("无法读取图片的尺寸: %1").arg(reader.errorString()));
    if (size.width() > LayerLimits::kMaxSide || size.height() > LayerLimits::kMaxSide) {
        return fail(tr("图片为 %1 × %2 像素, 超过图层的上限 %3 × %3 像素")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(LayerLimits::kMaxSide));
    }

    source.resetNotes();
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail(tr("无法解码图片: %1").arg(reader.errorString()));
    // A decoder that ran out of data may still report success and fill the rest of the
    // picture with grey or with memory no file held. JPEG reads ahead in blocks, so for it
    // only a read at the very end shows the missing data.
    const bool ranOut = source.hadReadAtEnd() || (format != "jpeg" && source.hadShortRead());
    if (ranOut)
        return fail(tr("图片文件不完整"));
    if (image.size() != size)
        return fail(tr("图片的尺寸与文件头不符"));
    return image;
}
