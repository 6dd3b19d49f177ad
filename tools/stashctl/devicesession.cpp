#include "devicesession.h"

#include "imageinspector.h"
#include "lvnservermessageproxy.h"
#include "sectionformat.h"
#include "simulateddevice.h"
#include "stashhandler.h"
#include "stashlayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTimer>

namespace {

// Steps of both sequences: 1 header, 2 uncompressed section, 3 table, 4 + i section i.
constexpr int headerStep = 1;
constexpr int uncompressedStep = 2;
constexpr int tableStep = 3;
constexpr int firstSectionStep = 4;

// How long an abandoned sequence may take to wind down once its device is gone.
constexpr int windDownMilliseconds = 2000;

// "1 record", "2 records".
QString recordCount(int count)
{
    return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
}

QString bytesAt(qint64 length, qint64 offset)
{
    return QStringLiteral("%1 bytes at offset %2").arg(length).arg(offset);
}

} // namespace

DeviceSession::DeviceSession(Progress progress, QObject *parent)
    : QObject(parent)
    , m_progress(std::move(progress))
{
    m_key.devKey = QStringLiteral("stashctl");
    m_key.devIndex = 0;
}

DeviceSession::~DeviceSession() = default;

bool DeviceSession::open(const QString &path, int latency, Failure &failure)
{
    m_path = path;
    m_device = std::make_unique<SimulatedDevice>();
    if (!m_device->setStorageFile(path)) {
        failure = {
            ExitCode::OutputFailed,
            QStringLiteral("cannot use device file %1: %2").arg(path, m_device->errorString())
        };
        return false;
    }
    if (latency > 0)
        m_device->setAnswerDelay(latency);
    m_proxy = std::make_unique<LVNServerMessageProxy>(m_device.get());
    m_handler = std::make_unique<StashHandler>(m_proxy.get());
    return true;
}

StashHandler *DeviceSession::restartHandler()
{
    m_handler = std::make_unique<StashHandler>(m_proxy.get());
    return m_handler.get();
}

qint64 DeviceSession::capacity() const
{
    return m_device ? m_device->capacity() : 0;
}

bool DeviceSession::waitFor(const bool &done)
{
    if (done)
        return true;
    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    watchdog.start(m_timeout);
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    return done;
}

void DeviceSession::wake()
{
    if (m_loop)
        m_loop->quit();
}

void DeviceSession::abandon()
{
    m_device.reset();
    QElapsedTimer clock;
    clock.start();
    while (m_handler->isSequenceRunning() && clock.elapsed() < windDownMilliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

QString DeviceSession::stepName(int step) const
{
    switch (step) {
    case headerStep:
        return QStringLiteral("header");
    case uncompressedStep:
        return QStringLiteral("uncompressed section");
    case tableStep:
        return QStringLiteral("section table");
    default:
        break;
    }
    const QList<SectionFormat *> &records = m_handler->sectionList();
    const int index = step - firstSectionStep;
    if (index < 0 || index >= records.size())
        return QStringLiteral("step %1").arg(step);
    return QStringLiteral("section \"%1\" version \"%2\"")
        .arg(records.at(index)->getFileType(), records.at(index)->getVersion());
}

QString DeviceSession::writeStepLine(int step) const
{
    const QByteArray *header = m_handler->builtHeader();
    const QByteArray *uncompressed = m_handler->builtUncompressSection();
    const QByteArray *table = m_handler->builtFileInfo();
    QString where;
    if (step == headerStep && header)
        where = bytesAt(header->size(), StashLayout::headAddress);
    else if (step == uncompressedStep && uncompressed)
        where = bytesAt(uncompressed->size(), StashLayout::uncompressAddress);
    else if (step == tableStep && table)
        where = bytesAt(table->size(), StashLayout::fileInfoAddress);
    const int index = step - firstSectionStep;
    if (index >= 0 && index < m_handler->sectionList().size()) {
        const SectionFormat *record = m_handler->sectionList().at(index);
        where = bytesAt(record->getDestLength(),
                        qint64(record->getAddr()) - qint64(StashLayout::spaceBase));
    }
    return QStringLiteral("wrote %1: %2").arg(stepName(step), where);
}

bool DeviceSession::writeImage(Failure &failure)
{
    QList<QByteArray *> parts;
    m_handler->getListofResuit(parts);
    const QByteArray header = !parts.isEmpty() && parts.first() ? *parts.first() : QByteArray();

    bool done = false;
    QList<bool> results;
    const QMetaObject::Connection connection = connect(
        m_handler.get(), &StashHandler::signal_retureWriteResult, this, [&](QList<bool> list) {
            results = list;
            done = true;
            wake();
        });
    const int requestsBefore = m_device->requestCount();
    m_handler->WriteHeader(m_key, header);
    const bool answered = waitFor(done);
    disconnect(connection);

    if (!answered) {
        const int step = qMax(headerStep, m_device->requestCount() - requestsBefore);
        for (int completed = headerStep; completed < step; ++completed)
            m_progress(writeStepLine(completed));
        abandon();
        failure = { ExitCode::DeviceTimeout,
                    QStringLiteral("device time-out: no answer to writing the %1 within %2 ms")
                        .arg(stepName(step))
                        .arg(m_timeout) };
        return false;
    }
    const int steps = firstSectionStep + m_handler->sectionList().size() - 1;
    for (int i = 0; i < results.size() && i < steps && results.at(i); ++i)
        m_progress(writeStepLine(i + 1));
    if (results.size() == steps + 1 && !results.contains(false))
        return true;
    const int failed = int(results.indexOf(false)) + 1;
    if (failed == headerStep && m_device->requestCount() == requestsBefore) {
        failure = { ExitCode::DeviceFailed,
                    QStringLiteral("the image was refused before anything was sent") };
    } else {
        const int step = failed > 0 ? failed : int(results.size());
        failure = { ExitCode::DeviceFailed,
                    QStringLiteral("the device failed writing the %1 (step %2)%3")
                        .arg(stepName(step))
                        .arg(step)
                        .arg(step > headerStep ? QStringLiteral("; it may now hold a partly "
                                                                "written image")
                                               : QString()) };
    }
    return false;
}

Failure DeviceSession::readFailure(int step) const
{
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        const InspectReport report = ImageInspector(m_handler.get()).inspect(file.readAll());
        if (const InspectCheck *damaged = report.firstFailure())
            return { ExitCode::DamagedImage,
                     QStringLiteral("damaged image: %1: %2").arg(damaged->part, damaged->detail) };
    }
    return {
        ExitCode::DeviceFailed,
        QStringLiteral("the device failed reading the %1 (step %2)").arg(stepName(step)).arg(step)
    };
}

bool DeviceSession::readSpace(QList<ReadSection> &sections, Failure &failure)
{
    sections.clear();
    m_handler->setDevbaseInfo(m_key);

    bool done = false;
    bool ok = false;
    int failedStep = 0;
    int emptyReports = 0;
    int printed = 0;
    QList<QByteArray *> result;
    // An empty report follows each of the first three steps, also a failing one, so a
    // step counts as complete once the next report has arrived.
    auto confirmUpTo = [&](int step) {
        for (; printed < step && printed < tableStep; ++printed) {
            if (printed + 1 == tableStep)
                m_progress(QStringLiteral("read section table: %1")
                               .arg(recordCount(m_handler->sectionList().size())));
            else
                m_progress(QStringLiteral("read %1").arg(stepName(printed + 1)));
        }
    };
    const QMetaObject::Connection progress
        = connect(m_handler.get(), &StashHandler::signal_retureReadResult, this,
                  [&](QList<QByteArray *> list) {
                      if (list.isEmpty()) {
                          ++emptyReports;
                          confirmUpTo(emptyReports - 1);
                      } else {
                          result = list;
                      }
                  });
    const QMetaObject::Connection finished = connect(
        m_handler.get(), &StashHandler::signal_readFinished, this, [&](bool success, int step) {
            ok = success;
            failedStep = step;
            done = true;
            wake();
        });
    const int requestsBefore = m_device->requestCount();
    m_handler->readsoftspace();
    const bool answered = waitFor(done);
    disconnect(progress);
    disconnect(finished);

    if (!answered) {
        const int step = qMax(headerStep, m_device->requestCount() - requestsBefore);
        confirmUpTo(step - 1);
        abandon();
        failure = { ExitCode::DeviceTimeout,
                    QStringLiteral("device time-out: no answer to reading the %1 within %2 ms")
                        .arg(stepName(step))
                        .arg(m_timeout) };
        return false;
    }
    if (!ok) {
        confirmUpTo(failedStep - 1);
        failure = readFailure(failedStep);
        return false;
    }
    confirmUpTo(tableStep);

    // One array per type, in ascending order of type, as the handler reports them.
    QMap<QString, ReadSection> byType;
    QMap<QString, int> statedLength;
    for (const SectionFormat *record : m_handler->sectionList()) {
        ReadSection &section = byType[record->getFileType()];
        section.type = record->getFileType();
        section.versions << record->getVersion();
        statedLength[section.type] = record->getSrcLength();
    }
    if (byType.size() != result.size()) {
        failure = { ExitCode::DamagedImage,
                    QStringLiteral("damaged image: %1 section types recorded, %2 read")
                        .arg(byType.size())
                        .arg(result.size()) };
        return false;
    }
    int index = 0;
    for (auto it = byType.begin(); it != byType.end(); ++it, ++index) {
        it->data = result.at(index);
        if (!it->data || it->data->size() != statedLength.value(it.key())) {
            failure = { ExitCode::DamagedImage,
                        QStringLiteral("damaged image: section \"%1\" decompresses to %2 bytes, "
                                       "%3 stated")
                            .arg(it.key())
                            .arg(it->data ? it->data->size() : 0)
                            .arg(statedLength.value(it.key())) };
            return false;
        }
        sections << *it;
    }
    for (int i = 0; i < m_handler->sectionList().size(); ++i) {
        const SectionFormat *record = m_handler->sectionList().at(i);
        m_progress(QStringLiteral("read %1: %2, %3 bytes decompressed")
                       .arg(stepName(firstSectionStep + i),
                            bytesAt(record->getDestLength(),
                                    qint64(record->getAddr()) - qint64(StashLayout::spaceBase)))
                       .arg(record->getSrcLength()));
    }
    return true;
}
