// Writing the software space through the simulated device: the steps, their requests,
// failures at each step, and the images that are refused before anything is sent.
#include "stashdevicerig.h"

#include <QtTest>

#include <memory>

using namespace StashTestData;

namespace {

const QString headTag = QStringLiteral("writeSpaceHeadtag");
const QString uncompressedTag = QStringLiteral("writeSpaceUncompressed");
const QString fileInfoTag = QStringLiteral("writespacecompressedFileinfo");
const QString fileTag = QStringLiteral("writespacecompressedFile");
constexpr int spaceBase = 0x5000000;

int allowanceFor(int length)
{
    return 1000 * (length / 256 + (length % 256 ? 1 : 0));
}

// Stores `count` sections "S0", "S1", ... of different lengths and contents.
void storeSections(StashHandler &handler, int count)
{
    for (int i = 0; i < count; ++i)
        QVERIFY(handler.writesoftspace(textBytes(600 + 450 * i, i),
                                       { QStringLiteral("S%1").arg(i), QStringLiteral("3") }));
}

} // namespace

class TestStashWrite : public QObject {
    Q_OBJECT

private slots:
    void wholeImage_data();
    void wholeImage();
    void failedStep_data();
    void failedStep();
    void allowance_data();
    void allowance();
    void rewriteKeepsOneRecord();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void missingSectionData_data();
    void missingSectionData();
    void oneSequenceAtATime();
};

// Every step true and one more; the device holds the image, the section requests go to
// Addr - 0x5000000 in table order from 8192, each with the key and its allowance.
void TestStashWrite::wholeImage_data()
{
    QTest::addColumn<int>("sections");
    QTest::newRow("one section") << 1;
    QTest::newRow("three sections") << 3;
}

void TestStashWrite::wholeImage()
{
    QFETCH(int, sections);
    DeviceRig rig;
    storeSections(rig.handler, sections);

    const QList<QList<bool>> reports = runWrite(rig.handler, rig.key);
    QCOMPARE(reports, QList<QList<bool>> { allTrue(sections + 4) });

    QList<QByteArray *> images;
    rig.handler.getListofResuit(images);
    QCOMPARE(images.size(), 4);
    QVERIFY(images.at(3) == nullptr);
    QCOMPARE(rig.device.peek(0, 512), *images.at(0));
    QCOMPARE(rig.device.peek(512, images.at(1)->size()), *images.at(1));
    QCOMPARE(rig.device.peek(1024, images.at(2)->size()), *images.at(2));

    const QList<SimulatedDevice::RequestRecord> log = rig.device.requestLog();
    QCOMPARE(log.size(), sections + 3);
    const QStringList tags { headTag, uncompressedTag, fileInfoTag };
    const QList<int> offsets { 0, 512, 1024 };
    for (int i = 0; i < log.size(); ++i) {
        const SimulatedDevice::RequestRecord &request = log.at(i);
        QVERIFY(request.write);
        QCOMPARE(request.devKey, rigDevKey);
        QCOMPARE(request.devIndex, rigDevIndex);
        QCOMPARE(request.flag, false);
        QCOMPARE(request.allowance, allowanceFor(request.length));
        if (i < 3) {
            QCOMPARE(request.tag, tags.at(i));
            QCOMPARE(request.offset, offsets.at(i));
            continue;
        }
        const SectionFormat *record = rig.handler.sectionList().at(i - 3);
        QCOMPARE(request.tag, fileTag);
        QCOMPARE(request.offset, record->getAddr() - spaceBase);
        QCOMPARE(request.length, record->getDestLength());
        const QByteArray *stored = rig.handler.compressedSection(record->getFileType());
        QCOMPARE(rig.device.peek(request.offset, request.length), *stored);
    }
    QCOMPARE(log.at(3).offset, 8192);
    QCOMPARE(log.at(0).allowance, 2000);
}

// A failure ends the sequence at once: nothing after the failed step is sent.
void TestStashWrite::failedStep_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("header") << 1 << QList<bool> { false };
    QTest::newRow("uncompressed section") << 2 << QList<bool> { true, false };
    QTest::newRow("table") << 3 << QList<bool> { true, true, false };
    QTest::newRow("second of three sections") << 5 << QList<bool> { true, true, true, true, false };
}

void TestStashWrite::failedStep()
{
    QFETCH(int, failing);
    QFETCH(QList<bool>, expected);
    DeviceRig rig;
    storeSections(rig.handler, 3);
    rig.device.failRequest(failing);
    QSignalSpy finished(&rig.handler, &StashHandler::signal_writeFinished);

    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { expected });
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0), (QList<QVariant> { false, failing, false }));
    QCOMPARE(rig.device.requestCount(), failing);
    if (failing == 2)
        QCOMPARE(rig.device.peek(1024, 64), QByteArray(64, '\0'));
    QVERIFY(!rig.handler.isSequenceRunning());
}

// 1000 for each started block of 256 bytes, as passed to the protocol.
void TestStashWrite::allowance_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("allowance");
    QTest::newRow("1") << 1 << 1000;
    QTest::newRow("256") << 256 << 1000;
    QTest::newRow("257") << 257 << 2000;
    QTest::newRow("512") << 512 << 2000;
    QTest::newRow("700") << 700 << 3000;
}

void TestStashWrite::allowance()
{
    QFETCH(int, length);
    QFETCH(int, allowance);
    DeviceRig rig;
    QSignalSpy spy(&rig.handler, &StashHandler::signal_retureWriteResult);
    rig.handler.WriteFileInfoData(rig.key, randomBytes(length, 3));
    // The table step succeeds; with no section to follow, the sequence then ends.
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.at(0).at(0).value<QList<bool>>(), (QList<bool> { true, false }));
    QCOMPARE(rig.device.requestCount(), 1);
    QCOMPARE(rig.device.requestLog().at(0).allowance, allowance);
    QCOMPARE(rig.device.requestLog().at(0).length, length);
}

// The second data replaces the first: one record, describing it, and it is what the device
// ends up holding.
void TestStashWrite::rewriteKeepsOneRecord()
{
    DeviceRig rig;
    const SoftSpaceTypeVer name { QStringLiteral("A"), QStringLiteral("5") };
    QVERIFY(rig.handler.writesoftspace(textBytes(3000), name));
    const QByteArray second = randomBytes(1200, 9);
    QVERIFY(rig.handler.writesoftspace(second, name));

    QCOMPARE(rig.handler.sectionList().size(), 1);
    const SectionFormat *record = rig.handler.sectionList().first();
    const QByteArray *stored = rig.handler.compressedSection(QStringLiteral("A"));
    QCOMPARE(record->getSrcLength(), second.size());
    QCOMPARE(record->getDestLength(), stored->size());
    QCOMPARE(record->getCheckSum(), int(sum16(*stored)));

    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { allTrue(5) });
    const ReadOutcome read = runRead(rig.handler);
    QVERIFY(read.ok);
    QCOMPARE(read.sections, QList<QByteArray> { second });
}

// Images that cannot be written end with one false, reported from the event loop,
// before any request is made.
void TestStashWrite::refusedBeforeSending_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("no proxy") << 0;
    QTest::newRow("never built") << 1;
    QTest::newRow("table beyond its 7168 bytes") << 2;
    QTest::newRow("header of 513 bytes") << 3;
    QTest::newRow("empty header") << 4;
}

void TestStashWrite::refusedBeforeSending()
{
    QFETCH(int, kind);
    DeviceRig rig;
    auto withoutProxy = std::make_unique<StashHandler>();
    StashHandler &handler = kind == 0 ? *withoutProxy : rig.handler;
    if (kind == 0 || kind >= 3)
        QVERIFY(
            handler.writesoftspace(textBytes(800), { QStringLiteral("A"), QStringLiteral("1") }));
    if (kind == 2) {
        // A version of incompressible text makes the table itself too long: writesoftspace
        // refuses to build it, the build's own steps make it.
        const QString version = QString::fromLatin1(randomBytes(9000, 4).toHex());
        QVERIFY(!handler.writesoftspace(textBytes(800), { QStringLiteral("A"), version }));
        QByteArray data = textBytes(800);
        QVERIFY(handler.ConstructFileData(QStringLiteral("A"), version, &data, false));
        QVERIFY(handler.ConstructFileInfoData());
        handler.ConstructUncompressData();
        handler.ConstructHeader();
        QVERIFY(handler.builtFileInfo()->size() > 7168);
    }
    QByteArray header = handler.builtHeader() ? *handler.builtHeader() : QByteArray(512, '\0');
    if (kind == 3)
        header.append('\0');
    if (kind == 4)
        header.clear();

    QSignalSpy spy(&handler, &StashHandler::signal_retureWriteResult);
    QSignalSpy finished(&handler, &StashHandler::signal_writeFinished);
    handler.WriteHeader(rig.key, header);
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(2000));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QList<bool>>(), QList<bool> { false });
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0), (QList<QVariant> { false, 1, false }));
    QCOMPARE(rig.device.requestCount(), 0);
    QVERIFY(!handler.isSequenceRunning());
}

// A table without records, or a record without compressed data, at the section step:
// the false of that step, and no section request.
void TestStashWrite::missingSectionData_data()
{
    QTest::addColumn<bool>("dropTable");
    QTest::newRow("table without records") << true;
    QTest::newRow("record without data") << false;
}

void TestStashWrite::missingSectionData()
{
    QFETCH(bool, dropTable);
    DeviceRig rig;
    storeSections(rig.handler, 2);
    if (dropTable) {
        // Decoding a damaged table leaves the handler with no records.
        QByteArray out("unchanged");
        QList<QByteArray> parts { *rig.handler.builtHeader(), *rig.handler.builtUncompressSection(),
                                  QByteArray("not a table"), QByteArray("x") };
        QVERIFY(!rig.handler.getSourceDataUNserialize(parts, out));
        QVERIFY(rig.handler.sectionList().isEmpty());
    } else {
        rig.handler.DeleteDataInMapFileDataCompress();
    }
    QCOMPARE(runWrite(rig.handler, rig.key),
             (QList<QList<bool>> { QList<bool> { true, true, true, false } }));
    QCOMPARE(rig.device.requestCount(), 3);
}

// A second start while a write runs is refused with its own false; the running sequence
// completes untouched, and the image cannot be changed under it.
void TestStashWrite::oneSequenceAtATime()
{
    DeviceRig rig;
    storeSections(rig.handler, 1);
    rig.device.setAnswerDelay(20);
    QSignalSpy writes(&rig.handler, &StashHandler::signal_retureWriteResult);
    QSignalSpy writesFinished(&rig.handler, &StashHandler::signal_writeFinished);
    QSignalSpy reads(&rig.handler, &StashHandler::signal_readFinished);
    const QByteArray header = *rig.handler.builtHeader();
    rig.handler.WriteHeader(rig.key, header);
    QVERIFY(rig.handler.isSequenceRunning());
    rig.handler.WriteHeader(rig.key, header);
    rig.handler.readsoftspace();
    QVERIFY(
        !rig.handler.writesoftspace(textBytes(100), { QStringLiteral("B"), QStringLiteral("1") }));
    QCOMPARE(rig.handler.sectionList().size(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(writes.count(), 2, 3000);
    QCOMPARE(writes.at(0).at(0).value<QList<bool>>(), QList<bool> { false });
    QCOMPARE(writes.at(1).at(0).value<QList<bool>>(), allTrue(5));
    QCOMPARE(writesFinished.count(), 2);
    QCOMPARE(writesFinished.at(0), (QList<QVariant> { false, 1, false }));
    QCOMPARE(writesFinished.at(1), (QList<QVariant> { true, 0, false }));
    QCOMPARE(reads.count(), 1);
    QCOMPARE(reads.at(0).at(0).toBool(), false);
    QCOMPARE(rig.device.requestCount(), 4);
}

QTEST_GUILESS_MAIN(TestStashWrite)
#include "tst_stashwrite.moc"
