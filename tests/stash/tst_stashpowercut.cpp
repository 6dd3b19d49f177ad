// Power cuts while a new image is written over another one: after each cut, at every
// request and torn inside it, the next read returns what one complete write stored or
// fails naming the part, "stashctl inspect" names the same part, and one more complete
// write makes the image readable again.
#include "stashdevicerig.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace StashTestData;

namespace {

// Where a request is torn: answered before the power goes, or after some of its bytes.
enum Tear { Answered, FirstByte, Half, AllButLast };

QList<SoftSpaceSection> olderImage()
{
    return { { { QStringLiteral("A"), QStringLiteral("1") }, textBytes(3000, 1) },
             { { QStringLiteral("B"), QStringLiteral("1") }, randomBytes(700, 2) } };
}

QList<SoftSpaceSection> newerImage()
{
    return { { { QStringLiteral("A"), QStringLiteral("1") }, textBytes(5200, 3) },
             { { QStringLiteral("B"), QStringLiteral("1") }, randomBytes(650, 4) },
             { { QStringLiteral("C"), QStringLiteral("2") }, textBytes(1500, 5) } };
}

// The sections a read returns, in ascending order of type.
QList<QByteArray> readBack(const QList<SoftSpaceSection> &image)
{
    QMap<QString, QByteArray> byType;
    for (const SoftSpaceSection &section : image)
        byType.insert(section.typeVer.type, section.data);
    return byType.values();
}

constexpr int pieceLimit = 256;

// The lengths of the requests that write `image`, whole or in pieces of pieceLimit bytes.
QList<int> requestLengths(const QList<SoftSpaceSection> &image, bool pieces)
{
    StashHandler writer;
    if (!writer.writesoftspaceList(image))
        return {};
    QList<int> parts { 512, writer.builtUncompressSection()->size(),
                       writer.builtFileInfo()->size() };
    for (const SectionFormat *record : writer.sectionList())
        parts << record->getDestLength();
    QList<int> lengths;
    for (int part : qAsConst(parts)) {
        for (; pieces && part > pieceLimit; part -= pieceLimit)
            lengths << pieceLimit;
        lengths << part;
    }
    return lengths;
}

// The name stashctl gives the part of a read step.
QString partOfStep(const StashHandler &reader, int step)
{
    if (step <= 3)
        return QStringList { "header", "uncompressed section", "section table" }.at(step - 1);
    const SectionFormat *record = reader.sectionList().value(step - 4);
    return record ? QStringLiteral("section \"%1\" version \"%2\"")
                        .arg(record->getFileType(), record->getVersion())
                  : QString();
}

} // namespace

class TestStashPowerCut : public QObject {
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void cleanupTestCase();

private:
    int m_cuts = 0;
    int m_wrongData = 0;
    int m_olderRead = 0;
    int m_newerRead = 0;
    int m_failedNamed = 0;
};

// Over two sections, three sections are written (the image grows), and the other way, each
// part in one request; and the growing write in pieces of 256 bytes.
void TestStashPowerCut::cut_data()
{
    QTest::addColumn<bool>("growing");
    QTest::addColumn<bool>("pieces");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("tear");
    const QStringList tears { "answered", "torn after its first byte", "torn half way",
                              "torn before its last byte" };
    for (const bool pieces : { false, true }) {
        for (const bool growing : { true, false }) {
            if (pieces && !growing)
                continue;
            const int requests
                = requestLengths(growing ? newerImage() : olderImage(), pieces).size();
            for (int request = 1; request <= requests; ++request) {
                for (int tear = Answered; tear <= AllButLast; ++tear)
                    QTest::addRow("%s%s, request %d, %s", growing ? "growing" : "shrinking",
                                  pieces ? " in pieces" : "", request, qPrintable(tears.at(tear)))
                        << growing << pieces << request << tear;
            }
        }
    }
}

void TestStashPowerCut::cut()
{
    QFETCH(bool, growing);
    QFETCH(bool, pieces);
    QFETCH(int, request);
    QFETCH(int, tear);
    const QList<SoftSpaceSection> before = growing ? olderImage() : newerImage();
    const QList<SoftSpaceSection> after = growing ? newerImage() : olderImage();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("device.bin"));
    DeviceRig rig;
    QVERIFY(rig.device.setStorageFile(path));
    QVERIFY(rig.handler.writesoftspaceList(before));
    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { allTrue(4 + before.size()) });

    StashHandler writer(&rig.proxy);
    writer.setRequestSizeLimit(pieces ? pieceLimit : 0);
    QVERIFY(writer.writesoftspaceList(after));
    const QList<int> lengths = requestLengths(after, pieces);
    const int length = lengths.at(request - 1);
    const int bytes = QList<int> { -1, 1, length / 2, length - 1 }.at(tear);
    rig.device.cutPowerAfter(rig.device.requestCount() + request, bytes);

    const bool whole = request == lengths.size() && tear == Answered;
    const QList<QList<bool>> interrupted = runWrite(writer, rig.key);
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(interrupted.first().contains(false), !whole);
    rig.device.clearFaults();

    // What landed stays in the device's file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    QCOMPARE(kept, rig.device.peek(0, kept.size()));

    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    const ReadOutcome read = runRead(reader);
    ++m_cuts;
    QCOMPARE(read.finishedCount, 1);
    if (read.gotList()) {
        const bool older = read.sections == readBack(before);
        const bool newer = read.sections == readBack(after);
        if (!older && !newer)
            ++m_wrongData;
        QVERIFY2(older || newer, "a read returned data that no complete write stored");
        older ? ++m_olderRead : ++m_newerRead;
    } else {
        QVERIFY(!read.ok);
        QVERIFY(read.failedStep >= 1 && read.failedStep <= 3 + reader.sectionList().size());
        ++m_failedNamed;
    }

    QProcess inspect;
    inspect.start(QStringLiteral(STASHCTL_PATH), { QStringLiteral("inspect"), path });
    QVERIFY(inspect.waitForFinished(60000));
    const QString error = QString::fromUtf8(inspect.readAllStandardError());
    if (read.ok) {
        QVERIFY2(inspect.exitCode() == 0, qPrintable(error));
    } else {
        QCOMPARE(inspect.exitCode(), 5);
        const QString part = partOfStep(reader, read.failedStep);
        QVERIFY2(error.startsWith(QStringLiteral("stashctl: damaged image: %1:").arg(part)),
                 qPrintable(QStringLiteral("step %1, %2").arg(read.failedStep).arg(error)));
    }

    QVERIFY(writer.writesoftspaceList(after));
    QCOMPARE(runWrite(writer, rig.key), QList<QList<bool>> { allTrue(4 + after.size()) });
    const ReadOutcome again = runRead(reader);
    QVERIFY(again.ok);
    QCOMPARE(again.sections, readBack(after));
}

void TestStashPowerCut::cleanupTestCase()
{
    qInfo("%d cuts: %d reads of the image before, %d of the one after, %d failed naming the part; "
          "%d reads of wrong data",
          m_cuts, m_olderRead, m_newerRead, m_failedNamed, m_wrongData);
}

QTEST_GUILESS_MAIN(TestStashPowerCut)
#include "tst_stashpowercut.moc"
