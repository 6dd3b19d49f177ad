// The handler driven through a transport of the host's own: a fake device in memory that ends
// each request with the status a test gives it, as a real link would.
#include "devicetransport.h"
#include "lvnservermessageproxy.h"
#include "packagebase.h"
#include "stashhandler.h"
#include "stashtestdata.h"

#include <QHash>
#include <QPointer>
#include <QtTest>

using namespace StashTestData;

namespace {

// Carries a stash handler's requests out against a byte array in memory, so that a test can choose
// how a given request ends. submit() numbers a request and queues answer(), which picks the
// ending, moves the bytes and reports through finish(). roundTrip() writes an image through one
// handler and reads it back through another. statuses() makes one numbered request fail and checks
// the result, the step and that nothing was sent afterwards. Endings and the refused number have
// to be set before the request they name is submitted.
class FakeTransport : public DeviceTransport {
    Q_OBJECT

public:
    QByteArray space = QByteArray(64 * 1024, '\0');
    // Request number (from 1) -> how it ends instead of being carried out.
    QHash<int, TransferStatus> endings;
    // Return false from submit() for this request.
    int notTaken = 0;
    // Counts refused requests too. A test that writes first sets it back to 0, so that the numbers
    // in endings and notTaken start from 1 again.
    int requests = 0;

    bool submit(PackageBase *package, void *sender) override
    {
        // Counted before the refusal check, so with notTaken at 2 the count still ends at 2.
        // Numbers start from 1, so a notTaken of 0 refuses nothing.
        const int number = ++requests;
        if (number == notTaken || !accept(package, sender))
            return false;
        // The package may be destroyed before the queued call runs; the guard then turns null and
        // answer() returns without touching it.
        QPointer<PackageBase> guarded(package);
        // Answered from the event loop, as a link's completion would come.
        QMetaObject::invokeMethod(
            this, [this, guarded, number]() { answer(guarded, number); }, Qt::QueuedConnection);
        return true;
    }

private:
    void answer(PackageBase *package, int number)
    {
        if (!package)
            return;
        const qint64 offset = package->getOffset();
        const qint64 length = package->getLength();
        // A request without an entry is simply carried out.
        const TransferStatus ending = endings.value(number, TransferStatus::Completed);
        // Overflow passes this check because it still needs the bytes read; the other endings
        // leave the space untouched.
        if (ending != TransferStatus::Completed && ending != TransferStatus::Overflow) {
            finish(package, ending);
        } else if (offset < 0 || length < 0 || offset + length > space.size()) {
            finish(package, TransferStatus::Error);
        } else if (package->requestKind() == PackageBase::WriteRequest) {
            // The space keeps its 64 KiB only while the payload is exactly length bytes long; a
            // different size would shift all that follows.
            space.replace(int(offset), int(length), payloadOf(package));
            finish(package, TransferStatus::Completed);
        } else {
            // An overflowing link hands back more than was asked for.
            QByteArray reply = space.mid(int(offset), int(length));
            if (ending == TransferStatus::Overflow)
                reply += "xx";
            // An overflow is also finished as Completed, so the surplus can be noticed only by
            // comparing the reply's size with the length asked for.
            finish(package, TransferStatus::Completed, reply);
        }
    }
};

// What signal_writeEnded or signal_readEnded reported. The step of -1 matches no expected row, so
// the wait in statuses() cannot end before a signal arrives.
struct Ended {
    StashResult result = StashResult::Success;
    int step = -1;
};

} // namespace

class TestStashTransport : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void statuses_data();
    void statuses();
};

// The reading handler has built nothing itself, so the sections it returns can only come from the
// bytes in the transport's space.
void TestStashTransport::roundTrip()
{
    // Declared first and so destroyed last: the proxy and the handlers that use it are gone before
    // it.
    FakeTransport transport;
    LVNServerMessageProxy proxy;
    proxy.setTransport(&transport);
    QCOMPARE(proxy.transport(), &transport);
    QCOMPARE(proxy.device(), nullptr);
    StashHandler handler(&proxy);
    DevKeyInfo key;
    key.devKey = QStringLiteral("fake");
    handler.setDevbaseInfo(key);
    const QByteArray a = textBytes(3000);
    const QByteArray b = randomBytes(500, 3);
    QVERIFY(handler.writesoftspaceList({ { { QStringLiteral("A"), QStringLiteral("1") }, a },
                                         { { QStringLiteral("B"), QStringLiteral("2") }, b } }));
    // Has to be on before the write starts; it adds a read-back to each of the five writes.
    handler.setVerifyAfterWrite(true);

    QSignalSpy written(&handler, &StashHandler::signal_writeEnded);
    QList<QByteArray *> images;
    handler.getListofResuit(images);
    // Only the header is passed in; the handler sends the later steps itself as each answer
    // arrives.
    handler.WriteHeader(key, *images.value(0));
    QVERIFY(written.wait(5000));
    QCOMPARE(written.first().at(0).value<StashResult>(), StashResult::Success);
    QVERIFY(written.first().at(2).toBool());
    QCOMPARE(transport.space.left(4), QByteArray("NSSD"));
    // Five writes and their five read-backs.
    QCOMPARE(transport.requests, 10);

    StashHandler reader(&proxy);
    reader.setDevbaseInfo(key);
    QSignalSpy sections(&reader, &StashHandler::signal_retureReadResult);
    QSignalSpy read(&reader, &StashHandler::signal_readEnded);
    reader.readsoftspace();
    QVERIFY(read.wait(5000));
    QCOMPARE(read.first().at(0).value<StashResult>(), StashResult::Success);
    // The list holds pointers, not copies, so the bytes are compared while the reader is still in
    // scope.
    const QList<QByteArray *> got = sections.last().at(0).value<QList<QByteArray *>>();
    QCOMPARE(got.size(), 2);
    QCOMPARE(*got.at(0), a);
    QCOMPARE(*got.at(1), b);
}

// Each row names the request that goes wrong, how it ends, and the result and step the handler
// must report for it.
void TestStashTransport::statuses_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("number");
    QTest::addColumn<TransferStatus>("status");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<StashResult>("result");
    QTest::addColumn<int>("step");

    // A write has requests 1 header, 2 uncompressed section, 3 table, 4 the section; a read
    // the same order.
    QTest::newRow("read: header timed out") << false << 1 << TransferStatus::TimedOut << true
                                            << StashResult::TimedOut << StashStep::header;
    QTest::newRow("read: table refused") << false << 3 << TransferStatus::Error << true
                                         << StashResult::DeviceRefused << StashStep::table;
    QTest::newRow("read: section stalled") << false << 4 << TransferStatus::Stall << true
                                           << StashResult::DeviceRefused << StashStep::section(0);
    QTest::newRow("read: device unplugged") << false << 2 << TransferStatus::NoDevice << true
                                            << StashResult::NoDevice << StashStep::uncompressed;
    // A cancelled transfer is reported as NoDevice, the same as an unplugged device.
    QTest::newRow("read: cancelled") << false << 3 << TransferStatus::Cancelled << true
                                     << StashResult::NoDevice << StashStep::table;
    QTest::newRow("read: more bytes than asked") << false << 1 << TransferStatus::Overflow << true
                                                 << StashResult::DeviceRefused << StashStep::header;
    // With taken false the status is a filler: submit() returns false before an answer is queued,
    // so the ending is never looked up.
    QTest::newRow("read: request not taken") << false << 2 << TransferStatus::Completed << false
                                             << StashResult::NoDevice << StashStep::uncompressed;
    QTest::newRow("write: header timed out") << true << 1 << TransferStatus::TimedOut << true
                                             << StashResult::TimedOut << StashStep::header;
    QTest::newRow("write: section refused") << true << 4 << TransferStatus::Error << true
                                            << StashResult::DeviceRefused << StashStep::section(0);
    QTest::newRow("write: table, device gone") << true << 3 << TransferStatus::NoDevice << true
                                               << StashResult::NoDevice << StashStep::table;
    QTest::newRow("write: request not taken") << true << 2 << TransferStatus::Completed << false
                                              << StashResult::NoDevice << StashStep::uncompressed;
}

void TestStashTransport::statuses()
{
    QFETCH(bool, write);
    QFETCH(int, number);
    QFETCH(TransferStatus, status);
    QFETCH(bool, taken);
    QFETCH(StashResult, result);
    QFETCH(int, step);

    FakeTransport transport;
    LVNServerMessageProxy proxy;
    proxy.setTransport(&transport);
    StashHandler handler(&proxy);
    DevKeyInfo key;
    key.devKey = QStringLiteral("fake");
    handler.setDevbaseInfo(key);
    // One section only, so request 4 is section(0) and the last of the sequence.
    QVERIFY(handler.writesoftspace(textBytes(2000), { QStringLiteral("A"), QStringLiteral("1") }));
    QList<QByteArray *> images;
    handler.getListofResuit(images);
    if (!write) {
        // An image in place first, written without faults.
        QSignalSpy written(&handler, &StashHandler::signal_writeEnded);
        handler.WriteHeader(key, *images.value(0));
        QVERIFY(written.wait(5000));
        QCOMPARE(written.first().at(0).value<StashResult>(), StashResult::Success);
        // The clean write used up requests 1 to 4; without the reset the read would begin at 5 and
        // the row's number would never come up.
        transport.requests = 0;
    }
    // Set only now, because a fault inserted earlier would hit the preparing write instead of the
    // read.
    transport.endings.insert(number, status);
    if (!taken)
        transport.notTaken = number;

    Ended ended;
    int finishedStep = -1;
    if (write) {
        connect(&handler, &StashHandler::signal_writeFinished, this,
                [&](bool, int at, bool) { finishedStep = at; });
        connect(&handler, &StashHandler::signal_writeEnded, this,
                [&](StashResult why, int at, bool) {
                    ended = { why, at };
                });
        handler.WriteHeader(key, *images.value(0));
    } else {
        connect(&handler, &StashHandler::signal_readFinished, this,
                [&](bool, int at) { finishedStep = at; });
        connect(&handler, &StashHandler::signal_readEnded, this, [&](StashResult why, int at) {
            ended = { why, at };
        });
        handler.readsoftspace();
    }
    // Runs the event loop until the step matches; a wrong step or a missing signal fails after 5
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(ended.step, step, 5000);
    QCOMPARE(ended.result, result);
    // The older pair of signals must name the same step as the pair that carries a result.
    QCOMPARE(finishedStep, step);
    // Nothing may follow the failed request: a table refused as request 3 leaves the count at 3.
    QCOMPARE(transport.requests, number);
}

// The queued answers and the waits need an event loop but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestStashTransport)
#include "tst_stashtransport.moc"
