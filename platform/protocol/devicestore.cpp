/*
 * Holds the device's bytes in m_bytes, which grows on demand within m_capacity, and mirrors writes
 * into a file once a path is attached. Reads and writes pass the range check in contains before
 * they touch m_bytes under m_mutex. A write changes the memory first, lets save put the same range
 * into the file, and undoes the memory change if that fails.
 */
#include "devicestore.h"

#include <QFile>

#include <cstring>

DeviceStore::DeviceStore(qint64 capacity)
    : m_capacity(capacity)
{
}

qint64 DeviceStore::capacity() const
{
    return m_capacity;
}

// Compares length with the room left rather than adding it to offset, so huge values cannot
// overflow. With a capacity of 100, offset 90 takes a length of 10 but not 11.
bool DeviceStore::contains(qint64 offset, qint64 length) const
{
    return offset >= 0 && length >= 0 && offset <= m_capacity && length <= m_capacity - offset;
}

bool DeviceStore::read(qint64 offset, qint64 length, QByteArray *out, QString *error) const
{
    if (!contains(offset, length)) {
        *error = QStringLiteral("read of %1 bytes at %2 leaves the capacity of %3 bytes")
                     .arg(length)
                     .arg(offset)
                     .arg(m_capacity);
        return false;
    }
    QByteArray bytes(int(length), '\0');
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts the wanted bytes that m_bytes holds; the rest stay zero. With 6 bytes held, reading 4
    // at offset 4 copies 2, and at offset 10 none.
    const qint64 held = qMin<qint64>(m_bytes.size() - qMin<qint64>(offset, m_bytes.size()), length);
    if (held > 0)
        std::memcpy(bytes.data(), m_bytes.constData() + offset, size_t(held));
    *out = bytes;
    return true;
}

bool DeviceStore::write(qint64 offset, const QByteArray &bytes, QString *error)
{
    if (!contains(offset, bytes.size())) {
        *error = QStringLiteral("write of %1 bytes at %2 leaves the capacity of %3 bytes")
                     .arg(bytes.size())
                     .arg(offset)
                     .arg(m_capacity);
        return false;
    }
    if (bytes.isEmpty())
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int oldSize = m_bytes.size();
    const int end = int(offset + bytes.size());
    // Zeros fill any gap: with 6 bytes held, writing 4 at offset 10 appends 8. Growing first gives
    // previous its full length for the rollback.
    if (end > oldSize)
        m_bytes.append(QByteArray(end - oldSize, '\0'));
    const QByteArray previous = m_bytes.mid(int(offset), bytes.size());
    std::memcpy(m_bytes.data() + offset, bytes.constData(), size_t(bytes.size()));
    if (save(offset, bytes.size(), error))
        return true;
    // The file keeps the old contents, so the memory does too.
    std::memcpy(m_bytes.data() + offset, previous.constData(), size_t(previous.size()));
    m_bytes.truncate(oldSize);
    return false;
}

bool DeviceStore::attachFile(const QString &path, QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path.isEmpty()) {
        m_path.clear();
        return true;
    }
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
            return false;
        }
        if (file.size() > m_capacity) {
            *error = QStringLiteral("%1 holds %2 bytes, more than the capacity of %3")
                         .arg(path)
                         .arg(file.size())
                         .arg(m_capacity);
            return false;
        }
        const QByteArray contents = file.readAll();
        if (contents.size() != file.size()) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        // Assigned after the checks, so a failed attach leaves the former contents and path in
        // use.
        m_bytes = contents;
        m_fileHoldsContents = true;
    } else {
        // A missing file matches an empty store; bytes already held must go into it whole at the
        // next write.
        m_fileHoldsContents = m_bytes.isEmpty();
    }
    m_path = path;
    return true;
}

QString DeviceStore::filePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

// The caller must hold m_mutex; it is not recursive, so locking it here would deadlock.
bool DeviceStore::save(qint64 offset, qint64 length, QString *error)
{
    if (m_path.isEmpty())
        return true;
    QFile file(m_path);
    // ReadWrite neither truncates nor replaces: the file stays the same file.
    if (!file.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot save %1: %2").arg(m_path, file.errorString());
        return false;
    }
    const qint64 fileSizeBefore = file.size();
    if (!m_fileHoldsContents) {
        offset = 0;
        length = m_bytes.size();
    }
    const bool written = file.seek(offset)
        && file.write(m_bytes.constData() + offset, length) == length && file.flush();
    if (!written) {
        *error = QStringLiteral("cannot save %1: %2").arg(m_path, file.errorString());
        // What did not fit is cut away again, so that the file keeps its former extent.
        if (file.size() > fileSizeBefore)
            file.resize(fileSizeBefore);
        return false;
    }
    // Set once the flush has succeeded; until then each save starts again with the whole contents.
    m_fileHoldsContents = true;
    return true;
}
