#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>

// The memory of the simulated device: a software space of fixed capacity from offset 0, optionally
// kept in a file. Bytes never written read as zero; only the extent up to the last byte written is
// held and saved. The file is written in place, only the bytes a write changes, so that it
// keeps its inode (hard links stay the device), its owner and its mode, as a device's memory
// keeps its cells. Every operation is thread-safe.
class DeviceStore {
public:
    explicit DeviceStore(qint64 capacity);

    qint64 capacity() const;
    // The length bytes at offset into out; false when the range leaves the capacity.
    bool read(qint64 offset, qint64 length, QByteArray *out, QString *error) const;
    // Writes bytes at offset and saves the file, if any; false (and nothing changed) when the range
    // leaves the capacity or the file cannot be saved.
    bool write(qint64 offset, const QByteArray &bytes, QString *error);
    // Keeps the contents in path from now on, loading the file when it exists; an empty path makes
    // the store memory-only. False (and nothing changed) when the file is unreadable or too long.
    bool attachFile(const QString &path, QString *error);
    QString filePath() const;

private:
    bool contains(qint64 offset, qint64 length) const;
    // Writes the bytes at offset .. offset + length of the contents into the file, in place;
    // the whole contents when the file does not hold them yet. On failure a file that grew
    // is cut back to its former size.
    bool save(qint64 offset, qint64 length, QString *error);

    const qint64 m_capacity;
    mutable std::mutex m_mutex;
    QByteArray m_bytes;
    QString m_path;
    // Whether the file holds m_bytes (false when it was attached before it existed).
    bool m_fileHoldsContents = true;
};
