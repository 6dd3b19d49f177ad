#include "xxhash64.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <zstd.h>

// The checksum against zstd's own XXH64: a zstd frame with a content checksum ends with the
// low 32 bits of XXH64 (seed 0) of its content.
class TestXxhash64 : public QObject {
    Q_OBJECT

private slots:
    void emptyInput_data();
    void emptyInput();
    void knownValues_data();
    void knownValues();
    void matchesZstdFrames_data();
    void matchesZstdFrames();
};

void TestXxhash64::emptyInput_data()
{
    QTest::addColumn<bool>("nullBuffer");
    QTest::newRow("empty string") << false;
    // An empty layer's pixel bytes: no buffer at all (the sanitizer run sees any pointer
    // formed past it).
    QTest::newRow("null buffer") << true;
}

void TestXxhash64::emptyInput()
{
    QFETCH(bool, nullBuffer);
    const char *data = nullBuffer ? nullptr : "";
    QCOMPARE(xxhash64(data, 0), Q_UINT64_C(0xEF46DB3751D8E999));
}

// Full 64-bit values of the reference XXH64 (seed 0), which the files store.
void TestXxhash64::knownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("hash");
    QByteArray counting(1000, Qt::Uninitialized);
    for (int i = 0; i < counting.size(); ++i)
        counting[i] = char(i * 7 + 3);
    QTest::newRow("a") << QByteArray("a") << Q_UINT64_C(0xD24EC4F1A98C6E5B);
    QTest::newRow("abc") << QByteArray("abc") << Q_UINT64_C(0x44BC2CF5AD770999);
    QTest::newRow("123456789") << QByteArray("123456789") << Q_UINT64_C(0x8CB841DB40E6AE83);
    QTest::newRow("sentence") << QByteArray("The quick brown fox jumps over the lazy dog")
                              << Q_UINT64_C(0x0B242D361FDA71BC);
    QTest::newRow("1000 bytes") << counting << Q_UINT64_C(0x5F235FA033F1A3FB);
}

void TestXxhash64::knownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, hash);
    QCOMPARE(xxhash64(bytes.constData(), size_t(bytes.size())), hash);
}

void TestXxhash64::matchesZstdFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Lengths around the 4-, 8- and 32-byte steps of the algorithm.
    for (int length : { 1, 3, 4, 7, 8, 15, 31, 32, 33, 63, 64, 100, 1000, 65537 }) {
        QByteArray bytes(length, Qt::Uninitialized);
        QRandomGenerator rng(static_cast<quint32>(length));
        for (char &b : bytes)
            b = char(rng.bounded(256));
        QTest::addRow("%d bytes", length) << bytes;
    }
}

void TestXxhash64::matchesZstdFrames()
{
    QFETCH(QByteArray, bytes);
    ZSTD_CCtx *context = ZSTD_createCCtx();
    QVERIFY(context);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    QByteArray frame(int(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
    const size_t size = ZSTD_compress2(context, frame.data(), size_t(frame.size()),
                                       bytes.constData(), size_t(bytes.size()));
    ZSTD_freeCCtx(context);
    QVERIFY(!ZSTD_isError(size));
    const quint32 frameChecksum = qFromLittleEndian<quint32>(frame.constData() + size - 4);
    QCOMPARE(quint32(xxhash64(bytes.constData(), size_t(bytes.size()))), frameChecksum);
}

QTEST_GUILESS_MAIN(TestXxhash64)
#include "tst_xxhash64.moc"
