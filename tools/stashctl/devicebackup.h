#pragma once

#include "exitcode.h"

#include <QByteArray>
#include <QString>

// The image a write replaces, kept beside the device file as DEVICE.prev (DEVICE resolved
// through symbolic links) from before the write's first request until the new image has
// been read back and found equal. After a cut write, "stashctl restore DEVICE" writes it
// back, so every section that was on the device before can be got back. It is saved
// whole through a temporary file, with the device file's mode, and replaced only by the
// image of a later write that read back sound.
class DeviceBackup {
public:
    static QString path(const QString &device);
    static bool exists(const QString &device);
    // Saves `image`, the bytes of the device file; false with `failure` set (a full disk
    // named with the bytes free and needed).
    static bool save(const QString &device, const QByteArray &image, Failure &failure);
    // Reads the backup, bounded by the largest device; false with `failure` set.
    static bool load(const QString &device, QByteArray &image, Failure &failure);
    static bool remove(const QString &device);
};
