// Why a sequence or a build ended, as a host gets it from the handler: StashResult and the
// step beside signal_readFinished / signal_writeFinished, and lastBuildResult().
#include "stashcraftedimage.h"
#include "stashdevicerig.h"

#include <QtTest>

using namespace StashTestData;

namespace {

// Picked by a data row and turned into a device or handler setting by the test that reads the row.
// The meaning of `number` depends on the fault: for DropRequest, FailRequest and PowerCut it is a
// request counted from 1, for CorruptRead and CorruptWrite it is a byte offset on the device. The
// other faults ignore it, and their rows pass 0.
enum class Fault {
    None,
    DropRequest, // the request with `number` is never answered
    FailRequest, // the device refuses the request with `number`
    PowerCut, // the device goes after the request with `number`
    CorruptRead, // reads return the byte at `number` changed
    CorruptWrite, // writes store the byte at `number` changed
    DamagedTable, // the table's text is no JSON (its checksums sound)
    WrongDataCheck, // the first record's DataCrc32 is not that of its data
    ReadLimit, // the reader accepts one byte less than the largest section
    NoLzma, // the reading (or writing) handler has no LZMA library
    NotBuilt, // nothing was built before WriteHeader
};

// Given to a handler's constructor for the NoLzma rows. readReasons() checks through
// isLzmaLoaded() that no library was loaded from it, so those rows fail for the intended reason.
const QString missingLzma = QStringLiteral("/nonexistent/LZMA");

// Two sections: "A" at offset 8192, "B" after it.
QByteArray twoSections(StashHandler &builder)
{
    // The CorruptRead rows depend on these offsets: byte 8200 is 8 bytes into A, and byte 12300 is
    // 12 bytes into B. Moving a section here means moving those numbers too.
    return craftImage(
        builder,
        { crafted(QStringLiteral("A"), QStringLiteral("1"), 8192, textBytes(900)),
          crafted(QStringLiteral("B"), QStringLiteral("1"), 12288, textBytes(700, 1)) });
}

// Filled by the lambda on signal_readEnded or signal_writeEnded. Because `result` starts as
// Success, a signal that never came would look like a good end, so the tests also require `count`
// to be exactly 1. Reads leave `verified` at false, as their signal doesn't carry it.
struct Ending {
    StashResult result = StashResult::Success;
    int step = -1;
    int count = 0;
    bool afterFinished = false;
    bool verified = false;
};

} // namespace

// Lets QtTest keep a Fault in a data column and fetch it again. The macro specialises a template
// of Qt's, so it has to stand at global scope, outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Fault)

class TestStashResult : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void readReasons_data();
    void readReasons();
    void writeReasons_data();
    void writeReasons();
    void buildReasons_data();
    void buildReasons();
    void busy();
};

void TestStashResult::names_data()
{
    QTest::addColumn<StashResult>("result");
    QTest::addColumn<QString>("name");
    QTest::newRow("success") << StashResult::Success << "Success";
    QTest::newRow("time-out") << StashResult::TimedOut << "TimedOut";
    QTest::newRow("refused") << StashResult::DeviceRefused << "DeviceRefused";
    QTest::newRow("no device") << StashResult::NoDevice << "NoDevice";
    QTest::newRow("busy") << StashResult::Busy << "Busy";
    QTest::newRow("checksum") << StashResult::ChecksumMismatch << "ChecksumMismatch";
    QTest::newRow("part") << StashResult::PartDamaged << "PartDamaged";
    QTest::newRow("table") << StashResult::TableDamaged << "TableDamaged";
    QTest::newRow("section") << StashResult::SectionDamaged << "SectionDamaged";
    QTest::newRow("too large") << StashResult::TooLarge << "TooLarge";
    QTest::newRow("lzma missing") << StashResult::LzmaMissing << "LzmaMissing";
    QTest::newRow("lzma failed") << StashResult::LzmaFailed << "LzmaFailed";
    QTest::newRow("verify") << StashResult::VerifyMismatch << "VerifyMismatch";
    QTest::newRow("read-back") << StashResult::ReadBackFailed << "ReadBackFailed";
    QTest::newRow("table room") << StashResult::TableDoesNotFit << "TableDoesNotFit";
    QTest::newRow("not built") << StashResult::NotBuilt << "NotBuilt";
    QTest::newRow("section refused") << StashResult::SectionRefused << "SectionRefused";
    // 1000 is none of the enumerators listed above, so this row pins the fallback text for a value
    // the name function doesn't know.
    QTest::newRow("outside the enum") << StashResult(1000) << "Unknown";
}

void TestStashResult::names()
{
    QFETCH(StashResult, result);
    QFETCH(QString, name);
    QCOMPARE(QString::fromLatin1(stashResultName(result)), name);
}

void TestStashResult::readReasons_data()
{
    // A read of the two-section image sends request 1 for the header, 2 for the uncompressed
    // section, 3 for the table, and 4 and 5 for A and B. That is why dropping request 5 must be
    // reported at section(1).
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("number");
    QTest::addColumn<StashResult>("result");
    QTest::addColumn<int>("step");

    QTest::newRow("whole") << Fault::None << 0 << StashResult::Success << StashStep::none;
    QTest::newRow("time-out at the header")
        << Fault::DropRequest << 1 << StashResult::TimedOut << StashStep::header;
    QTest::newRow("time-out at section B")
        << Fault::DropRequest << 5 << StashResult::TimedOut << StashStep::section(1);
    QTest::newRow("refused at the uncompressed section")
        << Fault::FailRequest << 2 << StashResult::DeviceRefused << StashStep::uncompressed;
    QTest::newRow("refused at the table")
        << Fault::FailRequest << 3 << StashResult::DeviceRefused << StashStep::table;
    // The header is still answered. The loss shows only at the next request, so the step reported
    // is the one after the numbered request.
    QTest::newRow("device gone after the header")
        << Fault::PowerCut << 1 << StashResult::NoDevice << StashStep::uncompressed;
    QTest::newRow("checksum at the header")
        << Fault::CorruptRead << 100 << StashResult::ChecksumMismatch << StashStep::header;
    // The uncompressed section starts at 512 and the table at 1024, so 514 and 1030 fall a few
    // bytes inside them, while 100 lies within the header's 512 bytes.
    QTest::newRow("checksum at the uncompressed section")
        << Fault::CorruptRead << 514 << StashResult::ChecksumMismatch << StashStep::uncompressed;
    QTest::newRow("checksum at the table")
        << Fault::CorruptRead << 1030 << StashResult::ChecksumMismatch << StashStep::table;
    QTest::newRow("checksum at section A")
        << Fault::CorruptRead << 8200 << StashResult::ChecksumMismatch << StashStep::section(0);
    QTest::newRow("checksum at section B")
        << Fault::CorruptRead << 12300 << StashResult::ChecksumMismatch << StashStep::section(1);
    QTest::newRow("damaged table")
        << Fault::DamagedTable << 0 << StashResult::TableDamaged << StashStep::table;
    // Only the record's own check of its data is wrong here, so the read gets past the table and
    // ends at the section, with SectionDamaged instead of ChecksumMismatch.
    QTest::newRow("data check of section A")
        << Fault::WrongDataCheck << 0 << StashResult::SectionDamaged << StashStep::section(0);
    // The limit is 899 against A's 900 bytes. The read ends at the table step, before the
    // section's own step is reached.
    QTest::newRow("larger than the reader accepts")
        << Fault::ReadLimit << 0 << StashResult::TooLarge << StashStep::table;
    QTest::newRow("LZMA missing") << Fault::NoLzma << 0 << StashResult::LzmaMissing
                                  << StashStep::table;
}

void TestStashResult::readReasons()
{
    QFETCH(Fault, fault);
    QFETCH(int, number);
    QFETCH(StashResult, result);
    QFETCH(int, step);

    StashHandler builder;
    // The last argument replaces the table's text while the image is being crafted. Changing the
    // finished image instead would break a checksum and give ChecksumMismatch, not TableDamaged.
    QByteArray image = fault == Fault::DamagedTable
        ? craftImage(builder,
                     { crafted(QStringLiteral("A"), QStringLiteral("1"), 8192, textBytes(900)) },
                     [](const QByteArray &) { return QByteArray("[not a table"); })
        : twoSections(builder);
    // Replaces the two-section image with one that holds A alone, under a check value that doesn't
    // match its data.
    if (fault == Fault::WrongDataCheck) {
        CraftedRecord a = crafted(QStringLiteral("A"), QStringLiteral("1"), 8192, textBytes(900));
        a.crc = QStringLiteral("00000000");
        image = craftImage(builder, { a });
    }
    QVERIFY(!image.isEmpty());

    SimulatedDevice device;
    LVNServerMessageProxy proxy(&device);
    // The reader is a separate handler from the builder, so the NoLzma row can still craft a
    // proper image and lack the library only while reading.
    StashHandler handler(fault == Fault::NoLzma ? missingLzma : QString(), &proxy);
    QCOMPARE(handler.isLzmaLoaded(), fault != Fault::NoLzma);
    DevKeyInfo key;
    key.devKey = rigDevKey;
    handler.setDevbaseInfo(key);
    // The image is put straight into the device's memory instead of being written by a sequence,
    // so the read's header request is number 1, as the rows assume.
    QVERIFY(device.poke(0, image));
    switch (fault) {
    case Fault::DropRequest:
        device.dropRequest(number);
        break;
    case Fault::FailRequest:
        device.failRequest(number);
        break;
    case Fault::PowerCut:
        device.cutPowerAfter(number);
        break;
    case Fault::CorruptRead:
        device.corruptReadByte(number);
        break;
    case Fault::ReadLimit:
        handler.setReadLimits(StashReadLimits::upTo(899));
        break;
    // DamagedTable, WrongDataCheck and NoLzma are already in effect through the image or the
    // handler's constructor, and None needs no setting.
    default:
        break;
    }

    Ending ending;
    // `finished` is copied into the ending when the second signal arrives. Had signal_readEnded
    // come first, afterFinished would have stayed false.
    bool finished = false;
    connect(&handler, &StashHandler::signal_readFinished, this, [&]() { finished = true; });
    connect(&handler, &StashHandler::signal_readEnded, this, [&](StashResult why, int at) {
        ending.result = why;
        ending.step = at;
        ending.afterFinished = finished;
        ++ending.count;
    });
    const ReadOutcome outcome = runRead(handler, 10000);
    QVERIFY(!outcome.timedOut);
    // The first release's report is unchanged, and the reason follows it with its step.
    QCOMPARE(outcome.ok, result == StashResult::Success);
    QCOMPARE(outcome.failedStep, step);
    QCOMPARE(ending.count, 1);
    QVERIFY(ending.afterFinished);
    QCOMPARE(ending.result, result);
    QCOMPARE(ending.step, step);
    // The result can still be asked for after the signals, while the current step is back to none
    // even when the sequence ended at a failed step.
    QCOMPARE(handler.lastReadResult(), result);
    QCOMPARE(handler.currentStep(), StashStep::none);
}

void TestStashResult::writeReasons_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<StashResult>("result");
    QTest::addColumn<int>("step");

    // Two sections: requests 1 header, 2 uncompressed, 3 table, 4 and 5 the sections, then
    // the read-backs in the same order.
    QTest::newRow("whole, verified")
        << Fault::None << 0 << true << StashResult::Success << StashStep::none;
    // Without verification a write ends after request 5, so faults numbered 1 to 5 hit the writing
    // itself.
    QTest::newRow("time-out at the header")
        << Fault::DropRequest << 1 << false << StashResult::TimedOut << StashStep::header;
    QTest::newRow("refused at section A")
        << Fault::FailRequest << 4 << false << StashResult::DeviceRefused << StashStep::section(0);
    QTest::newRow("device gone after the uncompressed section")
        << Fault::PowerCut << 2 << false << StashResult::NoDevice << StashStep::table;
    // Byte 1030 is 6 bytes into the table. The write request itself succeeds, and the difference
    // shows only when request 8 reads the table back.
    QTest::newRow("table stored otherwise")
        << Fault::CorruptWrite << 1030 << true << StashResult::VerifyMismatch << StashStep::table;
    // With five writes before them, the read-backs are requests 6 to 10: 6 is the header again and
    // 10 is section B. Both failures give ReadBackFailed, whether the request was refused or timed
    // out.
    QTest::newRow("read-back of the header refused")
        << Fault::FailRequest << 6 << true << StashResult::ReadBackFailed << StashStep::header;
    QTest::newRow("read-back of section B timed out")
        << Fault::DropRequest << 10 << true << StashResult::ReadBackFailed << StashStep::section(1);
    QTest::newRow("nothing built")
        << Fault::NotBuilt << 0 << false << StashResult::NotBuilt << StashStep::header;
}

void TestStashResult::writeReasons()
{
    QFETCH(Fault, fault);
    QFETCH(int, number);
    QFETCH(bool, verify);
    QFETCH(StashResult, result);
    QFETCH(int, step);

    DeviceRig rig;
    rig.handler.setVerifyAfterWrite(verify);
    // The NotBuilt row skips this, so its write starts from a handler that holds no image and has
    // to be refused at the header step.
    if (fault != Fault::NotBuilt) {
        QVERIFY(rig.handler.writesoftspaceList(
            { { { QStringLiteral("A"), QStringLiteral("1") }, textBytes(900) },
              { { QStringLiteral("B"), QStringLiteral("1") }, textBytes(700, 1) } }));
        QCOMPARE(rig.handler.lastBuildResult(), StashResult::Success);
    }
    switch (fault) {
    case Fault::DropRequest:
        rig.device.dropRequest(number);
        break;
    case Fault::FailRequest:
        rig.device.failRequest(number);
        break;
    case Fault::PowerCut:
        rig.device.cutPowerAfter(number);
        break;
    case Fault::CorruptWrite:
        rig.device.corruptWriteByte(number);
        break;
    default:
        break;
    }

    Ending ending;
    bool finished = false;
    connect(&rig.handler, &StashHandler::signal_writeFinished, this, [&]() { finished = true; });
    connect(&rig.handler, &StashHandler::signal_writeEnded, this,
            [&](StashResult why, int at, bool verified) {
                ending.result = why;
                ending.step = at;
                ending.verified = verified;
                ending.afterFinished = finished;
                ++ending.count;
            });
    const WriteOutcome outcome = runWriteOutcome(rig.handler, rig.key, 12000);
    QVERIFY(!outcome.timedOut);
    QCOMPARE(outcome.ok, result == StashResult::Success);
    QCOMPARE(outcome.failedStep, step);
    QCOMPARE(ending.count, 1);
    QVERIFY(ending.afterFinished);
    QCOMPARE(ending.result, result);
    QCOMPARE(ending.step, step);
    QCOMPARE(ending.verified, outcome.verified);
    // A write counts as verified only if verification was asked for and the whole sequence
    // succeeded, so a verified row that fails must report false.
    QCOMPARE(ending.verified, verify && result == StashResult::Success);
    QCOMPARE(rig.handler.lastWriteResult(), result);
    // A read-back that failed is told apart from bytes that differ, as before.
    QCOMPARE(rig.handler.lastReadBackFailed(), result == StashResult::ReadBackFailed);
}

void TestStashResult::buildReasons_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<StashResult>("result");

    QTest::newRow("stored") << Fault::None << textBytes(100) << StashResult::Success;
    QTest::newRow("empty data") << Fault::None << QByteArray() << StashResult::SectionRefused;
    // 900 bytes against a limit of 899: the limits set for reading also bound what a build
    // accepts.
    QTest::newRow("above the section bound")
        << Fault::ReadLimit << textBytes(900) << StashResult::TooLarge;
    QTest::newRow("LZMA missing") << Fault::NoLzma << textBytes(100) << StashResult::LzmaMissing;
}

void TestStashResult::buildReasons()
{
    QFETCH(Fault, fault);
    QFETCH(QByteArray, data);
    QFETCH(StashResult, result);

    // Building needs no device, so the handler gets no proxy.
    StashHandler handler(fault == Fault::NoLzma ? missingLzma : QString(), nullptr);
    if (fault == Fault::ReadLimit)
        handler.setReadLimits(StashReadLimits::upTo(899));
    QCOMPARE(handler.writesoftspace(data, { QStringLiteral("A"), QStringLiteral("1") }),
             result == StashResult::Success);
    QCOMPARE(handler.lastBuildResult(), result);
    // The error text has to agree with the result: empty after a build that succeeded, filled
    // after one that was refused.
    QCOMPARE(handler.lastError().isEmpty(), result == StashResult::Success);
    // The list form says the same.
    QCOMPARE(handler.writesoftspaceList({ { { QStringLiteral("B"), QStringLiteral("1") }, data } }),
             result == StashResult::Success);
    QCOMPARE(handler.lastBuildResult(), result);
}

void TestStashResult::busy()
{
    DeviceRig rig;
    QVERIFY(
        rig.handler.writesoftspace(textBytes(900), { QStringLiteral("A"), QStringLiteral("1") }));
    // An empty list is refused, but section A stays built, and the write below still runs to
    // success with it.
    QVERIFY(!rig.handler.writesoftspaceList({}));
    QCOMPARE(rig.handler.lastBuildResult(), StashResult::SectionRefused);

    // A read started while a write runs is refused as Busy; the write goes on to its end.
    rig.device.setAnswerDelay(20);
    // Both spies are in place before the write starts, so neither ending can be missed.
    QSignalSpy writeEnded(&rig.handler, &StashHandler::signal_writeEnded);
    QSignalSpy readEnded(&rig.handler, &StashHandler::signal_readEnded);
    QList<QByteArray *> images;
    rig.handler.getListofResuit(images);
    rig.handler.WriteHeader(rig.key, *images.value(0));
    // WriteHeader has returned, yet the write is still at its first step, because the device
    // delays its answers. The two calls that follow therefore meet a running sequence.
    QCOMPARE(rig.handler.currentStep(), StashStep::header);
    rig.handler.readsoftspace();
    QVERIFY(
        !rig.handler.writesoftspace(textBytes(10), { QStringLiteral("B"), QStringLiteral("1") }));
    QCOMPARE(rig.handler.lastBuildResult(), StashResult::Busy);
    // wait() counts only a signal emitted while it waits, so this also requires the refusal to
    // come later, through the event loop, and not from inside readsoftspace().
    QVERIFY(readEnded.wait(5000));
    QCOMPARE(readEnded.first().at(0).value<StashResult>(), StashResult::Busy);
    QCOMPARE(readEnded.first().at(1).toInt(), StashStep::header);
    // The write may already have ended during the wait above. Waiting again would then see no new
    // signal and fail, so the count is looked at first.
    QVERIFY(writeEnded.count() == 1 || writeEnded.wait(5000));
    QCOMPARE(writeEnded.first().at(0).value<StashResult>(), StashResult::Success);
}

// The sequences need a running event loop but no window, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestStashResult)
#include "tst_stashresult.moc"
