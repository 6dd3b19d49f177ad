/*
 * Collects planned faults and combines those that concern one request into a Plan. Each method
 * holds the mutex throughout, so a plan never mixes states from before and after a change. Looking
 * up a plan uses nothing up: faults stay until clear().
 */
#include "devicefaults.h"

void DeviceFaults::failRequest(int number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failing.insert(number);
}

void DeviceFaults::dropRequest(int number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dropping.insert(number);
}

void DeviceFaults::delayRequest(int number, int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delays.insert(number, qMax(0, milliseconds));
}

void DeviceFaults::setAnswerDelay(int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerDelay = qMax(0, milliseconds);
}

void DeviceFaults::corruptReadByte(qint64 offset, quint8 mask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second mask for the same offset replaces the first; the two are not combined.
    m_corruption.insert(offset, mask);
}

void DeviceFaults::corruptWriteByte(qint64 offset, quint8 mask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeCorruption.insert(offset, mask);
}

void DeviceFaults::cutPowerAfter(int number, int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero means that no cut is planned, so smaller numbers are raised to 1.
    m_powerCut = qMax(1, number);
    m_powerCutBytes = qMax(-1, bytes);
}

void DeviceFaults::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeCorruption.clear();
    m_powerCut = 0;
    m_powerCutBytes = -1;
    m_failing.clear();
    m_dropping.clear();
    m_delays.clear();
    m_answerDelay = 0;
    m_corruption.clear();
}

DeviceFaults::Plan DeviceFaults::planFor(int number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Plan plan;
    plan.fail = m_failing.contains(number);
    plan.drop = m_dropping.contains(number);
    // A request's own delay replaces the general one: with 50 set for all and 0 for request 3,
    // request 3 gets 0.
    plan.delay = m_delays.value(number, m_answerDelay);
    plan.corruption = m_corruption;
    plan.writeCorruption = m_writeCorruption;
    if (m_powerCut > 0) {
        // With a cut at 3 and 512 bytes, request 2 is untouched, 3 gets tornBytes 512 and 4 is
        // unpowered.
        plan.unpowered = number > m_powerCut;
        if (number == m_powerCut)
            plan.tornBytes = m_powerCutBytes;
    }
    return plan;
}
