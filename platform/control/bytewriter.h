#pragma once

#include <QByteArray>
#include <QString>

// Appends little-endian integers, floating-point numbers and strings to a byte array, and
// patches integers written before.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    int position() const { return m_bytes.size(); }

    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void u64(quint64 value);
    void i32(qint32 value) { u32(quint32(value)); }
    // IEEE-754 binary64.
    void f64(double value);
    // A count of UTF-16 code units (32 bits), then the units.
    void string(const QString &text);

    void patchU32(int offset, quint32 value);
    void patchU64(int offset, quint64 value);

private:
    QByteArray &m_bytes;
};
