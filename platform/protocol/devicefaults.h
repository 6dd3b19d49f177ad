#pragma once

#include <QHash>
#include <QMap>
#include <QSet>

#include <mutex>

// The faults that tests plan for the simulated device, by request number (from 1, in the order
// the device receives requests) or by device offset. Thread-safe.
class DeviceFaults {
public:
    // What the device does with one request.
    struct Plan {
        bool fail = false;
        bool drop = false;
        int delay = 0;
        // Device offset -> mask xored into that byte of a read's reply.
        QMap<qint64, quint8> corruption;
        // Device offset -> mask xored into that byte of what a write stores.
        QMap<qint64, quint8> writeCorruption;
        // The power went before this request arrived: it fails at once, nothing carried out.
        bool unpowered = false;
        // The power goes while this write is carried out: only its first tornBytes bytes
        // land and the request fails; -1 when the request is carried out as usual.
        int tornBytes = -1;
    };

    void failRequest(int number);
    void dropRequest(int number);
    void delayRequest(int number, int milliseconds);
    void setAnswerDelay(int milliseconds);
    void corruptReadByte(qint64 offset, quint8 mask);
    void corruptWriteByte(qint64 offset, quint8 mask);
    // Power is lost after request `number`; bytes >= 0 tears that request after its first bytes.
    void cutPowerAfter(int number, int bytes);
    void clear();
    // The plan for the request with this number.
    Plan planFor(int number) const;

private:
    mutable std::mutex m_mutex;
    QSet<int> m_failing;
    QSet<int> m_dropping;
    QHash<int, int> m_delays;
    int m_answerDelay = 0;
    QMap<qint64, quint8> m_corruption;
    QMap<qint64, quint8> m_writeCorruption;
    int m_powerCut = 0; // 0: no cut planned
    int m_powerCutBytes = -1;
};
