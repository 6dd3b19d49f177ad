/*
 * Turns the asynchronous write and read sequences of a StashHandler into blocking calls on a
 * simulated device. Requests go from the handler through the proxy to the device. Answers come
 * back as signals, whose slots note the outcome in local variables of the running call and end its
 * nested event loop. open() has to succeed first, because it builds the device, proxy and handler
 * that the transfer calls use without a null check. A time-out destroys the device, so the session
 * needs another open() before it can move data again.
 */
#include "devicesession.h"

#include "lvnservermessageproxy.h"
#include "sectionformat.h"
#include "simulateddevice.h"
#include "stashhandler.h"
#include "stashimagecheck.h"
#include "stashlayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTimer>

namespace {

// Steps of both sequences, as the library numbers them.
constexpr int headerStep = StashStep::header;
constexpr int uncompressedStep = StashStep::uncompressed;
constexpr int tableStep = StashStep::table;
constexpr int firstSectionStep = StashStep::firstSection;

// A large image goes in about this many pieces, each at least TransferSettings::requestLimit.
constexpr qint64 piecesPerImage = 64;

// How long an abandoned sequence may take to wind down once its device is gone.
constexpr int windDownMilliseconds = 2000;

// "1 record", "2 records".
QString recordCount(int count)
{
    return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
}

// `offset` counts from the start of the device; callers holding a record's address subtract
// StashLayout::spaceBase first.
QString bytesAt(qint64 length, qint64 offset)
{
    return QStringLiteral("%1 bytes at offset %2").arg(length).arg(offset);
}

} // namespace

DeviceSession::DeviceSession(Progress progress, QObject *parent)
    : QObject(parent)
    , m_progress(std::move(progress))
{
    // One key serves both directions: writeImage() hands it to WriteHeader() and readSpace() to
    // setDevbaseInfo().
    m_key.devKey = QStringLiteral("stashctl");
    m_key.devIndex = 0;
}

// Defaulted here and not in the header, where the types behind the unique_ptr members are only
// declared and could not be deleted. Members die in reverse order of declaration: the handler
// first, then the proxy it points to, then the device.
DeviceSession::~DeviceSession() = default;

// On failure the device object stays but no proxy or handler is built, so after a failed first
// open handler() returns null and only the reason in `failure` is of use.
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
    // The proxy holds a plain pointer to the device and the handler one to the proxy, so they are
    // built in this order and each must outlive the next.
    m_proxy = std::make_unique<LVNServerMessageProxy>(m_device.get());
    m_handler = std::make_unique<StashHandler>(m_proxy.get());
    return true;
}

void DeviceSession::setTransfer(const TransferSettings &settings)
{
    m_transfer = settings;
    m_transferSet = true;
    applyTransfer();
    // Planned faults belong to the device, so they are set here and not in applyTransfer();
    // otherwise each restartHandler() would plan the same faults again.
    for (const int number : settings.failRequests)
        m_device->failRequest(number);
}

void DeviceSession::applyTransfer()
{
    // Until setTransfer() is called, the handler keeps its own defaults.
    if (!m_transferSet)
        return;
    m_handler->setRequestRetries(m_transfer.retries);
    m_handler->setVerifyAfterWrite(m_transfer.verify);
    m_handler->setRequestSizeLimit(m_transfer.requestLimit);
    m_handler->setReadLimits(m_transfer.limits);
}

// The old handler is destroyed, and with it the data that ReadSection::data points to, any pointer
// taken from handler() and all connections to its signals. Only the settings of applyTransfer()
// carry over; others made on the old handler, such as setKeepReadSections, must be made again. The
// device and its planned faults stay.
StashHandler *DeviceSession::restartHandler()
{
    m_handler = std::make_unique<StashHandler>(m_proxy.get());
    applyTransfer();
    return m_handler.get();
}

// Gives 0 before open() and after a time-out, when there is no device.
qint64 DeviceSession::capacity() const
{
    return m_device ? m_device->capacity() : 0;
}

// `done` is a reference to the caller's flag, which a slot sets while loop.exec() runs. The result
// is the flag itself, not what ended the loop, so an answer that arrives together with the
// time-out still counts.
bool DeviceSession::waitFor(const bool &done)
{
    // The sequence may have ended inside the call that started it. wake() then found no loop to
    // quit, and without this test the wait would last the full time-out.
    if (done)
        return true;
    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    watchdog.start(m_timeout);
    m_loop = &loop;
    m_watchdog = &watchdog;
    loop.exec();
    // Both pointers refer to objects on this stack frame; cleared here, they make a later
    // keepAlive() or wake() do nothing.
    m_loop = nullptr;
    m_watchdog = nullptr;
    return done;
}

// Starting a running QTimer restarts it, so the time-out bounds the silence between two reports
// and not the whole sequence. With 10000 ms, a transfer that reports every 9 seconds can run for
// minutes.
void DeviceSession::keepAlive()
{
    if (m_watchdog)
        m_watchdog->start(m_timeout);
}

void DeviceSession::wake()
{
    if (m_loop)
        m_loop->quit();
}

// Callers disconnect their slots first: those capture locals by reference, and the handler's last
// report arrives in the event loop run here. The handler itself is kept, so stepName() still works
// afterwards.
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
    // Section steps index the handler's present table: firstSectionStep is record 0, the next step
    // record 1. While a read has not yet parsed its table, or for a step past the last record, the
    // plain number is given instead.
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
    // A part the handler has not built leaves `where` empty; the line then names the step without
    // a size.
    if (step == headerStep && header)
        where = bytesAt(header->size(), StashLayout::headAddress);
    else if (step == uncompressedStep && uncompressed)
        where = bytesAt(uncompressed->size(), StashLayout::uncompressAddress);
    else if (step == tableStep && table)
        where = bytesAt(table->size(), StashLayout::fileInfoAddress);
    const int index = step - firstSectionStep;
    if (index >= 0 && index < m_handler->sectionList().size()) {
        // Address and base are widened to 64 bits before the subtraction, so the difference cannot
        // wrap.
        const SectionFormat *record = m_handler->sectionList().at(index);
        where = bytesAt(record->getDestLength(),
                        qint64(record->getAddr()) - qint64(StashLayout::spaceBase));
    }
    return QStringLiteral("wrote %1: %2").arg(stepName(step), where);
}

// Lays out beforehand which byte ranges belong to which step, starts the sequence and waits. The
// handler reports only byte totals on the way, and this layout turns them into step names, for the
// progress lines as well as for a time-out message.
bool DeviceSession::writeImage(Failure &failure)
{
    QList<QByteArray *> parts;
    m_handler->getListofResuit(parts);
    const QByteArray header = !parts.isEmpty() && parts.first() ? *parts.first() : QByteArray();

    // The stretches of the sequence's bytes in the order they move: each step's write,
    // then, when verifying, each step's read-back.
    struct Stretch {
        int step = 0;
        bool readBack = false;
        qint64 end = 0;
    };
    // One length per step, in step order: header, uncompressed section, table, then each record. A
    // part that is absent counts as 0 and is not left out, so that index i keeps standing for step
    // headerStep + i.
    QList<qint64> lengths { header.size() };
    for (const QByteArray *part :
         { m_handler->builtUncompressSection(), m_handler->builtFileInfo() })
        lengths << (part ? part->size() : 0);
    for (const SectionFormat *record : m_handler->sectionList()) {
        const QByteArray *stored = m_handler->compressedSection(record->getFileType());
        lengths << (stored ? stored->size() : 0);
    }
    // `end` is a running total over both passes. Lengths 10, 20 and 30 give ends 10, 30 and 60 for
    // writing and, when verifying, 70, 90 and 120 for reading back.
    QList<Stretch> stretches;
    qint64 end = 0;
    for (int pass = 0; pass < (m_transfer.verify ? 2 : 1); ++pass) {
        for (int i = 0; i < lengths.size(); ++i) {
            end += lengths.at(i);
            stretches.append({ headerStep + i, pass == 1, end });
        }
    }
    // Bytes of the write pass alone, without the read-back. An image of 6,400,000 bytes gives
    // pieces of 100,000; one of 64,000 would give 1,000, so a requestLimit of 4,096 applies
    // instead. maxDataLength caps the piece at the upper end.
    const qint64 writtenBytes = stretches.value(lengths.size() - 1).end;
    // The simulated device saves its whole file after every write: a large image goes in
    // at most about as many pieces as the bar has steps.
    if (m_transfer.requestLimit > 0)
        m_handler->setRequestSizeLimit(int(qBound<qint64>(
            m_transfer.requestLimit, writtenBytes / piecesPerImage, StashLayout::maxDataLength)));
    // Finds the first stretch that ends beyond `done`. With ends 10, 30 and 60, 10 bytes done
    // already means the second stretch, since the first is complete; at 60 the search stays on the
    // last one.
    auto stretchAt = [&](qint64 done) {
        int i = 0;
        while (i + 1 < stretches.size() && stretches.at(i).end <= done)
            ++i;
        return stretches.value(i);
    };

    // The slots below capture these locals by reference and fill them while waitFor() runs the
    // event loop.
    bool done = false;
    bool ok = false;
    int failedStep = 0;
    qint64 lastDone = 0;
    int printed = 0;
    m_verified = false;
    const QMetaObject::Connection progress = connect(
        m_handler.get(), &StashHandler::signal_sequenceProgress, this,
        [&](qint64 bytes, qint64 total) {
            keepAlive();
            lastDone = bytes;
            // One report can complete several steps, hence a loop. It covers only the write pass,
            // so read-back steps show in the meter but print no line. Passing printed + 1 relies
            // on the header being step 1.
            for (; printed < lengths.size() && stretches.at(printed).end <= bytes; ++printed)
                m_progress(writeStepLine(printed + 1));
            if (m_meter) {
                const Stretch now = stretchAt(bytes);
                m_meter(bytes, total,
                        (now.readBack ? QStringLiteral("verifying ") : QStringLiteral("writing "))
                            + stepName(now.step));
            }
        });
    const QMetaObject::Connection finished
        = connect(m_handler.get(), &StashHandler::signal_writeFinished, this,
                  [&](bool success, int step, bool verified) {
                      // The outcome is stored before `done` is set and the loop woken, so whoever
                      // sees the flag also sees the results.
                      ok = success;
                      failedStep = step;
                      m_verified = verified;
                      done = true;
                      wake();
                  });
    // Started only after both connections exist, so that a report sent from within this call is
    // not lost.
    m_handler->WriteHeader(m_key, header);
    const bool answered = waitFor(done);
    // Must happen on every path before returning: the slots refer to locals of this call, and the
    // same handler may run another sequence later.
    disconnect(progress);
    disconnect(finished);

    if (!answered) {
        // The step is worked out from the last byte count reported; if nothing was reported, that
        // is 0 and the header is named.
        const Stretch now = stretchAt(lastDone);
        abandon();
        failure
            = { ExitCode::DeviceTimeout,
                QStringLiteral("device time-out: no answer to %1 the %2 within %3 ms")
                    .arg(now.readBack ? QStringLiteral("reading back") : QStringLiteral("writing"),
                         stepName(now.step))
                    .arg(m_timeout) };
        return false;
    }
    if (ok)
        return true;
    // The tests go from the specific to the general. PartDamaged means a refusal before sending
    // only when it is reported for the header step; at a later step it falls through to the last
    // branch, since earlier parts have already gone out.
    const StashResult result = m_handler->lastWriteResult();
    if (result == StashResult::NotBuilt || result == StashResult::TableDoesNotFit
        || result == StashResult::Busy
        || (failedStep == headerStep && result == StashResult::PartDamaged)) {
        failure = { ExitCode::DeviceFailed,
                    QStringLiteral("the image was refused before anything was sent") };
    } else if (result == StashResult::ReadBackFailed) {
        failure = { ExitCode::DeviceFailed,
                    QStringLiteral("could not read the image back to verify it: the device failed "
                                   "reading back the %1 (step %2); the image was written but is "
                                   "not verified")
                        .arg(stepName(failedStep))
                        .arg(failedStep) };
    } else if (result == StashResult::VerifyMismatch) {
        failure = { ExitCode::DeviceFailed,
                    QStringLiteral("verification failed: the %1 (step %2) did not read back "
                                   "as written; the device may now hold a damaged image")
                        .arg(stepName(failedStep))
                        .arg(failedStep) };
    } else {
        // The warning about a partly written image is added only past the header step, when at
        // least one earlier part was written.
        failure = { ExitCode::DeviceFailed,
                    QStringLiteral("the device failed writing the %1 (step %2)%3")
                        .arg(stepName(failedStep))
                        .arg(failedStep)
                        .arg(failedStep > headerStep ? QStringLiteral("; it may now hold a partly "
                                                                      "written image")
                                                     : QString()) };
    }
    return false;
}

// Looks at the device file directly instead of asking the device again, so a request that failed
// on intact bytes can be told from real damage. Exceeded limits are tested before damage, so an
// image with both is reported as TooLarge. A file that cannot be opened, or shows no fault, leaves
// the plain device failure.
Failure DeviceSession::readFailure(int step) const
{
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        const StashImageReport report
            = StashImageCheck(m_handler.get(), capacity()).inspect(file.readAll());
        if (const StashCheckedPart *large = report.beyondLimits())
            return { ExitCode::TooLarge, QStringLiteral("%1: %2").arg(large->part, large->detail) };
        if (const StashCheckedPart *damaged = report.firstFailure())
            return { ExitCode::DamagedImage,
                     QStringLiteral("damaged image: %1: %2").arg(damaged->part, damaged->detail) };
    }
    return {
        ExitCode::DeviceFailed,
        QStringLiteral("the device failed reading the %1 (step %2)").arg(stepName(step)).arg(step)
    };
}

// Runs the handler's read sequence to its end, then groups the records by type and checks the data
// against the stated lengths. After a failure in that last check, `sections` may still hold the
// types before the bad one.
bool DeviceSession::readSpace(QList<ReadSection> &sections, Failure &failure)
{
    sections.clear();
    // readsoftspace() takes no key, so it has to be set before the sequence starts.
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
        // `printed` remembers how far the lines have come, so repeated calls print nothing twice.
        // The third empty report confirms steps 1 and 2 only; the table's line comes once a
        // section step fails or times out, or the read succeeds.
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
                          // A list with entries is the final result, one array per type; the
                          // handler owns the arrays.
                          result = list;
                      }
                  });
    const QMetaObject::Connection meter
        = connect(m_handler.get(), &StashHandler::signal_sequenceProgress, this,
                  [&](qint64 bytes, qint64 total) {
                      // With no empty report yet the header is being read, after one the
                      // uncompressed section, and after the third the sections.
                      keepAlive();
                      if (m_meter)
                          m_meter(bytes, total,
                                  emptyReports < tableStep
                                      ? QStringLiteral("reading ") + stepName(emptyReports + 1)
                                      : QStringLiteral("reading sections"));
                  });
    // A section handed out (and, by the caller, written) starts the time-out again.
    const QMetaObject::Connection handedOut = connect(
        m_handler.get(), &StashHandler::signal_sectionRead, this, [this]() { keepAlive(); });
    const QMetaObject::Connection finished = connect(
        m_handler.get(), &StashHandler::signal_readFinished, this, [&](bool success, int step) {
            ok = success;
            failedStep = step;
            done = true;
            wake();
        });
    m_handler->readsoftspace();
    const bool answered = waitFor(done);
    disconnect(progress);
    disconnect(meter);
    disconnect(handedOut);
    disconnect(finished);

    if (!answered) {
        // The step whose request is in flight, as the handler tells it.
        const int step = qMax(headerStep, m_handler->currentStep());
        // Done before abandon(), which ends the sequence and with it the handler's current step.
        confirmUpTo(step - 1);
        abandon();
        failure = { ExitCode::DeviceTimeout,
                    QStringLiteral("device time-out: no answer to reading the %1 within %2 ms")
                        .arg(stepName(step))
                        .arg(m_timeout) };
        return false;
    }
    if (!ok) {
        // The failing step sent its empty report too, so the lines stop one step before it.
        confirmUpTo(failedStep - 1);
        failure = readFailure(failedStep);
        return false;
    }
    confirmUpTo(tableStep);

    // One array per type, in ascending order of type, as the handler reports them.
    QMap<QString, ReadSection> byType;
    // Versions of one type share one data array. Records A 1, B 1 and A 2 give two sections, A
    // with versions 1 and 2, and B, so two arrays are expected. The length compared is that of the
    // type's last record.
    QMap<QString, int> statedLength;
    for (const SectionFormat *record : m_handler->sectionList()) {
        ReadSection &section = byType[record->getFileType()];
        section.type = record->getFileType();
        section.versions << record->getVersion();
        statedLength[section.type] = record->getSrcLength();
    }
    const bool kept = m_handler->keepReadSections();
    if (!kept) {
        // Each type went out through signal_sectionRead, checked, as it was read.
        sections = byType.values();
    } else if (byType.size() != result.size()) {
        failure = { ExitCode::DamagedImage,
                    QStringLiteral("damaged image: %1 section types recorded, %2 read")
                        .arg(byType.size())
                        .arg(result.size()) };
        return false;
    }
    // QMap iterates in ascending key order, which is the order of the arrays, so one index pairs
    // them. The count was compared above, which keeps result.at() in range.
    int index = 0;
    for (auto it = byType.begin(); kept && it != byType.end(); ++it, ++index) {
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
    // Section lines wait until the lengths have been checked, and follow the order of the table
    // rather than that of the types.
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
