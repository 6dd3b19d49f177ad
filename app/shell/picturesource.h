#pragma once

#include <QIODevice>
#include <QPointer>

// A read-only view of another device that notes when a reader asked for bytes the device
// does not have: a read that came back short, and a read at the very end. A decoder that
// ran out of data shows this even when it reports success.
class PictureSource : public QIODevice {
    Q_OBJECT

public:
    // device must be open for reading and outlive this object.
    explicit PictureSource(QIODevice *device, QObject *parent = nullptr);

    bool isSequential() const override;
    qint64 size() const override;

    // Forgets the reads noted so far.
    void resetNotes();
    // A read returned fewer bytes than asked for.
    bool hadShortRead() const { return m_shortRead; }
    // A read was asked for when no byte was left.
    bool hadReadAtEnd() const { return m_readAtEnd; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QPointer<QIODevice> m_device;
    bool m_shortRead = false;
    bool m_readAtEnd = false;
};
