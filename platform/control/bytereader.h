#pragma once

#include <QString>

// Reads little-endian values from a byte range. A read past the end yields 0 and marks the
// reader failed; every later read fails too, so a caller checks ok() once after a group.
class ByteReader {
public:
    ByteReader(const char *data, qint64 size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool ok() const { return m_ok; }
    qint64 position() const { return m_position; }
    qint64 remaining() const { return m_size - m_position; }

    quint8 u8();
    quint16 u16();
    quint32 u32();
    quint64 u64();
    qint32 i32() { return qint32(u32()); }
    double f64();
    // The count is checked against the bytes left before anything is allocated.
    QString string();

private:
    const char *take(qint64 count);

    const char *m_data;
    qint64 m_size;
    qint64 m_position = 0;
    bool m_ok = true;
};
