#pragma once

#include "stashhandle_export.h"

#include <QByteArray>
#include <QObject>

// An abstract conversion between an object and its stored bytes, for hosts that bring
// their own record types. The library neither implements nor uses it.
class STASHHANDLE_EXPORT IBaseConvert : public QObject {
    Q_OBJECT

public:
    explicit IBaseConvert(QObject *parent);
    ~IBaseConvert() override;

    // Writes the byte form of `source` into `bytes`; false when it cannot.
    virtual bool convertToArray(const QObject *source, QByteArray &bytes) = 0;
    // Reads `bytes` into `target`; false, with `target` unchanged, when it cannot.
    virtual bool convertFromArray(const QByteArray &bytes, QObject *target) = 0;
};
