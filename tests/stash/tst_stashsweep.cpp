// Every byte of a small written image corrupted in turn on the device: each read ends with
// its report, and none returns sections that differ from what was written.
#include "stashdevicerig.h"

#include <QtTest>

using namespace StashTestData;

class TestStashSweep : public QObject {
    Q_OBJECT

private slots:
    void everyByte();
};

void TestStashSweep::everyByte()
{
    // A small device, so that any request led astray fails at once.
    DeviceRig rig(64 * 1024);
    const QByteArray dataA = textBytes(400, 4);
    const QByteArray dataB = randomBytes(120, 6);
    QVERIFY(rig.handler.writesoftspace(dataB, { QStringLiteral("B"), QStringLiteral("2") }));
    QVERIFY(rig.handler.writesoftspace(dataA, { QStringLiteral("A"), QStringLiteral("1") }));
    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { allTrue(6) });
    const QList<QByteArray> expected { dataA, dataB };

    // The written ranges: header, uncompressed section, table, the sections' data.
    QList<QPair<qint64, qint64>> ranges { { 0, 512 },
                                          { 512, rig.handler.builtUncompressSection()->size() },
                                          { 1024, rig.handler.builtFileInfo()->size() } };
    qint64 sectionBytes = 0;
    for (const SectionFormat *record : rig.handler.sectionList())
        sectionBytes += record->getDestLength();
    ranges.append({ 8192, sectionBytes });
    QVERIFY(sectionBytes < 1024);

    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    const ReadOutcome clean = runRead(reader);
    QVERIFY(clean.ok);
    QCOMPARE(clean.sections, expected);

    int reads = 0;
    int succeeded = 0;
    for (const auto &range : qAsConst(ranges)) {
        for (qint64 offset = range.first; offset < range.first + range.second; ++offset) {
            const QByteArray original = rig.device.peek(offset, 1);
            const quint8 mask = (offset & 1) ? 0x01 : 0xFF;
            QVERIFY(rig.device.poke(offset, QByteArray(1, char(quint8(original.at(0)) ^ mask))));
            const ReadOutcome outcome = runRead(reader, 3000);
            QVERIFY(rig.device.poke(offset, original));
            ++reads;

            const QByteArray where = "byte " + QByteArray::number(offset);
            QVERIFY2(!outcome.timedOut, where);
            QVERIFY2(outcome.finishedCount == 1, where);
            QVERIFY2(outcome.signalOrder.last() == QStringLiteral("F"), where);
            QVERIFY2(outcome.signalOrder.count(QStringLiteral("L")) <= 1, where);
            if (outcome.gotList())
                QVERIFY2(outcome.ok && outcome.sections == expected, where);
            if (outcome.ok) {
                QVERIFY2(outcome.gotList(), where);
                ++succeeded;
            }
        }
    }
    // Only the magic, which is never compared, may be damaged without failing the read.
    QCOMPARE(succeeded, 4);
    qDebug() << reads << "reads";
}

QTEST_GUILESS_MAIN(TestStashSweep)
#include "tst_stashsweep.moc"
