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
    };

    void failRequest(int number);
    void dropRequest(int number);
    void delayRequest(int number, int milliseconds);
    void setAnswerDelay(int milliseconds);
    void corruptReadByte(qint64 offset, quint8 mask);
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
};
