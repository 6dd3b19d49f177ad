/*
 * Checks DataCheck's two forms of a CRC-32, the number and its text, against fixed values row by
 * row. The text is spelled out in each row, so lower-case digits are checked too.
 */
#include "datacheck.h"

#include <QTest>

// The sections' CRC-32 against the published check values of CRC-32/ISO-HDLC (zlib's,
// PNG's) and values zlib's crc32 gives, so that records written earlier keep matching.
class TestDataCheck : public QObject {
    Q_OBJECT

private slots:
    void knownValues_data();
    void knownValues();
};

void TestDataCheck::knownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("crc");
    QTest::addColumn<QString>("text");
    QByteArray counting(1000, Qt::Uninitialized);
    // 7 is odd, so 256 steps pass through all 256 byte values before the pattern repeats.
    for (int i = 0; i < counting.size(); ++i)
        counting[i] = char(i * 7 + 3);
    // No bytes give 0, and the text must still have eight digits, which a conversion without
    // leading zeros would miss.
    QTest::newRow("empty") << QByteArray() << 0x00000000u << QStringLiteral("00000000");
    QTest::newRow("one byte") << QByteArray("a") << 0xE8B7BE43u << QStringLiteral("e8b7be43");
    QTest::newRow("check string") << QByteArray("123456789") << 0xCBF43926u
                                  << QStringLiteral("cbf43926");
    QTest::newRow("sentence") << QByteArray("The quick brown fox jumps over the lazy dog")
                              << 0x414FA339u << QStringLiteral("414fa339");
    QTest::newRow("1000 bytes") << counting << 0x17BC2A46u << QStringLiteral("17bc2a46");
}

void TestDataCheck::knownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, crc);
    QFETCH(QString, text);
    QCOMPARE(DataCheck::crc32(bytes), crc);
    QCOMPARE(DataCheck::text(bytes), text);
}

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_datacheck.moc"
