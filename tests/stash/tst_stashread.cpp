// Reading the software space back through the simulated device: the signals a host sees,
// the checks of every step, crafted headers, time-outs, decoding without the device, and
// the threads on which completions arrive.
#include "sectiontablecheck.h"
#include "stashcraftedimage.h"
#include "stashdevicerig.h"

#include "packagebase.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace StashTestData;

namespace {

const QByteArray dataA = textBytes(3000, 1);
const QByteArray dataB = randomBytes(2000, 8);

// Sections "B" then "A", written to the rig's device.
void writeBA(DeviceRig &rig)
{
    QVERIFY(rig.handler.writesoftspace(dataB, { QStringLiteral("B"), QStringLiteral("2") }));
    QVERIFY(rig.handler.writesoftspace(dataA, { QStringLiteral("A"), QStringLiteral("1") }));
    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { allTrue(6) });
    rig.device.clearRequestLog();
}

QByteArray littleEndian(quint32 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Replaces header bytes and stores the header with a checksum that matches again.
void patchHeader(SimulatedDevice &device, int offset, const QByteArray &bytes)
{
    QByteArray header = device.peek(0, 512);
    header.replace(offset, bytes.size(), bytes);
    header.replace(4, 2, littleEndian(sum16(header.mid(6)), 2));
    QVERIFY(device.poke(0, header));
}

// Stores another uncompressed section, described by a consistent header.
void patchUncompressed(SimulatedDevice &device, const QByteArray &section)
{
    QVERIFY(device.poke(512, section + QByteArray(512 - section.size(), '\0')));
    patchHeader(device, 8, littleEndian(section.size(), 2) + littleEndian(sum16(section), 2));
}

QString order(const ReadOutcome &outcome)
{
    return outcome.signalOrder.join(',');
}

} // namespace

class TestStashRead : public QObject {
    Q_OBJECT

private slots:
    void readBack();
    void failures_data();
    void failures();
    void craftedImages_data();
    void craftedImages();
    void craftedTables_data();
    void craftedTables();
    void sectionsNotKept_data();
    void sectionsNotKept();
    void timeOut();
    void withoutProxy();
    void decodeWithoutDevice_data();
    void decodeWithoutDevice();
    void completionsOnHandlerThread();
};

// Sections "B" and "A" read back by another handler as two arrays, A's first, after
// exactly three empty signals; the arrays stay valid until a read reaches the table.
void TestStashRead::readBack()
{
    DeviceRig rig;
    writeBA(rig);
    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    QList<QByteArray *> kept;
    connect(&reader, &StashHandler::signal_retureReadResult,
            [&kept](QList<QByteArray *> list) { kept += list; });

    const ReadOutcome outcome = runRead(reader);
    QCOMPARE(order(outcome), QStringLiteral("E,E,E,L,F"));
    QVERIFY(!outcome.reportedDuringStart);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.failedStep, 0);
    QCOMPARE(outcome.sections, (QList<QByteArray> { dataA, dataB }));

    const QList<SimulatedDevice::RequestRecord> log = rig.device.requestLog();
    QCOMPARE(log.size(), 5);
    const QStringList tags { "SpaceHeadtag", "SpaceUncompressed", "spacecompressedFileinfo",
                             "spacecompressedFile", "spacecompressedFile" };
    const QList<int> lengths { 512, 7, rig.handler.builtFileInfo()->size(),
                               rig.handler.sectionList().at(0)->getDestLength(),
                               rig.handler.sectionList().at(1)->getDestLength() };
    for (int i = 0; i < log.size(); ++i) {
        QVERIFY(!log.at(i).write);
        QCOMPARE(log.at(i).tag, tags.at(i));
        QCOMPARE(log.at(i).devKey, rigDevKey);
        QCOMPARE(log.at(i).length, lengths.at(i));
        QCOMPARE(log.at(i).allowance, 1000 * ((lengths.at(i) + 255) / 256));
    }
    QCOMPARE(log.at(3).offset, 8192);

    // A read failing at the header leaves the arrays alone.
    rig.device.failRequest(rig.device.requestCount() + 1);
    QCOMPARE(order(runRead(reader)), QStringLiteral("E,F"));
    const QList<QByteArray *> lastList = kept.mid(kept.size() - 2);
    QCOMPARE(*lastList.at(0), dataA);
    QCOMPARE(*lastList.at(1), dataB);
}

// Each way a step can fail, with the signals a host sees and the step in the final report.
// A checksum mismatch after the header emits no empty list of its own.
void TestStashRead::failures_data()
{
    QTest::addColumn<int>("corrupt"); // 0 none, 1 header byte 30, 2 uncompressed, 3 table,
                                      // 4 first section, 5 second section
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("reports");
    QTest::addColumn<int>("step");
    QTest::newRow("header byte 30 flipped") << 1 << 0 << "E,F" << 1;
    QTest::newRow("uncompressed section byte") << 2 << 0 << "E,F" << 2;
    QTest::newRow("table byte") << 3 << 0 << "E,E,F" << 3;
    QTest::newRow("first section byte") << 4 << 0 << "E,E,E,F" << 4;
    QTest::newRow("second section byte") << 5 << 0 << "E,E,E,F" << 5;
    QTest::newRow("header request fails") << 0 << 1 << "E,F" << 1;
    QTest::newRow("uncompressed request fails") << 0 << 2 << "E,E,F" << 2;
    QTest::newRow("table request fails") << 0 << 3 << "E,E,E,F" << 3;
    QTest::newRow("first section request fails") << 0 << 4 << "E,E,E,E,F" << 4;
    QTest::newRow("second section request fails") << 0 << 5 << "E,E,E,E,F" << 5;
}

void TestStashRead::failures()
{
    QFETCH(int, corrupt);
    QFETCH(int, failing);
    QFETCH(QString, reports);
    QFETCH(int, step);
    DeviceRig rig;
    writeBA(rig);
    const SectionFormat *first = rig.handler.sectionList().at(0);
    const QList<qint64> offsets {
        0, 30, 514, 1024 + 3, 8192 + 3, 8192 + first->getDestLength() + 1
    };
    if (corrupt)
        rig.device.corruptReadByte(offsets.at(corrupt));
    if (failing)
        rig.device.failRequest(rig.device.requestCount() + failing);

    const ReadOutcome outcome = runRead(rig.handler);
    QCOMPARE(order(outcome), reports);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.failedStep, step);
    QVERIFY(!rig.handler.isSequenceRunning());
}

// Headers and uncompressed sections that carry right checksums but wrong contents:
// which request is made, and where the read ends.
void TestStashRead::craftedImages_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("uncompressed");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("lastOffset");
    QTest::addColumn<int>("lastLength");
    QTest::addColumn<QString>("reports");
    QTest::addColumn<int>("step");
    const QByteArray none;
    const QByteArray props = QByteArray::fromHex("5d00000001");
    QTest::newRow("uncompressed length 0 asks for 512 bytes")
        << 8 << QByteArray(2, '\0') << none << 2 << 512 << 512 << "E,E,F" << 2;
    QTest::newRow("table length 0 asks for 1 byte")
        << 12 << QByteArray(4, '\0') << none << 3 << 1024 << 1 << "E,E,E,F" << 3;
    QTest::newRow("table length beyond the limit is not asked for")
        << 12 << QByteArray::fromHex("ffffff7f") << none << 2 << 512 << 7 << "E,E,E,F" << 3;
    QTest::newRow("table text length beyond the limit")
        << 16 << QByteArray::fromHex("ffffffff") << none << 3 << 1024 << -1 << "E,E,E,F" << 3;
    QTest::newRow("property count 6")
        << -1 << none << QByteArray::fromHex("0600") + props << 2 << 512 << 7 << "E,E,F" << 2;
    QTest::newRow("uncompressed section of 3 bytes")
        << -1 << none << QByteArray::fromHex("05005d") << 2 << 512 << 3 << "E,E,F" << 2;
    // Longer than its room, it overlaps the table (here by the table's first byte, which a
    // stream always has as 0): refused although its checksum holds.
    QTest::newRow("uncompressed section of 513 bytes")
        << -1 << none << QByteArray::fromHex("05005d00000001") + QByteArray(506, '\0') << 2 << 512
        << 513 << "E,E,F" << 2;
}

void TestStashRead::craftedImages()
{
    QFETCH(int, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, uncompressed);
    QFETCH(int, requests);
    QFETCH(int, lastOffset);
    QFETCH(int, lastLength);
    QFETCH(QString, reports);
    QFETCH(int, step);
    DeviceRig rig;
    writeBA(rig);
    if (field >= 0)
        patchHeader(rig.device, field, bytes);
    if (!uncompressed.isEmpty())
        patchUncompressed(rig.device, uncompressed);

    const ReadOutcome outcome = runRead(rig.handler);
    QCOMPARE(order(outcome), reports);
    QCOMPARE(outcome.failedStep, step);
    const QList<SimulatedDevice::RequestRecord> log = rig.device.requestLog();
    QCOMPARE(log.size(), requests);
    QCOMPARE(log.last().offset, lastOffset);
    if (lastLength >= 0)
        QCOMPARE(log.last().length, lastLength);
}

// Tables whose records cannot describe one image are refused at step 3, before any section
// is read; a section whose stream or strong check disagrees fails at its own step. One
// stream listed under several names is decompressed once and shared.
void TestStashRead::craftedTables_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("sectionRequests");
    QTest::newRow("one type, different data") << "conflict" << 3 << 0;
    QTest::newRow("one type, the same data twice") << "copies" << 0 << 2;
    QTest::newRow("a section beyond the bound") << "bound" << 3 << 0;
    QTest::newRow("one stream under 17 names of 64 MiB") << "names" << 3 << 0;
    QTest::newRow("beyond the host's bound") << "host bound" << 3 << 0;
    QTest::newRow("within a raised bound") << "raised bound" << 0 << 1;
    QTest::newRow("record without FileType") << "no FileType" << 3 << 0;
    QTest::newRow("Version a number") << "Version 5" << 3 << 0;
    QTest::newRow("table without the strong check") << "no check" << 0 << 1;
    QTest::newRow("strong check differs") << "swapped" << 4 << 1;
    QTest::newRow("stream longer than its data") << "trailing" << 4 << 1;
    QTest::newRow("one stream under three names") << "shared" << 0 << 3;
}

void TestStashRead::craftedTables()
{
    QFETCH(QString, fixture);
    QFETCH(int, step);
    QFETCH(int, sectionRequests);
    DeviceRig rig;
    const QByteArray data = textBytes(4000, 2);
    QByteArray swapped = data;
    swapped[100] = data.at(101);
    swapped[101] = data.at(100);
    QByteArray stream;
    QVERIFY(rig.handler.CompressData(data, &stream));
    const int next = 8192 + stream.size();
    QList<CraftedRecord> records { crafted("A", "1", 8192, data) };
    if (fixture == "conflict") {
        records << crafted("A", "2", next, dataA);
    } else if (fixture == "copies") {
        records << crafted("A", "2", next, data);
    } else if (fixture == "bound") {
        records[0].srcLength = 256 * 1024 * 1024 + 1;
    } else if (fixture == "names") {
        records.clear();
        for (int i = 0; i < 17; ++i) {
            records << crafted(QStringLiteral("T%1").arg(i), "1", 8192, data);
            records.last().srcLength = 64 * 1024 * 1024;
        }
    } else if (fixture == "host bound") {
        rig.handler.setReadLimits(StashReadLimits::upTo(data.size() - 1));
    } else if (fixture == "raised bound") {
        rig.handler.setReadLimits(StashReadLimits::upTo(data.size()));
    } else if (fixture.startsWith("no ") || fixture.startsWith("Version")) {
        // edited in the text below
    } else if (fixture == "no check") {
        records[0].crc = "-";
    } else if (fixture == "swapped") {
        records[0].crc = DataCheck::text(swapped);
    } else if (fixture == "trailing") {
        records[0].stream = stream + "xyz";
    } else {
        records = { crafted("X", "1", 8192, data), crafted("Y", "1", 8192, data),
                    crafted("Z", "1", 8192, data) };
    }
    const QByteArray image = craftImage(rig.handler, records, [&](const QByteArray &text) {
        if (fixture == "no FileType")
            return withField(text, 0, "FileType", QJsonValue(QJsonValue::Undefined));
        if (fixture == "Version 5")
            return withField(text, 0, "Version", QJsonValue(5));
        return text;
    });
    QVERIFY(!image.isEmpty());
    QVERIFY(rig.device.poke(0, image));

    const ReadOutcome outcome = runRead(rig.handler);
    QCOMPARE(outcome.failedStep, step);
    QCOMPARE(outcome.ok, step == 0);
    QCOMPARE(rig.device.requestLog().size(), 3 + sectionRequests);
    // A table beyond the bounds is told apart from damage by the table it left.
    const bool beyond = fixture == "bound" || fixture == "names" || fixture == "host bound";
    QCOMPARE(SectionTableCheck::beyondLimits(rig.handler.sectionList(), rig.handler.readLimits())
                 .isEmpty(),
             !beyond);
    if (step != 0)
        return;
    QCOMPARE(outcome.sections.size(), fixture == "shared" ? 3 : 1);
    for (const QByteArray &section : outcome.sections)
        QCOMPARE(section, data);
    if (fixture == "shared") {
        // The handler's arrays share the one decompressed copy.
        QByteArray first;
        QVERIFY(rig.handler.GetSpecFileInfo("X", "1", first));
        QByteArray third;
        QVERIFY(rig.handler.GetSpecFileInfo("Z", "1", third));
        QCOMPARE(first.constData(), third.constData());
    }
}

// A read that keeps no sections reports each type once, as soon as its first record checks
// out, with the data a keeping read returns, and holds none of them afterwards; shared
// streams and later records of a type are checked as a keeping read checks them.
void TestStashRead::sectionsNotKept_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("types"); // reported, in order
    QTest::newRow("two types") << "two" << 0 << QStringList { "B", "A" };
    QTest::newRow("one type twice") << "copies" << 0 << QStringList { "A" };
    QTest::newRow("one stream under three names") << "shared" << 0 << QStringList { "X", "Y", "Z" };
    QTest::newRow("strong check differs at the second") << "swapped" << 5 << QStringList { "B" };
}

void TestStashRead::sectionsNotKept()
{
    QFETCH(QString, fixture);
    QFETCH(int, step);
    QFETCH(QStringList, types);
    const QByteArray data = textBytes(4000, 2);
    QByteArray swapped = data;
    swapped[100] = data.at(101);
    swapped[101] = data.at(100);
    for (const bool keep : { true, false }) {
        DeviceRig rig;
        rig.handler.setKeepReadSections(keep);
        QByteArray stream;
        QVERIFY(rig.handler.CompressData(data, &stream));
        QList<CraftedRecord> records;
        if (fixture == "two" || fixture == "swapped") {
            records = { crafted("B", "1", 8192, dataA), crafted("A", "1", 8192 + 4096, data) };
            if (fixture == "swapped")
                records[1].crc = DataCheck::text(swapped);
        } else if (fixture == "copies") {
            records
                = { crafted("A", "1", 8192, data), crafted("A", "2", 8192 + stream.size(), data) };
        } else {
            records = { crafted("X", "1", 8192, data), crafted("Y", "1", 8192, data),
                        crafted("Z", "1", 8192, data) };
        }
        QVERIFY(rig.device.poke(0, craftImage(rig.handler, records)));
        const ReadOutcome outcome = runRead(rig.handler);
        QCOMPARE(outcome.failedStep, step);
        QStringList reportedTypes;
        for (const auto &section : outcome.reported) {
            reportedTypes << section.first;
            QCOMPARE(section.second, section.first == "B" ? dataA : data);
        }
        QCOMPARE(reportedTypes, types);
        if (step != 0)
            continue;
        QCOMPARE(outcome.sections.size(), keep ? types.size() : 0);
        QByteArray out;
        QVERIFY(rig.handler.GetSpecFileInfo(types.first(), "1", out));
        // Not kept, a section reads back as its packed record only.
        QCOMPARE(out == (types.first() == "B" ? dataA : data), keep);
    }
}

// An unanswered request fails by its allowance (1000 ms for the 7-byte section).
void TestStashRead::timeOut()
{
    DeviceRig rig;
    writeBA(rig);
    rig.device.dropRequest(rig.device.requestCount() + 2);
    QElapsedTimer clock;
    clock.start();
    const ReadOutcome outcome = runRead(rig.handler, 5000);
    QVERIFY(!outcome.timedOut);
    QCOMPARE(order(outcome), QStringLiteral("E,E,F"));
    QCOMPARE(outcome.failedStep, 2);
    QVERIFY(clock.elapsed() >= 900);
    QCOMPARE(rig.device.requestLog().size(), 2);
}

// Without a proxy: one empty signal and the report, from the event loop.
void TestStashRead::withoutProxy()
{
    StashHandler handler;
    const ReadOutcome outcome = runRead(handler, 2000);
    QVERIFY(!outcome.reportedDuringStart);
    QCOMPARE(order(outcome), QStringLiteral("E,F"));
    QCOMPARE(outcome.failedStep, 1);
    QVERIFY(!handler.isSequenceRunning());
}

void TestStashRead::decodeWithoutDevice_data()
{
    QTest::addColumn<int>("damage"); // which part is replaced, or -1
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("four parts of a fresh image") << -1 << QByteArray() << true;
    QTest::newRow("three parts") << 3 << QByteArray() << false;
    QTest::newRow("header of 21 bytes") << 0 << QByteArray(21, '\0') << false;
    QTest::newRow("uncompressed section of 6 bytes")
        << 1 << QByteArray::fromHex("05005d000000") << false;
    QTest::newRow("property count 6") << 1 << QByteArray::fromHex("06005d0000000100") << false;
    QTest::newRow("empty table") << 2 << QByteArray() << false;
}

void TestStashRead::decodeWithoutDevice()
{
    QFETCH(int, damage);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, decoded);
    StashHandler builder;
    const QByteArray data = textBytes(5000, 2);
    QVERIFY(
        builder.writesoftspace(data, { QStringLiteral("TrelDataType"), QStringLiteral("1001") }));
    QList<QByteArray> parts { *builder.builtHeader(), *builder.builtUncompressSection(),
                              *builder.builtFileInfo(),
                              *builder.compressedSection(QStringLiteral("TrelDataType")) };
    if (damage == 3)
        parts.removeLast();
    else if (damage >= 0)
        parts[damage] = replacement;

    StashHandler reader;
    QByteArray out("unchanged");
    QCOMPARE(reader.getSourceDataUNserialize(parts, out), decoded);
    QCOMPARE(out, decoded ? data : QByteArray("unchanged"));
}

// The device completes packages on its own thread; the handler, living on a third thread,
// gets them there, and its reports are emitted there.
void TestStashRead::completionsOnHandlerThread()
{
    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    device.setAnswerDelay(10);
    QThread hostThread;
    hostThread.start();
    auto *handler = new StashHandler(&proxy);
    handler->moveToThread(&hostThread);
    DevKeyInfo key { rigDevKey, rigDevIndex };

    std::atomic<QThread *> completionThread { nullptr };
    std::atomic<QThread *> writeReportThread { nullptr };
    std::atomic<QThread *> readReportThread { nullptr };
    std::atomic<int> writeReports { 0 };
    std::atomic<bool> readOk { false };
    QObject::connect(handler, &StashHandler::signal_retureWriteResult, [&](QList<bool> results) {
        writeReportThread = QThread::currentThread();
        writeReports = results == allTrue(5) ? 1 : -1;
    });
    QObject::connect(handler, &StashHandler::signal_readFinished, [&](bool ok, int) {
        readReportThread = QThread::currentThread();
        readOk = ok;
    });

    QMetaObject::invokeMethod(
        handler,
        [&]() {
            handler->writesoftspace(dataA, { QStringLiteral("A"), QStringLiteral("1") });
            handler->WriteHeader(key, *handler->builtHeader());
            // The header request is in flight: watch its completion where it is emitted.
            for (PackageBase *package : handler->findChildren<PackageBase *>())
                QObject::connect(
                    package, &PackageBase::CompleteRequestEvent,
                    [&](void *, PackageBase *) { completionThread = QThread::currentThread(); });
        },
        Qt::BlockingQueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(writeReports.load(), 1, 5000);

    QMetaObject::invokeMethod(
        handler,
        [&]() {
            handler->setDevbaseInfo(key);
            handler->readsoftspace();
        },
        Qt::BlockingQueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(readReportThread.load() != nullptr, 5000);

    QCOMPARE(completionThread.load(), device.deviceThread());
    QCOMPARE(writeReportThread.load(), &hostThread);
    QCOMPARE(readReportThread.load(), &hostThread);
    QVERIFY(readOk);

    handler->deleteLater();
    hostThread.quit();
    hostThread.wait();
}

QTEST_GUILESS_MAIN(TestStashRead)
#include "tst_stashread.moc"
