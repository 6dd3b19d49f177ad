// The additions to the device sequences: verification after a write, retries of failed
// requests, long parts sent in pieces, and the progress and end reports.
#include "stashdevicerig.h"

#include <QtTest>

using namespace StashTestData;

namespace {

// A section record holds an address that includes this base, whereas the device counts from 0.
// offsetOfStep() subtracts it to get a device offset.
constexpr int spaceBase = 0x5000000;
constexpr int sectionCount = 3;
// Header, uncompressed section and table, then one request for each section: 6 in all when nothing
// is retried or split. A successful write reports sectionCount + 4 = 7 results, one more than its
// requests.
constexpr int writeRequests = 3 + sectionCount;

// Three sections of different lengths; the first one spans several kilobytes.
void storeSections(StashHandler &handler)
{
    // Gives lengths 5000, 700 and 1400. expectedSections() generates the same bytes again from the
    // same lengths and seeds, so the two have to be changed together.
    for (int i = 0; i < sectionCount; ++i)
        QVERIFY(handler.writesoftspace(i == 0 ? randomBytes(5000, 1) : textBytes(700 * i, i),
                                       { QStringLiteral("S%1").arg(i), QStringLiteral("2") }));
}

// The first device offset that the step writes.
qint64 offsetOfStep(const StashHandler &handler, int step)
{
    // Steps count from 1. The first three have fixed offsets, and step 4 is the first section:
    // step 5 looks up sectionList().at(1). The sections must be stored before this is called.
    if (step <= 3)
        return QList<qint64> { 0, 512, 1024 }.at(step - 1);
    return handler.sectionList().at(step - 4)->getAddr() - spaceBase;
}

QList<bool> failedAt(int step)
{
    // The steps before the failure report true, the failing one reports false, and nothing
    // follows: failedAt(2) is { true, false }.
    QList<bool> list = allTrue(step - 1);
    list << false;
    return list;
}

QList<QByteArray> expectedSections()
{
    return { randomBytes(5000, 1), textBytes(700, 1), textBytes(1400, 2) };
}

} // namespace

// Each test builds its own DeviceRig, so the request numbers in the write tests start at 1. A test
// that reads after writing has to allow for the requests already counted.
class TestStashTransfer : public QObject {
    Q_OBJECT

private slots:
    void verify_data();
    void verify();
    void writeRetries_data();
    void writeRetries();
    void readRetries_data();
    void readRetries();
    void progress_data();
    void progress();
};

// A device that alters written bytes fails the verified write at the step that wrote them,
// like a failed write; a clean device verifies; without verification nothing is read back.
void TestStashTransfer::verify_data()
{
    // 0 means that no byte is altered; otherwise this is the step whose range is hit.
    QTest::addColumn<int>("corruptStep");
    QTest::addColumn<bool>("verify");
    QTest::newRow("clean device") << 0 << true;
    QTest::newRow("header altered") << 1 << true;
    QTest::newRow("uncompressed section altered") << 2 << true;
    QTest::newRow("table altered") << 3 << true;
    QTest::newRow("second section altered") << 5 << true;
    // The same damage as in the row above, but the write must report full success, since the
    // device accepted the requests and nothing compares the bytes.
    QTest::newRow("altered, not verified") << 5 << false;
}

void TestStashTransfer::verify()
{
    QFETCH(int, corruptStep);
    QFETCH(bool, verify);
    DeviceRig rig;
    storeSections(rig.handler);
    rig.handler.setVerifyAfterWrite(verify);
    // Hits the fourth byte of the range, for example 1024 + 3 = 1027 for the table. It has to come
    // after storeSections(), which fixes where the sections lie.
    if (corruptStep > 0)
        rig.device.corruptWriteByte(offsetOfStep(rig.handler, corruptStep) + 3, 0x10);

    const WriteOutcome outcome = runWriteOutcome(rig.handler, rig.key);
    QVERIFY(!outcome.timedOut);
    const bool caught = verify && corruptStep > 0;
    QCOMPARE(outcome.results,
             QList<QList<bool>> { caught ? failedAt(corruptStep) : allTrue(sectionCount + 4) });
    QCOMPARE(outcome.finishedCount, 1);
    QVERIFY(!outcome.finishedBeforeResults);
    QCOMPARE(outcome.ok, !caught);
    QCOMPARE(outcome.failedStep, caught ? corruptStep : 0);
    QCOMPARE(outcome.verified, verify && !caught);

    // Every range is read back where it was written, in step order, up to the difference.
    const QList<SimulatedDevice::RequestRecord> log = rig.device.requestLog();
    // Reading back begins only after the sixth write, so read-back i stands at log index 6 + i.
    // Damage at step 5 gives 6 + 5 = 11 requests, a clean verified write 12, and an unverified one
    // 6.
    const int readBacks = !verify ? 0 : (caught ? corruptStep : writeRequests);
    QCOMPARE(log.size(), writeRequests + readBacks);
    for (int i = 0; i < readBacks; ++i) {
        const SimulatedDevice::RequestRecord &written = log.at(i);
        const SimulatedDevice::RequestRecord &read = log.at(writeRequests + i);
        QVERIFY(written.write && !read.write);
        QCOMPARE(read.offset, written.offset);
        QCOMPARE(read.length, written.length);
        QCOMPARE(read.allowance, written.allowance);
        QCOMPARE(read.devKey, rigDevKey);
    }
}

// (fault plan, retries) -> results: a failed or timed-out request is sent again, with
// the same tag, range and allowance, up to the retries of that request.
void TestStashTransfer::writeRetries_data()
{
    // The numbers in `failing` and `dropping` count every request sent, repeats included, so the
    // number of a later step shifts with each retry before it.
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<QList<int>>("dropping");
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QList<bool>>("expected");
    QTest::addColumn<int>("requests");
    const QList<int> none;
    const QList<bool> success = allTrue(sectionCount + 4);
    QTest::newRow("no retries: step 2 fails")
        << QList<int> { 2 } << none << 0 << false << failedAt(2) << 2;
    QTest::newRow("written on the retry")
        << QList<int> { 2 } << none << 1 << false << success << writeRequests + 1;
    // Request 3 is the repeat of request 2. With one retry the write gives up there, after 3
    // requests; with two, request 4 goes through.
    QTest::newRow("failed twice, one retry")
        << QList<int> { 2, 3 } << none << 1 << false << failedAt(2) << 3;
    QTest::newRow("failed twice, two retries")
        << QList<int> { 2, 3 } << none << 2 << false << success << writeRequests + 2;
    // Request 4 is the first section and 5 its repeat, so 6 is the second section's first try. One
    // retry is enough for both, because the count starts again for each request.
    QTest::newRow("each request its own retries")
        << QList<int> { 4, 6 } << none << 1 << false << success << writeRequests + 2;
    QTest::newRow("time-out retried")
        << none << QList<int> { 2 } << 1 << false << success << writeRequests + 1;
    // Request 8 is the second read-back. Its repeat makes 13 requests instead of 12.
    QTest::newRow("read-back retried") << QList<int> { writeRequests + 2 } << none << 1 << true
                                       << success << 2 * writeRequests + 1;
}

void TestStashTransfer::writeRetries()
{
    QFETCH(QList<int>, failing);
    QFETCH(QList<int>, dropping);
    QFETCH(int, retries);
    QFETCH(bool, verify);
    QFETCH(QList<bool>, expected);
    QFETCH(int, requests);
    DeviceRig rig;
    storeSections(rig.handler);
    rig.handler.setRequestRetries(retries);
    rig.handler.setVerifyAfterWrite(verify);
    for (int number : failing)
        rig.device.failRequest(number);
    for (int number : dropping)
        rig.device.dropRequest(number);

    const WriteOutcome outcome = runWriteOutcome(rig.handler, rig.key);
    QCOMPARE(outcome.results, QList<QList<bool>> { expected });
    QCOMPARE(outcome.finishedCount, 1);
    QCOMPARE(outcome.verified, verify && !expected.contains(false));
    const QList<SimulatedDevice::RequestRecord> log = rig.device.requestLog();
    QCOMPARE(log.size(), requests);
    // Request numbers start at 1 and log indexes at 0, so log.at(number - 1) is the failed request
    // and log.at(number) its repeat. A number equal to the log's size was the last request sent
    // and has no repeat to compare.
    for (int number : failing + dropping) {
        if (number >= log.size() || retries == 0)
            continue;
        const SimulatedDevice::RequestRecord &failed = log.at(number - 1);
        const SimulatedDevice::RequestRecord &again = log.at(number);
        QCOMPARE(again.tag, failed.tag);
        QCOMPARE(again.offset, failed.offset);
        QCOMPARE(again.length, failed.length);
        // The allowance is 1000 for each 256 bytes begun: a length of 700 gives two full blocks
        // and a rest, so 3000. A repeat gets the full amount again.
        QCOMPARE(again.allowance, 1000 * (failed.length / 256 + (failed.length % 256 ? 1 : 0)));
    }
    if (expected.contains(false))
        return;
    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    const ReadOutcome read = runRead(reader);
    QVERIFY(read.ok);
    QCOMPARE(read.sections, expectedSections());
}

void TestStashTransfer::readRetries_data()
{
    // `failing` counts from the start of the read, and a `failedStep` of 0 means that the read
    // succeeds.
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("failedStep");
    QTest::newRow("header fails, no retries") << 1 << 0 << 1;
    QTest::newRow("header read on the retry") << 1 << 1 << 0;
    QTest::newRow("table read on the retry") << 3 << 2 << 0;
    QTest::newRow("second section fails, no retries") << 5 << 0 << 5;
}

void TestStashTransfer::readRetries()
{
    QFETCH(int, failing);
    QFETCH(int, retries);
    QFETCH(int, failedStep);
    DeviceRig rig;
    storeSections(rig.handler);
    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { allTrue(sectionCount + 4) });
    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    reader.setRequestRetries(retries);
    // The device goes on counting from the write, which took 6 requests, so failing the read's
    // header means failing request 7.
    rig.device.failRequest(rig.device.requestCount() + failing);

    const ReadOutcome read = runRead(reader);
    QCOMPARE(read.finishedCount, 1);
    QCOMPARE(read.failedStep, failedStep);
    QCOMPARE(read.ok, failedStep == 0);
    if (read.ok)
        QCOMPARE(read.sections, expectedSections());
}

// Progress after every request that succeeded, on the handler's thread: its bytes add up
// to what the device log shows, request by request, and end at the total. Long parts go
// in pieces no longer than the limit, and the image still reads back.
void TestStashTransfer::progress_data()
{
    // 0 sends each part whole; otherwise no request may be longer than this many bytes.
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("verify");
    QTest::newRow("whole parts") << 0 << false;
    QTest::newRow("pieces of 1 KiB, read back") << 1024 << true;
}

void TestStashTransfer::progress()
{
    QFETCH(int, limit);
    QFETCH(bool, verify);
    DeviceRig rig;
    storeSections(rig.handler);
    rig.handler.setRequestSizeLimit(limit);
    rig.handler.setVerifyAfterWrite(verify);

    const WriteOutcome outcome = runWriteOutcome(rig.handler, rig.key);
    QCOMPARE(outcome.results, QList<QList<bool>> { allTrue(sectionCount + 4) });
    QCOMPARE(outcome.verified, verify);
    QVERIFY(!outcome.reportedOffThread);
    const QList<SimulatedDevice::RequestRecord> log = rig.device.requestLog();
    // No request fails in this test, so there is exactly one progress report per logged request,
    // and index i means the same request in both lists.
    QCOMPARE(outcome.progress.size(), log.size());
    qint64 done = 0;
    for (int i = 0; i < log.size(); ++i) {
        if (limit > 0)
            QVERIFY(log.at(i).length <= limit);
        done += log.at(i).length;
        QCOMPARE(outcome.progress.at(i).first, done);
        // The total must be right from the first report on, read-backs included, and not grow as
        // the write proceeds.
        QCOMPARE(outcome.progress.at(i).second, outcome.progress.last().second);
    }
    QCOMPARE(outcome.progress.last().second, done);
    // Unsplit, a verified write takes 12 requests. The first section's random bytes don't fit into
    // one piece of 1024, so there have to be more.
    if (limit > 0)
        QVERIFY(log.size() > 2 * writeRequests);

    // Drops the write's requests, so that the sum below covers the read alone.
    rig.device.clearRequestLog();
    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    QList<QPair<qint64, qint64>> readProgress;
    connect(&reader, &StashHandler::signal_sequenceProgress, [&](qint64 bytes, qint64 total) {
        readProgress.append({ bytes, total });
    });
    const ReadOutcome read = runRead(reader);
    QVERIFY(read.ok);
    QCOMPARE(read.sections, expectedSections());
    qint64 readBytes = 0;
    for (const SimulatedDevice::RequestRecord &request : rig.device.requestLog())
        readBytes += request.length;
    // The reader has no size limit of its own, so it needs one request per part even where the
    // image was written in pieces.
    QCOMPARE(readProgress.size(), writeRequests);
    QCOMPARE(readProgress.last(), qMakePair(readBytes, readBytes));
}

QTEST_GUILESS_MAIN(TestStashTransfer)
#include "tst_stashtransfer.moc"
