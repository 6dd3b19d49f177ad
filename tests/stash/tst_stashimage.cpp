// The software-space image: integer packing, checksums, the header and the
// uncompressed section.
#include "stashhandler.h"
#include "stashtestdata.h"

#include <QTemporaryFile>
#include <QtTest>

using namespace StashTestData;

class TestStashImage : public QObject {
    Q_OBJECT

private slots:
    void packing_data();
    void packing();
    void checksum_data();
    void checksum();
    void checksumOfFile();
    void spaceVersion_data();
    void spaceVersion();
    void headerAlways512();
    void headerDescribesTheParts();
    void headerParsedAndRebuilt();
    void shortHeaderChangesNothing();
    void serializeDataPointer();
};

void TestStashImage::packing_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0x12345678 in 4") << true << 0x12345678u << 4 << QByteArray::fromHex("78563412");
    QTest::newRow("1000 in 2") << false << 1000u << 2 << QByteArray::fromHex("E803");
    QTest::newRow("0xABCD in 2") << false << 0xABCDu << 2 << QByteArray::fromHex("CDAB");
    QTest::newRow("5 in 4") << true << 5u << 4 << QByteArray::fromHex("05000000");
    QTest::newRow("16-bit in 4 ends in zeros")
        << false << 0xABCDu << 4 << QByteArray::fromHex("CDAB0000");
    QTest::newRow("32-bit in 1") << true << 0x12345678u << 1 << QByteArray::fromHex("78");
    QTest::newRow("count 0") << true << 7u << 0 << QByteArray();
    QTest::newRow("count above 4 clamps")
        << true << 0x01020304u << 9 << QByteArray::fromHex("04030201");
}

void TestStashImage::packing()
{
    QFETCH(bool, wide);
    QFETCH(uint, value);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    const QByteArray packed = wide
        ? StashHandler::UInt32ToByteArray(value, count)
        : StashHandler::UInt16ToByteArray(static_cast<unsigned short>(value), count);
    QCOMPARE(packed.toHex(), bytes.toHex());
}

void TestStashImage::checksum_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<uint>("sum16");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("no bytes") << QByteArray() << 21930u << QByteArray::fromHex("AA55");
    QTest::newRow("abc") << QByteArray("abc") << 22224u << QByteArray::fromHex("D056");
    QTest::newRow("300 x FF drops the carry")
        << QByteArray(300, '\xFF') << 32894u << QByteArray::fromHex("7E80");
}

void TestStashImage::checksum()
{
    QFETCH(QByteArray, data);
    QFETCH(uint, sum16);
    QFETCH(QByteArray, stored);
    const unsigned int sum = StashHandler::CalculateCheck(data);
    QCOMPARE(sum & 0xFFFFu, sum16);
    QCOMPARE(StashHandler::UInt16ToByteArray(static_cast<unsigned short>(sum), 2).toHex(),
             stored.toHex());
}

// From the current position to the end; not opened, rewound or closed.
void TestStashImage::checksumOfFile()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("xyzabc");
    QVERIFY(file.seek(3));
    QCOMPARE(StashHandler::CalculateCheck(&file), 22224u);
    QVERIFY(file.atEnd());
    QCOMPARE(StashHandler::CalculateCheck(&file), 21930u);

    QFile closed(file.fileName());
    QCOMPARE(StashHandler::CalculateCheck(&closed), 21930u);
    QVERIFY(!closed.isOpen());
    QCOMPARE(StashHandler::CalculateCheck(static_cast<QFile *>(nullptr)), 21930u);
}

void TestStashImage::spaceVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1001") << QStringLiteral("1001") << QByteArray::fromHex("E903");
    QTest::newRow("70000 keeps the low 16 bits")
        << QStringLiteral("70000") << QByteArray::fromHex("7011");
    QTest::newRow("text") << QStringLiteral("v2") << QByteArray::fromHex("0000");
    QTest::newRow("-1") << QStringLiteral("-1") << QByteArray::fromHex("FFFF");
}

void TestStashImage::spaceVersion()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, bytes);
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(QStringLiteral("A"), version, textBytes(100)));
    QCOMPARE(handler.builtHeader()->mid(6, 2).toHex(), bytes.toHex());
}

// However many adds and updates: 512 bytes, zeros from 22 on, headCheck over 6 to 511.
void TestStashImage::headerAlways512()
{
    StashHandler handler;
    handler.ConstructHeader();
    QCOMPARE(handler.builtHeader()->size(), 512);
    for (int round = 0; round < 6; ++round) {
        const QString type = QStringLiteral("T%1").arg(round % 3);
        const QByteArray data = textBytes(200 + 50 * round, round);
        if (round < 3)
            QVERIFY(handler.AddNewFileInfo(type, QStringLiteral("1"), data));
        else
            QVERIFY(handler.UpdateFileInfo(type, QStringLiteral("1"), data));
        const QByteArray header = *handler.builtHeader();
        QCOMPARE(header.size(), 512);
        QCOMPARE(header.left(4), QByteArray("NSSD"));
        QCOMPARE(header.mid(22), QByteArray(490, '\0'));
        QCOMPARE(readLittleEndian(header, 4, 2), static_cast<quint32>(sum16(header.mid(6))));
    }
}

void TestStashImage::headerDescribesTheParts()
{
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(QStringLiteral("A"), QStringLiteral("7"), textBytes(3000)));
    const QByteArray header = *handler.builtHeader();
    const QByteArray uncompressed = *handler.builtUncompressSection();
    const QByteArray table = *handler.builtFileInfo();

    QCOMPARE(uncompressed.toHex(), QByteArray("05005d00000001"));
    QCOMPARE(readLittleEndian(header, 8, 2), 7u);
    QCOMPARE(readLittleEndian(header, 10, 2), static_cast<quint32>(sum16(uncompressed)));
    QCOMPARE(readLittleEndian(header, 12, 4), static_cast<quint32>(table.size()));
    QVERIFY(readLittleEndian(header, 16, 4) > static_cast<quint32>(table.size()));
    QCOMPARE(readLittleEndian(header, 20, 2), static_cast<quint32>(sum16(table)));
}

void TestStashImage::headerParsedAndRebuilt()
{
    StashHandler writer;
    QVERIFY(writer.AddNewFileInfo(QStringLiteral("A"), QStringLiteral("1001"), textBytes(500)));
    QVERIFY(writer.AddNewFileInfo(QStringLiteral("B"), QStringLiteral("3"), randomBytes(900, 1)));
    const QByteArray header = *writer.builtHeader();

    StashHandler reader;
    QVERIFY(reader.GetHeadInfo(header));
    reader.ConstructHeader();
    QCOMPARE(reader.builtHeader()->toHex(), header.toHex());
}

void TestStashImage::shortHeaderChangesNothing()
{
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(QStringLiteral("A"), QStringLiteral("5"), textBytes(500)));
    const QByteArray header = *handler.builtHeader();
    QVERIFY(!handler.GetHeadInfo(QByteArray(21, '\x7F')));
    QVERIFY(!handler.GetHeadInfo(QByteArray()));
    handler.ConstructHeader();
    QCOMPARE(handler.builtHeader()->toHex(), header.toHex());
}

void TestStashImage::serializeDataPointer()
{
    StashHandler handler;
    QCOMPARE(handler.getserializeData(), static_cast<QByteArray *>(nullptr));
    QByteArray data("kept by the caller");
    handler.setSerializeData(&data);
    QCOMPARE(handler.getserializeData(), &data);
}

QTEST_GUILESS_MAIN(TestStashImage)
#include "tst_stashimage.moc"
