/*
 * Sends read and write packages through LVNServerMessageProxy to a SimulatedDevice and checks how
 * they end. A typical test plans faults on the device, builds a package with makeRead or
 * makeWrite, connects a Receiver to it and only then sends it, so that the completion can't be
 * missed. The device answers from its own thread and the completion is queued to the test's
 * thread, so tests wait with QTRY_COMPARE, which keeps the event loop running. The Receiver
 * releases the package in its slot and keeps copies of the results for the checks. Other tests
 * cover the storage file, teardown with requests in flight and the exchange of transports.
 */
#include "devicetransport.h"
#include "lvnservermessageproxy.h"
#include "packagebase.h"
#include "packagerequestreaddata.h"
#include "packagerequestwritedata.h"
#include "simulateddevice.h"
#include "simulateddevicetransport.h"
#include "tgprotocolparser.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString devKey = QStringLiteral("dev-1");
const unsigned char devIndex = 3;

// Because 7 is odd, the values repeat only after 256 bytes, so shifted or swapped data is noticed;
// seed 1 begins 1, 8, 15. Other seeds tell neighbouring writes apart.
QByteArray pattern(int length, int seed = 1)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// The allowance is the time a request may stay unanswered before it ends as timed out. Tests that
// plan a lost or late answer pass a short one.
PackageBase *makeRead(int offset, int length, int allowance = 1000)
{
    return TGProtocolParser::readTRELSoftwareSpace(devKey, devIndex, allowance,
                                                   QStringLiteral("readTag"), offset, length);
}

// The stated length is taken from the data itself; failedRequest calls the parser directly to make
// the two differ.
PackageBase *makeWrite(int offset, const QByteArray &data, int allowance = 1000)
{
    return TGProtocolParser::writeTRELSoftwareSpace(
        devKey, devIndex, allowance, QStringLiteral("writeTag"), false, offset, data.size(), data);
}

} // namespace

// Takes completions the way a host object does: through an automatic connection, releasing the
// package from inside the slot.
class Receiver : public QObject {
    Q_OBJECT

public:
    // Must be called before the package is sent. The string form is matched by its text at run
    // time, so the signature has to stay spelled like the signal's parameters; the pointer form is
    // checked by the compiler.
    void watch(PackageBase *package, bool bySignature = false)
    {
        if (bySignature)
            connect(package, SIGNAL(CompleteRequestEvent(void *, PackageBase *)), this,
                    SLOT(onComplete(void *, PackageBase *)));
        else
            connect(package, &PackageBase::CompleteRequestEvent, this, &Receiver::onComplete);
    }

    // A counter rather than a flag, so that a second completion of the same package shows up.
    int count = 0;
    bool success = false;
    TransferStatus status = TransferStatus::Pending;
    QByteArray data;
    QString tag;
    void *sender = nullptr;
    void *token = nullptr;
    QThread *thread = nullptr;

public slots:
    void onComplete(void *from, PackageBase *package)
    {
        ++count;
        thread = QThread::currentThread();
        sender = from;
        // Releasing first is deliberate: the reads below work only as long as the release is
        // deferred until control is back in the event loop.
        TGProtocolParser::DeletcPackage(package);
        // Still usable after the release until the slot returns.
        success = package->isPackageSuccess();
        status = package->transferStatus();
        tag = package->getTag();
        token = package->getUserToken();
        // The cast gives null for a write package, so data stays empty for writes.
        if (auto *read = qobject_cast<PackageRequestReadData *>(package))
            data = read->data();
    }
};

class TestProtocol : public QObject {
    Q_OBJECT

private slots:
    void writeThenReadBack();
    void outsideCapacity_data();
    void outsideCapacity();
    void failedRequest();
    void droppedRequest();
    void corruptedRead();
    void corruptedWrite();
    void powerCut_data();
    void powerCut();
    void delayedAnswer();
    void timeOutDropsLateAnswer();
    void completionOnCallersThread_data();
    void completionOnCallersThread();
    void releaseInsideCompletion();
    void undeliverable();
    void persistsThroughFile();
    void refusesOversizedFile();
    void destroyedWithRequestsInFlight();
    void packageDestroyedInFlight();
    void transferStatus_data();
    void transferStatus();
    void transports();
};

void TestProtocol::writeThenReadBack()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    QCOMPARE(device.capacity(), qint64(16 * 1024 * 1024));
    const QByteArray bytes = pattern(700);

    Receiver writer;
    PackageBase *write = makeWrite(8192, bytes, 3000);
    // Only the address serves as the token; the package hands the pointer back unchanged.
    int token = 0;
    write->setUserToken(&token);
    writer.watch(write);
    QVERIFY(proxy.sendWritePackage(write));
    QTRY_COMPARE(writer.count, 1);
    QVERIFY(writer.success);
    QCOMPARE(writer.tag, QStringLiteral("writeTag"));
    QCOMPARE(writer.token, static_cast<void *>(&token));
    QCOMPARE(writer.sender, static_cast<void *>(&proxy));

    // The read covers unwritten bytes on both sides, which read as zero.
    Receiver reader;
    PackageBase *read = makeRead(8000, 1000);
    reader.watch(read);
    QVERIFY(proxy.sendReadPackage(read));
    QTRY_COMPARE(reader.count, 1);
    QVERIFY(reader.success);
    // The read starts 8192 - 8000 = 192 bytes before the written block and ends 1000 - 192 - 700 =
    // 108 bytes after it.
    QCOMPARE(reader.data, QByteArray(192, '\0') + bytes + QByteArray(108, '\0'));

    const QList<SimulatedDevice::RequestRecord> log = device.requestLog();
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].write);
    QCOMPARE(log[0].devKey, devKey);
    QCOMPARE(log[0].devIndex, devIndex);
    QCOMPARE(log[0].allowance, 3000);
    QCOMPARE(log[0].tag, QStringLiteral("writeTag"));
    QCOMPARE(log[0].offset, 8192);
    QCOMPARE(log[0].length, 700);
    QVERIFY(!log[1].write);
    // Requests are numbered from 1 in the order they are sent; the fault plans in the other tests
    // use the same numbers.
    QCOMPARE(log[1].number, 2);
    QCOMPARE(log[1].length, 1000);
}

void TestProtocol::outsideCapacity_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("success");

    // 4000 + 96 is exactly the capacity of 4096, so this passes, while one byte more in the next
    // row fails.
    QTest::newRow("read up to the end") << false << 4000 << 96 << true;
    QTest::newRow("read across the end") << false << 4000 << 97 << false;
    QTest::newRow("read at the end") << false << 4096 << 1 << false;
    QTest::newRow("read at a negative offset") << false << -1 << 10 << false;
    QTest::newRow("read of negative length") << false << 0 << -1 << false;
    QTest::newRow("write up to the end") << true << 4000 << 96 << true;
    QTest::newRow("write across the end") << true << 4000 << 97 << false;
    // The end, 2147484000, is above the largest 32-bit int, 2147483647, so this row covers a range
    // whose end can't be computed as offset + length in int.
    QTest::newRow("write far beyond") << true << 2147483000 << 1000 << false;
    QTest::newRow("write at a negative offset") << true << -1 << 10 << false;
}

void TestProtocol::outsideCapacity()
{
    QFETCH(bool, write);
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(bool, success);

    SimulatedDevice device(4096);
    LVNServerMessageProxy proxy(&device);
    Receiver receiver;
    PackageBase *package = write ? makeWrite(offset, pattern(length)) : makeRead(offset, length);
    receiver.watch(package);
    // Sending succeeds even for ranges the device will refuse; the refusal arrives with the
    // completion.
    QVERIFY(write ? proxy.sendWritePackage(package) : proxy.sendReadPackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QCOMPARE(receiver.success, success);
    if (!write)
        QCOMPARE(receiver.data.size(), success ? length : 0);
    // A refused write must leave nothing behind, not even the 96 bytes that would have fitted
    // before the end.
    if (write && !success)
        QCOMPARE(device.peek(0, 4096), QByteArray(4096, '\0'));
}

void TestProtocol::failedRequest()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.failRequest(2);
    Receiver receivers[3];
    // All three are sent before any wait, so the planned failure must hit the second one alone
    // while others are in flight.
    for (int i = 0; i < 3; ++i) {
        PackageBase *package = makeWrite(100 * i, pattern(10, i + 1));
        receivers[i].watch(package);
        QVERIFY(proxy.sendWritePackage(package));
    }
    for (const Receiver &receiver : receivers)
        QTRY_COMPARE(receiver.count, 1);
    QVERIFY(receivers[0].success);
    QVERIFY(!receivers[1].success);
    QVERIFY(receivers[2].success);
    // The failed write was not carried out.
    QCOMPARE(device.peek(100, 10), QByteArray(10, '\0'));
    QCOMPARE(device.peek(200, 10), pattern(10, 3));

    // A write whose stated length differs from its bytes fails as well.
    Receiver mismatch;
    // This is request 4, so the failure planned for request 2 plays no part in it.
    PackageBase *package = TGProtocolParser::writeTRELSoftwareSpace(
        devKey, devIndex, 1000, QStringLiteral("writeTag"), false, 0, 5, pattern(10));
    mismatch.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    QTRY_COMPARE(mismatch.count, 1);
    QVERIFY(!mismatch.success);
}

void TestProtocol::droppedRequest()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.dropRequest(1);
    Receiver receiver;
    // With the request dropped no answer comes, so the allowance of 30 is what ends it.
    PackageBase *package = makeWrite(0, pattern(10), 30);
    receiver.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QVERIFY(!receiver.success);
    // Waiting on past the allowance gives a second completion time to show up.
    QTest::qWait(60);
    QCOMPARE(receiver.count, 1);
    QCOMPARE(device.peek(0, 10), QByteArray(10, '\0'));
}

void TestProtocol::corruptedRead()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    const QByteArray bytes = pattern(512);
    QVERIFY(device.poke(0, bytes));
    device.corruptReadByte(30);
    // Byte 600 lies outside the first read, which covers 0 to 511, so only byte 30 is altered
    // there. The second read covers 31 to 630 and meets only this one.
    device.corruptReadByte(600, 0x01);

    Receiver receiver;
    PackageBase *package = makeRead(0, 512);
    receiver.watch(package);
    QVERIFY(proxy.sendReadPackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QVERIFY(receiver.success);
    QByteArray expected = bytes;
    // Without a mask every bit of the chosen byte is inverted.
    expected[30] = char(~quint8(bytes[30]));
    QCOMPARE(receiver.data, expected);
    // The fault alters the answer only; the stored bytes stay as they were.
    QCOMPARE(device.peek(0, 512), bytes);

    // A read that starts after the chosen byte is left alone; one that covers it is not.
    Receiver later;
    package = makeRead(31, 600);
    later.watch(package);
    QVERIFY(proxy.sendReadPackage(package));
    QTRY_COMPARE(later.count, 1);
    QByteArray expectedLater = device.peek(31, 600);
    // Device offset 600 is index 600 - 31 = 569 of this read.
    expectedLater[600 - 31] = char(quint8(expectedLater[600 - 31]) ^ 0x01);
    QCOMPARE(later.data, expectedLater);
}

// A planned write fault stores the chosen byte altered; the request still succeeds.
void TestProtocol::corruptedWrite()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.corruptWriteByte(105, 0x0F);
    Receiver receiver;
    PackageBase *package = makeWrite(100, pattern(10));
    receiver.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QVERIFY(receiver.success);
    QByteArray expected = pattern(10);
    // Device offset 105 is index 5 of a write that starts at 100.
    expected[5] = char(quint8(expected[5]) ^ 0x0F);
    QCOMPARE(device.peek(100, 10), expected);
}

// The power goes after request 2: with a tear, only its first bytes land (in the file too)
// and it fails; later requests fail at once, until the faults are cleared.
void TestProtocol::powerCut_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("after the request") << -1;
    QTest::newRow("torn after 3 bytes") << 3;
    QTest::newRow("torn before any byte") << 0;
}

void TestProtocol::powerCut()
{
    QFETCH(int, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.bin"));
    SimulatedDevice device;
    QVERIFY(device.setStorageFile(path));
    LVNServerMessageProxy proxy(&device);
    device.cutPowerAfter(2, bytes);
    Receiver receivers[4];
    for (int i = 0; i < 3; ++i) {
        PackageBase *package = makeWrite(100 * i, pattern(10, i + 1));
        receivers[i].watch(package);
        QVERIFY(proxy.sendWritePackage(package));
        // Waiting for each request before sending the next fixes which of them come before and
        // after the cut.
        QTRY_COMPARE(receivers[i].count, 1);
    }
    PackageBase *read = makeRead(0, 10);
    receivers[3].watch(read);
    QVERIFY(proxy.sendReadPackage(read));
    QTRY_COMPARE(receivers[3].count, 1);

    QVERIFY(receivers[0].success);
    // Request 2 succeeds only in the row with -1, where the power goes once it has been carried
    // out in full.
    QCOMPARE(receivers[1].success, bytes < 0);
    QVERIFY(!receivers[2].success);
    QVERIFY(!receivers[3].success);
    const int landed = bytes < 0 ? 10 : bytes;
    // With a tear after 3 bytes, the first 3 bytes of the pattern are followed by 7 zeros.
    QByteArray expected = pattern(10, 2).left(landed) + QByteArray(10 - landed, '\0');
    QCOMPARE(device.peek(100, 10), expected);
    QCOMPARE(device.peek(200, 10), QByteArray(10, '\0'));
    // The file is read while the device still exists, so the landed bytes must have been saved by
    // the time the requests completed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().mid(100, landed), pattern(10, 2).left(landed));

    device.clearFaults();
    Receiver after;
    PackageBase *again = makeWrite(200, pattern(10, 3));
    after.watch(again);
    QVERIFY(proxy.sendWritePackage(again));
    QTRY_COMPARE(after.count, 1);
    QVERIFY(after.success);
}

void TestProtocol::delayedAnswer()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.setAnswerDelay(60);
    Receiver receiver;
    // The allowance of 1000 is well above the delay of 60, so the late answer still counts as
    // success.
    PackageBase *package = makeWrite(0, pattern(10));
    receiver.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    QTest::qWait(20);
    QCOMPARE(receiver.count, 0);
    QTRY_COMPARE(receiver.count, 1);
    QVERIFY(receiver.success);
}

void TestProtocol::timeOutDropsLateAnswer()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.delayRequest(1, 80);
    Receiver receiver;
    // The allowance of 20 runs out long before the answer, which is held back for 80.
    PackageBase *package = makeWrite(64, pattern(16), 20);
    receiver.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QVERIFY(!receiver.success);
    // The device still carries the write out late; its answer goes nowhere.
    QTRY_COMPARE(device.peek(64, 16), pattern(16));
    // The wait starts once the bytes have landed, so an answer sent after them would still be
    // counted.
    QTest::qWait(30);
    QCOMPARE(receiver.count, 1);
}

void TestProtocol::completionOnCallersThread_data()
{
    QTest::addColumn<bool>("bySignature");
    QTest::newRow("member-function pointer") << false;
    QTest::newRow("signature string") << true;
}

void TestProtocol::completionOnCallersThread()
{
    QFETCH(bool, bySignature);
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    // Without this the test would prove nothing: completions have to start on a thread other than
    // the receiver's.
    QVERIFY(device.deviceThread() != QThread::currentThread());

    Receiver receiver;
    PackageBase *package = makeRead(0, 16);
    // Connected first, so that it has run before the queued completion is posted.
    std::atomic<QThread *> emittingThread { nullptr };
    // A direct connection runs the lambda on the thread that emits the signal. The pointer is
    // atomic because that thread writes it and the test's thread reads it.
    connect(
        package, &PackageBase::CompleteRequestEvent, package,
        [&emittingThread]() { emittingThread = QThread::currentThread(); }, Qt::DirectConnection);
    receiver.watch(package, bySignature);
    QVERIFY(proxy.sendReadPackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QCOMPARE(receiver.thread, QThread::currentThread());
    QCOMPARE(emittingThread.load(), device.deviceThread());
}

void TestProtocol::releaseInsideCompletion()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    Receiver receiver;
    PackageBase *package = makeRead(0, 16);
    // QPointer becomes null when the object is destroyed. The check below has to wait because the
    // deletion happens in the event loop, after the slot has returned.
    QPointer<PackageBase> guard(package);
    receiver.watch(package);
    QVERIFY(proxy.sendReadPackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(receiver.data.size(), 16);

    TGProtocolParser::DeletcPackage(nullptr);
}

void TestProtocol::undeliverable()
{
    LVNServerMessageProxy noDevice;
    Receiver lost;
    PackageBase *package = makeRead(0, 16);
    lost.watch(package);
    // A refused send still completes the package as failed, so a host waiting for the signal isn't
    // left hanging. The second attempt is refused as well and must not complete it again.
    QVERIFY(!noDevice.sendReadPackage(package));
    QVERIFY(!noDevice.sendReadPackage(package));
    QVERIFY(!noDevice.sendReadPackage(nullptr));
    QTRY_COMPARE(lost.count, 1);
    QVERIFY(!lost.success);

    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    Receiver wrongKind;
    package = makeWrite(0, pattern(4));
    wrongKind.watch(package);
    // A write package given to the read call is refused and completed by the proxy; the device
    // never counts a request.
    QVERIFY(!proxy.sendReadPackage(package));
    QTRY_COMPARE(wrongKind.count, 1);
    QVERIFY(!wrongKind.success);
    QCOMPARE(device.requestCount(), 0);

    // A package is handed over once.
    Receiver twice;
    package = makeWrite(0, pattern(4));
    twice.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    // The refused second call must not disturb the request already under way, which still succeeds
    // once.
    QVERIFY(!proxy.sendWritePackage(package));
    QTRY_COMPARE(twice.count, 1);
    QVERIFY(twice.success);
    QTest::qWait(20);
    QCOMPARE(twice.count, 1);
    QCOMPARE(device.requestCount(), 1);
}

void TestProtocol::persistsThroughFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("space.bin"));
    const QByteArray bytes = pattern(3000);
    {
        // The inner scope destroys the first device, so the second can get the bytes only from the
        // file.
        SimulatedDevice device;
        QVERIFY(device.setStorageFile(path));
        LVNServerMessageProxy proxy(&device);
        Receiver receiver;
        PackageBase *package = makeWrite(8192, bytes, 12000);
        receiver.watch(package);
        QVERIFY(proxy.sendWritePackage(package));
        QTRY_COMPARE(receiver.count, 1);
        QVERIFY(receiver.success);
    }
    QVERIFY(QFile::exists(path));

    SimulatedDevice device;
    // A new device starts out zeroed; attaching the file is what loads the earlier contents.
    QCOMPARE(device.peek(8192, 16), QByteArray(16, '\0'));
    QVERIFY(device.setStorageFile(path));
    QCOMPARE(device.storageFile(), path);
    LVNServerMessageProxy proxy(&device);
    Receiver receiver;
    PackageBase *package = makeRead(8192, bytes.size(), 12000);
    receiver.watch(package);
    QVERIFY(proxy.sendReadPackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QCOMPARE(receiver.data, bytes);

    // Detached from the file, the device keeps its contents but stops saving.
    QVERIFY(device.setStorageFile(QString()));
    QVERIFY(device.poke(0, pattern(4)));
    SimulatedDevice third;
    QVERIFY(third.setStorageFile(path));
    // The third device sees zeros at offset 0, since the last poke came after the detachment, but
    // still finds the block saved earlier.
    QCOMPARE(third.peek(0, 4), QByteArray(4, '\0'));
    QCOMPARE(third.peek(8192, bytes.size()), bytes);
}

void TestProtocol::refusesOversizedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 5000 bytes don't fit into the device of 4096 created below.
    QCOMPARE(file.write(pattern(5000)), qint64(5000));
    file.close();

    SimulatedDevice device(4096);
    // Contents of its own are put in first, to show that the refused file leaves them alone.
    QVERIFY(device.poke(0, pattern(8, 9)));
    QVERIFY(!device.setStorageFile(path));
    QVERIFY(!device.errorString().isEmpty());
    QVERIFY(device.storageFile().isEmpty());
    QCOMPARE(device.peek(0, 8), pattern(8, 9));
}

void TestProtocol::destroyedWithRequestsInFlight()
{
    auto device = std::make_unique<SimulatedDevice>();
    auto proxy = std::make_unique<LVNServerMessageProxy>(device.get());
    device->dropRequest(1);
    // The answer delay of 5000 and the allowances of 10000 lie far beyond the teardown, so it is
    // the teardown that has to end both requests.
    device->setAnswerDelay(5000);
    Receiver dropped;
    Receiver slow;
    PackageBase *package = makeRead(0, 16, 10000);
    dropped.watch(package);
    QVERIFY(proxy->sendReadPackage(package));
    package = makeWrite(0, pattern(16), 10000);
    slow.watch(package);
    QVERIFY(proxy->sendWritePackage(package));
    // Gives the device's thread time to take both requests before everything is destroyed.
    QTest::qWait(10);

    proxy.reset();
    device.reset();
    // Both end once, as failed, after the device has gone.
    QTRY_COMPARE(dropped.count, 1);
    QTRY_COMPARE(slow.count, 1);
    QVERIFY(!dropped.success);
    QVERIFY(!slow.success);
    QTest::qWait(20);
    QCOMPARE(dropped.count + slow.count, 2);
}

void TestProtocol::packageDestroyedInFlight()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.setAnswerDelay(20);
    for (int i = 0; i < 20; ++i) {
        PackageBase *package = makeRead(0, 1024, 1000);
        QVERIFY(proxy.sendReadPackage(package));
        // The package is deleted while its answer is still to come, without a release through the
        // parser and with nobody connected.
        delete package;
    }
    // Answers to packages that are gone are dropped; the device keeps working.
    device.setAnswerDelay(0);
    Receiver receiver;
    PackageBase *package = makeRead(0, 16);
    receiver.watch(package);
    QVERIFY(proxy.sendReadPackage(package));
    QTRY_COMPARE(receiver.count, 1);
    QVERIFY(receiver.success);
    // Longer than the answer delay of 20, so late answers to the deleted packages arrive while the
    // proxy and device still exist.
    QTest::qWait(40);
}

void TestProtocol::transferStatus_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<TransferStatus>("status");
    QTest::addColumn<QString>("name");
    QTest::newRow("carried out") << "" << TransferStatus::Completed << "Completed";
    QTest::newRow("refused as planned") << "fail" << TransferStatus::Error << "Error";
    QTest::newRow("outside the capacity") << "outside" << TransferStatus::Error << "Error";
    QTest::newRow("no answer") << "drop" << TransferStatus::TimedOut << "TimedOut";
    // An allowance of 0 ends as timed out even though the device is in working order.
    QTest::newRow("no time budget") << "no budget" << TransferStatus::TimedOut << "TimedOut";
    QTest::newRow("power lost before") << "power" << TransferStatus::NoDevice << "NoDevice";
    QTest::newRow("torn by a power cut") << "torn" << TransferStatus::NoDevice << "NoDevice";
    QTest::newRow("no device") << "no device" << TransferStatus::NoDevice << "NoDevice";
    QTest::newRow("device destroyed") << "destroyed" << TransferStatus::NoDevice << "NoDevice";
}

void TestProtocol::transferStatus()
{
    QFETCH(QString, fault);
    QFETCH(TransferStatus, status);
    QFETCH(QString, name);
    // Held by pointer so that one row can destroy the device in the middle of the test while the
    // proxy lives on.
    auto device = std::make_unique<SimulatedDevice>(4096);
    LVNServerMessageProxy proxy(fault == QLatin1String("no device") ? nullptr : device.get());
    // Rows without a branch here plan no fault: their outcome comes from the offset, the allowance
    // or the null device.
    if (fault == QLatin1String("fail"))
        device->failRequest(1);
    else if (fault == QLatin1String("drop"))
        device->dropRequest(1);
    else if (fault == QLatin1String("power"))
        device->cutPowerAfter(1);
    else if (fault == QLatin1String("torn"))
        device->cutPowerAfter(1, 2);
    else if (fault == QLatin1String("destroyed"))
        device->setAnswerDelay(10000);
    if (fault == QLatin1String("power")) {
        // The request before the cut is carried out; ours finds the device without power.
        Receiver before;
        PackageBase *first = makeWrite(0, pattern(4));
        before.watch(first);
        QVERIFY(proxy.sendWritePackage(first));
        QTRY_COMPARE(before.count, 1);
        QCOMPARE(before.status, TransferStatus::Completed);
    }
    // 4090 + 10 = 4100 runs past the capacity of 4096.
    const int offset = fault == QLatin1String("outside") ? 4090 : 0;
    // Long enough for the destroyed device to go before the request could time out.
    const int allowance = fault == QLatin1String("no budget") ? 0
        : fault == QLatin1String("destroyed")                 ? 60000
                                                              : 30;
    PackageBase *package = makeWrite(offset, pattern(10), allowance);
    QCOMPARE(package->transferStatus(), TransferStatus::Pending);
    Receiver receiver;
    receiver.watch(package);
    // The return value is left unchecked because it differs between rows: without a device the
    // send is refused, yet the package completes all the same.
    proxy.sendWritePackage(package);
    if (fault == QLatin1String("destroyed")) {
        // The device is destroyed only after it has taken the request, so the row covers a request
        // in flight and not one that finds no device.
        QTRY_COMPARE(device->requestCount(), 1);
        device.reset();
    }
    QTRY_COMPARE(receiver.count, 1);
    QCOMPARE(receiver.status, status);
    QCOMPARE(receiver.success, status == TransferStatus::Completed);
    QCOMPARE(QString::fromLatin1(transferStatusName(status)), name);
}

// A transport that takes nothing, and counts what it was offered.
class RefusingTransport : public DeviceTransport {
public:
    int offered = 0;
    // Returning false tells the proxy that the package wasn't taken; the proxy then completes it
    // with NoDevice.
    bool submit(PackageBase *, void *) override
    {
        ++offered;
        return false;
    }
};

void TestProtocol::transports()
{
    // As a host built against the first release makes it: the device gets a transport.
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    QCOMPARE(proxy.device(), &device);
    auto *own = qobject_cast<SimulatedDeviceTransport *>(proxy.transport());
    QVERIFY(own);
    QCOMPARE(own->device(), &device);
    // Notices when the transport the proxy made for itself is destroyed, which setTransport below
    // has to do at once.
    QPointer<DeviceTransport> watched(own);

    // Another transport takes its place; the proxy's own goes.
    RefusingTransport refusing;
    proxy.setTransport(&refusing);
    QCOMPARE(proxy.transport(), &refusing);
    // The device is reached through the proxy's own transport, so with another one in place there
    // is none to report.
    QCOMPARE(proxy.device(), nullptr);
    QVERIFY(watched.isNull());
    Receiver notTaken;
    PackageBase *package = makeRead(0, 16);
    notTaken.watch(package);
    QVERIFY(!proxy.sendReadPackage(package));
    QTRY_COMPARE(notTaken.count, 1);
    QCOMPARE(notTaken.status, TransferStatus::NoDevice);
    // The transport was asked exactly once, and the device behind the former transport saw
    // nothing.
    QCOMPARE(refusing.offered, 1);
    QCOMPARE(device.requestCount(), 0);

    // Back to the device; a transport that has gone leaves none.
    proxy.setDevice(&device);
    QCOMPARE(proxy.device(), &device);
    Receiver carried;
    package = makeWrite(0, pattern(8));
    carried.watch(package);
    QVERIFY(proxy.sendWritePackage(package));
    QTRY_COMPARE(carried.count, 1);
    QCOMPARE(carried.status, TransferStatus::Completed);
    {
        RefusingTransport gone;
        // The proxy doesn't own this transport. It is destroyed at the end of the scope, and the
        // proxy has to forget the pointer by itself.
        proxy.setTransport(&gone);
    }
    QCOMPARE(proxy.transport(), nullptr);
    Receiver lost;
    package = makeRead(0, 8);
    lost.watch(package);
    QVERIFY(!proxy.sendReadPackage(package));
    QTRY_COMPARE(lost.count, 1);
    QCOMPARE(lost.status, TransferStatus::NoDevice);
}

QTEST_GUILESS_MAIN(TestProtocol)

#include "tst_protocol.moc"
