// Compression through the run-time loaded LZMA library.
#include "stashhandler.h"
#include "stashtestdata.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace StashTestData;

namespace {

bool decompress(StashHandler &handler, QByteArray stream, const QByteArray &props, int length,
                QByteArray &out)
{
    return handler.DecompressData(&stream, &out, static_cast<unsigned int>(length),
                                  reinterpret_cast<const unsigned char *>(props.constData()),
                                  static_cast<unsigned int>(props.size()));
}

} // namespace

class TestStashCompress : public QObject {
    Q_OBJECT

private slots:
    void libraryFoundBesideStashhandle();
    void roundTrip_data();
    void roundTrip();
    void compressionSettings();
    void emptyInputFails();
    void decompressRefusals_data();
    void decompressRefusals();
    void compressList();
    void missingLibrary();
};

// The test program lies in bin/, the libraries in lib/: only the search beside
// libstashhandle finds LZMA here.
void TestStashCompress::libraryFoundBesideStashhandle()
{
    StashHandler handler;
    QVERIFY(handler.isLzmaLoaded());
#ifdef LZMA_LIBRARY_DIR
    StashHandler named(QStringLiteral(LZMA_LIBRARY_DIR "/LZMA"), nullptr);
    QVERIFY(named.isLzmaLoaded());
#endif
}

void TestStashCompress::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("1 byte") << QByteArray("\x01", 1);
    QTest::newRow("2 bytes") << QByteArray("ab");
    QTest::newRow("3 bytes") << QByteArray("abc");
    QTest::newRow("text 4 KiB") << textBytes(4096);
    QTest::newRow("random 20 000") << randomBytes(20000, 5);
}

// With the defaults: properties 5D 00 00 00 01, and the input back exactly. Inputs
// of 1 to 3 bytes, whose streams are longer than twice their length, fit as well.
void TestStashCompress::roundTrip()
{
    QFETCH(QByteArray, input);
    StashHandler handler;
    QByteArray stream;
    QVERIFY(handler.CompressData(input, &stream));
    QCOMPARE(handler.compressProps().toHex(), QByteArray("5d00000001"));
    QCOMPARE(handler.compressProps().size(), 5);
    QByteArray back;
    QVERIFY(decompress(handler, stream, handler.compressProps(), input.size(), back));
    QCOMPARE(back, input);
}

void TestStashCompress::compressionSettings()
{
    StashHandler handler;
    handler.SetCompressPara(9, 65536, 0, 2, 0, 273, 1);
    const QByteArray input = textBytes(10000);
    QByteArray stream;
    QVERIFY(handler.CompressData(input, &stream));
    const QByteArray props = handler.compressProps();
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(props.at(0))), 18);
    QCOMPARE(props.mid(1).toHex(), QByteArray("00000100"));
    QByteArray back;
    QVERIFY(decompress(handler, stream, props, input.size(), back));
    QCOMPARE(back, input);
}

void TestStashCompress::emptyInputFails()
{
    StashHandler handler;
    QByteArray target("kept");
    QVERIFY(!handler.CompressData(QByteArray(), &target));
    QCOMPARE(target, QByteArray("kept"));
    QCOMPARE(handler.compressProps(), QByteArray(5, '\0'));
    QVERIFY(!handler.CompressData(QByteArray("x"), nullptr));
}

void TestStashCompress::decompressRefusals_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<QByteArray>("props");
    QTest::addColumn<uint>("length");
    const QByteArray good = QByteArray::fromHex("5D00000001");
    QTest::newRow("length above the limit") << 0 << good << StashLayout::maxDataLength + 1;
    QTest::newRow("4 GiB - 1") << 0 << good << 0xFFFFFFFFu;
    QTest::newRow("stream cut short") << 40 << good << 4096u;
    QTest::newRow("expects more than stored") << 0 << good << 4097u;
    QTest::newRow("invalid property byte") << 0 << QByteArray::fromHex("E100000001") << 4096u;
    QTest::newRow("4 property bytes") << 0 << QByteArray::fromHex("5D000000") << 4096u;
}

// Refused or failed: false, and the target keeps its contents.
void TestStashCompress::decompressRefusals()
{
    QFETCH(int, cut);
    QFETCH(QByteArray, props);
    QFETCH(uint, length);
    StashHandler handler;
    QByteArray stream;
    QVERIFY(handler.CompressData(randomBytes(4096, 9), &stream));
    stream.chop(cut);
    QByteArray target("kept");
    QVERIFY(!handler.DecompressData(&stream, &target, length,
                                    reinterpret_cast<const unsigned char *>(props.constData()),
                                    static_cast<unsigned int>(props.size())));
    QCOMPARE(target, QByteArray("kept"));
    QVERIFY(!handler.DecompressData(&stream, &target, 4096, nullptr, 5));
    QVERIFY(!handler.DecompressData(nullptr, &target, 4096,
                                    reinterpret_cast<const unsigned char *>(props.constData()), 5));
}

void TestStashCompress::compressList()
{
    StashHandler handler;
    QList<QByteArray *> results;
    QVERIFY(!handler.CompressDataInList({}, results));
    QVERIFY(results.isEmpty());

    QByteArray a = textBytes(3000, 1), b("b"), c = randomBytes(700, 2), empty;
    QVERIFY(handler.CompressDataInList({ &a, &b, &c }, results));
    QCOMPARE(results.size(), 3);
    const QList<QByteArray *> sources { &a, &b, &c };
    for (int i = 0; i < 3; ++i) {
        QByteArray back;
        QVERIFY(decompress(handler, *results.at(i), handler.compressProps(), sources.at(i)->size(),
                           back));
        QCOMPARE(back, *sources.at(i));
    }

    // Stops at the first failure; what was appended stays.
    QVERIFY(!handler.CompressDataInList({ &a, &empty, &c }, results));
    QCOMPARE(results.size(), 4);
    qDeleteAll(results);
}

// A library that cannot be found makes every operation fail and changes nothing.
void TestStashCompress::missingLibrary()
{
    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    StashHandler handler(emptyFolder.filePath(QStringLiteral("LZMA")), nullptr);
    QVERIFY(!handler.isLzmaLoaded());

    QByteArray target("kept");
    QVERIFY(!handler.CompressData(textBytes(4000), &target));
    QCOMPARE(target, QByteArray("kept"));
    QCOMPARE(handler.compressProps(), QByteArray(5, '\0'));

    StashHandler working;
    QByteArray stream;
    QVERIFY(working.CompressData(textBytes(4000), &stream));
    QVERIFY(!decompress(handler, stream, working.compressProps(), 4000, target));
    QCOMPARE(target, QByteArray("kept"));

    QList<QByteArray *> results;
    QByteArray source = textBytes(100);
    QVERIFY(!handler.CompressDataInList({ &source }, results));
    QVERIFY(results.isEmpty());

    // A section that cannot be compressed is not stored: the image stays unbuilt.
    QVERIFY(!handler.AddNewFileInfo(QStringLiteral("A"), QStringLiteral("1"), textBytes(100)));
    QVERIFY(handler.sectionList().isEmpty());
    QVERIFY(!handler.compressedSection(QStringLiteral("A")));
    QVERIFY(!handler.builtHeader());
}

QTEST_GUILESS_MAIN(TestStashCompress)
#include "tst_stashcompress.moc"
