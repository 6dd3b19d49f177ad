/*
 * Runs generated inputs through LzmaCompress and LzmaUncompress and checks the results, in several
 * tests against liblzma as well. The local compress wrapper gathers result code, stream and
 * property bytes in a Stream, which then goes to the uncompress wrapper and often to
 * XzReference::decodeRaw, so that a mistake shared by the library's encoder and decoder still
 * shows. Inputs are deterministic, which lets tests compare streams byte for byte between calls,
 * between threads and with liblzma's own output. The remaining tests cover refused arguments,
 * short buffers and damaged streams.
 */
#include "lzmalib.h"
#include "xzreference.h"

#include <QtTest>

#include <thread>
#include <vector>

namespace {

// 16 MiB, or 0x01000000, which appears in the property bytes as 00 00 00 01 because the dictionary
// size is stored little-endian.
constexpr unsigned defaultDict = 1u << 24;

// Deterministic bytes: a small linear congruential generator.
QByteArray randomBytes(int length, quint32 seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes on every platform.
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

QByteArray textBytes(int length)
{
    QByteArray text;
    // Whole records are added until the length is reached, and left() then cuts the last one, so
    // the text may end in mid-record. Only the two numbers change from record to record, which
    // makes the text highly compressible.
    for (int i = 0; text.size() < length; ++i)
        text += "{\"FileType\":\"Type" + QByteArray::number(i % 17)
            + "\",\"Addr\":" + QByteArray::number(83894272 + i * 37) + "},";
    return text.left(length);
}

struct Stream {
    int result = -1;
    QByteArray data;
    QByteArray props;
};

Stream compress(const QByteArray &input, unsigned dictSize = defaultDict, int lc = 3, int lp = 0,
                int pb = 2, int fb = 32, int level = 5)
{
    Stream stream;
    // The allowance of a third plus 128 bytes lets incompressible input grow: 1 byte of input gets
    // 129 bytes of room. The same variable carries the room into the call and the stream length
    // out of it.
    size_t capacity = static_cast<size_t>(input.size() + input.size() / 3 + 128);
    stream.data.resize(static_cast<int>(capacity));
    unsigned char props[LZMALIB_PROPS_SIZE] = {};
    size_t propsSize = sizeof props;
    stream.result = LzmaCompress(reinterpret_cast<unsigned char *>(stream.data.data()), &capacity,
                                 reinterpret_cast<const unsigned char *>(input.constData()),
                                 static_cast<size_t>(input.size()), props, &propsSize, level,
                                 dictSize, lc, lp, pb, fb, 2);
    // After a failure the data is emptied, so that the zero-filled or half-written buffer can't
    // pass for a stream.
    stream.data.resize(stream.result == LZMALIB_OK ? static_cast<int>(capacity) : 0);
    stream.props = QByteArray(reinterpret_cast<const char *>(props), static_cast<int>(propsSize));
    return stream;
}

int uncompress(const QByteArray &stream, const QByteArray &props, int length, QByteArray &out,
               size_t *consumed = nullptr)
{
    // The buffer is sized up front because a raw stream doesn't carry its decoded length; the
    // caller has to know it.
    out = QByteArray(length, '\0');
    size_t outLength = static_cast<size_t>(length);
    size_t inLength = static_cast<size_t>(stream.size());
    const int result
        = LzmaUncompress(reinterpret_cast<unsigned char *>(out.data()), &outLength,
                         reinterpret_cast<const unsigned char *>(stream.constData()), &inLength,
                         reinterpret_cast<const unsigned char *>(props.constData()),
                         static_cast<size_t>(props.size()));
    // The output is cut to the length the library reports, on failure too, so callers can check
    // how much was produced from a damaged stream.
    out.resize(static_cast<int>(outLength));
    if (consumed)
        *consumed = inLength;
    return result;
}

} // namespace

class TestLzmaLib : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in order of declaration and calls a slot named with _data first to
    // fill the rows of its test.
    void roundTrip_data();
    void roundTrip();
    void declaredProperties_data();
    void declaredProperties();
    void settingsOfLargeInputs_data();
    void settingsOfLargeInputs();
    void sameStreamAsLiblzma_data();
    void sameStreamAsLiblzma();
    void windowCoversWholeInput();
    void compressErrors();
    void damagedStreams();
    void laterCallsForgetEarlierOnes();
    void concurrentCalls();
};

void TestLzmaLib::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("1 byte") << QByteArray("x");
    QTest::newRow("3 bytes") << QByteArray("abc");
    QTest::newRow("text 4 KiB") << textBytes(4096);
    // The fitted window starts at 4096 bytes and doubles, as sameStreamAsLiblzma computes it, so
    // this input is the smallest that needs 8192.
    QTest::newRow("text one past a window") << textBytes(4097);
    QTest::newRow("random 64 KiB") << randomBytes(65536, 7);
    QTest::newRow("zeros 1 MiB") << QByteArray(1 << 20, '\0');
}

// Our decoder and xz's give back the input; the stream declares the caller's dictionary.
void TestLzmaLib::roundTrip()
{
    QFETCH(QByteArray, input);
    const Stream stream = compress(input);
    QCOMPARE(stream.result, LZMALIB_OK);
    // The first byte packs the three literal and position settings as (pb * 5 + lp) * 9 + lc: (2 *
    // 5 + 0) * 9 + 3 = 93 = 0x5D. The rest is the 16 MiB asked for, even when the input is one
    // byte.
    QCOMPARE(stream.props, QByteArray::fromHex("5D00000001"));

    QByteArray ours;
    size_t consumed = 0;
    QCOMPARE(uncompress(stream.data, stream.props, input.size(), ours, &consumed), LZMALIB_OK);
    QCOMPARE(ours, input);
    // The decoder must use up the stream exactly, so surplus bytes written by the encoder would be
    // noticed here.
    QCOMPARE(consumed, static_cast<size_t>(stream.data.size()));

    QByteArray xz;
    QVERIFY(XzReference::decodeRaw(stream.props, stream.data, input.size(), xz));
    QCOMPARE(xz, input);
}

void TestLzmaLib::declaredProperties_data()
{
    QTest::addColumn<unsigned>("dictSize");
    QTest::addColumn<int>("lc");
    QTest::addColumn<int>("lp");
    QTest::addColumn<int>("pb");
    QTest::addColumn<QByteArray>("props");
    // 0x12 is 18 = (0 * 5 + 2) * 9 + 0, and 65536 = 0x00010000 is stored as 00 00 01 00.
    QTest::newRow("64 KiB, lc 0 lp 2 pb 0")
        << 65536u << 0 << 2 << 0 << QByteArray::fromHex("1200000100");
    QTest::newRow("3 MiB") << 3u * 1024 * 1024 << 3 << 0 << 2 << QByteArray::fromHex("5D00003000");
    // Declared sizes are rounded up to 2^n or 3 * 2^n. 5000 lies between 4096 and 6144, so 6144 =
    // 0x1800 is declared, stored as 00 18 00 00.
    QTest::newRow("5000 rounds to 3 * 2^11")
        << 5000u << 3 << 0 << 2 << QByteArray::fromHex("5D00180000");
    QTest::newRow("16 MiB + 1 rounds to 24 MiB")
        << 0x1000001u << 3 << 0 << 2 << QByteArray::fromHex("5D00008001");
    // 0xD0 is 208 = (4 * 5 + 3) * 9 + 1.
    QTest::newRow("lc 1 lp 3 pb 4")
        << defaultDict << 1 << 3 << 4 << QByteArray::fromHex("D000000001");
}

void TestLzmaLib::declaredProperties()
{
    QFETCH(unsigned, dictSize);
    QFETCH(int, lc);
    QFETCH(int, lp);
    QFETCH(int, pb);
    QFETCH(QByteArray, props);
    const QByteArray input = textBytes(20000);
    // 273 is the longest match LZMA can code. Neither it nor the level is recorded in the property
    // bytes, so the expected values depend on the other settings alone.
    const Stream stream = compress(input, dictSize, lc, lp, pb, 273, 9);
    QCOMPARE(stream.result, LZMALIB_OK);
    QCOMPARE(stream.props.toHex(), props.toHex());
    QByteArray xz;
    QVERIFY(XzReference::decodeRaw(stream.props, stream.data, input.size(), xz));
    QCOMPARE(xz, input);
}

void TestLzmaLib::settingsOfLargeInputs_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lc");
    QTest::addColumn<int>("lp");
    QTest::addColumn<int>("pb");
    QTest::addColumn<int>("fb");
    QTest::newRow("defaults") << 5 << 3 << 0 << 2 << 32;
    QTest::newRow("fast mode, hash chains") << 1 << 3 << 0 << 2 << 32;
    // Here lc + lp is exactly 4, the most that xz reads, so this row still reaches the reference
    // decoder; the two rows after it, with sums of 6 and 8, don't.
    QTest::newRow("level 9, 273 fast bytes") << 9 << 0 << 4 << 4 << 273;
    QTest::newRow("lc + lp above 4") << 5 << 4 << 2 << 0 << 64;
    QTest::newRow("5 fast bytes") << 5 << 8 << 0 << 2 << 5;
}

// Every setting gives the declared properties and a stream that both decoders read back
// whole, whichever encoder the library takes for it.
void TestLzmaLib::settingsOfLargeInputs()
{
    QFETCH(int, level);
    QFETCH(int, lc);
    QFETCH(int, lp);
    QFETCH(int, pb);
    QFETCH(int, fb);
    const QByteArray input = textBytes(200000) + randomBytes(70000, 5);
    const Stream stream = compress(input, defaultDict, lc, lp, pb, fb, level);
    QCOMPARE(stream.result, LZMALIB_OK);
    // Plain char may be signed: the row with lp 4 and pb 4 gives (4 * 5 + 4) * 9 = 216, which
    // would read as a negative number without the step through unsigned char.
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(stream.props[0])), (pb * 5 + lp) * 9 + lc);
    QCOMPARE(stream.props.mid(1).toHex(), QByteArray("00000001"));
    QByteArray ours;
    size_t consumed = 0;
    QCOMPARE(uncompress(stream.data, stream.props, input.size(), ours, &consumed), LZMALIB_OK);
    QCOMPARE(ours, input);
    QCOMPARE(consumed, static_cast<size_t>(stream.data.size()));
    // xz reads only streams with lc + lp of at most 4.
    if (lc + lp > 4)
        return;
    QByteArray xz;
    QVERIFY(XzReference::decodeRaw(stream.props, stream.data, input.size(), xz));
    QCOMPARE(xz, input);
}

void TestLzmaLib::sameStreamAsLiblzma_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("8 bytes") << textBytes(8);
    QTest::newRow("text 4 KiB") << textBytes(4096);
    QTest::newRow("random 5000 bytes") << randomBytes(5000, 9);
    QTest::newRow("text 64 KiB") << textBytes(65536);
    QTest::newRow("text and random 300000 bytes") << textBytes(200000) + randomBytes(100000, 2);
}

// Where liblzma is built in, it encodes inputs of every size, with the settings that the
// benchmarks give it as their floor: the window fitted to the input, search depth 24, a
// 4-byte binary tree and no end mark. So the stream is the one liblzma makes of them.
void TestLzmaLib::sameStreamAsLiblzma()
{
#if !LZMALIB_ENCODES_WITH_LIBLZMA
    QSKIP("the LZMA library is built without liblzma");
#else
    QFETCH(QByteArray, input);
    const Stream stream = compress(input);
    QCOMPARE(stream.result, LZMALIB_OK);
    lzma_options_lzma options;
    // The preset fills in every field, so the settings below must come after it. The call returns
    // true on failure, hence the negation.
    QVERIFY(!lzma_lzma_preset(&options, 5));
    uint32_t window = 1u << 12;
    // The result is the smallest power of two from 4096 up that holds the input: 8 bytes keep
    // 4096, 5000 bytes take 8192 and 300000 bytes take 524288.
    while (window < uint32_t(input.size()))
        window <<= 1;
    options.dict_size = window;
    options.nice_len = 32;
    options.depth = 24;
    options.ext_flags = 0;
    lzma_set_ext_size(options, uint64_t(input.size()));
    const lzma_filter filters[]
        = { { LZMA_FILTER_LZMA1EXT, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    QByteArray expected(input.size() + input.size() / 3 + 128, Qt::Uninitialized);
    size_t written = 0;
    QCOMPARE(lzma_raw_buffer_encode(
                 filters, nullptr, reinterpret_cast<const uint8_t *>(input.constData()),
                 size_t(input.size()), reinterpret_cast<uint8_t *>(expected.data()), &written,
                 size_t(expected.size())),
             LZMA_OK);
    expected.resize(int(written));
    // Only the streams are compared, not the properties: the library declares the caller's 16 MiB
    // while the matching here runs with the smaller fitted window.
    QCOMPARE(stream.data.toHex(), expected.toHex());
#endif
}

// A window fitted to the input must still reach back over all of it: the second
// half of this input repeats the first and must cost next to nothing.
void TestLzmaLib::windowCoversWholeInput()
{
    const QByteArray half = randomBytes(300000, 11);
    // The repeat lies 300000 bytes back. The whole input is 600000 bytes, so the window has to be
    // 2^20; one of 2^18 = 262144 couldn't reach the first half. The limit below is 315000 bytes,
    // against roughly 600000 if the repeat went unnoticed.
    const Stream stream = compress(half + half);
    QCOMPARE(stream.result, LZMALIB_OK);
    // Random bytes do not compress: the first half costs about its length, the second next to
    // nothing.
    QVERIFY2(stream.data.size() < half.size() * 21 / 20,
             qPrintable(QString::number(stream.data.size())));
}

void TestLzmaLib::compressErrors()
{
    const QByteArray input = randomBytes(1000, 3);
    unsigned char dest[64];
    size_t destLength = sizeof dest;
    unsigned char props[5];
    size_t propsSize = sizeof props;
    const auto *src = reinterpret_cast<const unsigned char *>(input.constData());

    QCOMPARE(LzmaCompress(dest, &destLength, src, input.size(), props, &propsSize, 5, defaultDict,
                          3, 0, 2, 32, 2),
             LZMALIB_ERROR_OUTPUT_EOF);
    QVERIFY(destLength <= sizeof dest);

    const QByteArray large = randomBytes(100000, 4);
    // The length is both input and output of each call, so it is set again before the next one.
    destLength = sizeof dest;
    QCOMPARE(LzmaCompress(dest, &destLength,
                          reinterpret_cast<const unsigned char *>(large.constData()), large.size(),
                          props, &propsSize, 5, defaultDict, 3, 0, 2, 32, 2),
             LZMALIB_ERROR_OUTPUT_EOF);
    QVERIFY(destLength <= sizeof dest);

    destLength = sizeof dest;
    // Four bytes would fit into dest, which leaves lc = 9 as the reason for the refusal; the
    // format allows 0 to 8.
    QCOMPARE(
        LzmaCompress(dest, &destLength, src, 4, props, &propsSize, 5, defaultDict, 9, 0, 2, 32, 2),
        LZMALIB_ERROR_PARAM);
    // The properties take 5 bytes, so room for 4 has to be refused.
    size_t shortProps = 4;
    QCOMPARE(
        LzmaCompress(dest, &destLength, src, 4, props, &shortProps, 5, defaultDict, 3, 0, 2, 32, 2),
        LZMALIB_ERROR_PARAM);
    QCOMPARE(LzmaCompress(nullptr, &destLength, src, 4, props, &propsSize, 5, defaultDict, 3, 0, 2,
                          32, 2),
             LZMALIB_ERROR_PARAM);
}

// Damaged streams and properties fail, or decode to something, but never read or
// write out of bounds (the sanitiser build checks the latter).
void TestLzmaLib::damagedStreams()
{
    const QByteArray input = textBytes(3000);
    const Stream stream = compress(input);
    QCOMPARE(stream.result, LZMALIB_OK);
    QByteArray out;

    QVERIFY(uncompress(stream.data.left(stream.data.size() / 2), stream.props, input.size(), out)
            != LZMALIB_OK);
    QCOMPARE(uncompress(stream.data, stream.props.left(4), input.size(), out),
             LZMALIB_ERROR_UNSUPPORTED);
    // The largest valid first byte is (4 * 5 + 4) * 9 + 8 = 224, so 0xE1 = 225 is the first value
    // that no settings can produce.
    QCOMPARE(uncompress(stream.data, QByteArray::fromHex("E100000001"), input.size(), out),
             LZMALIB_ERROR_UNSUPPORTED);

    int failures = 0;
    for (int i = 0; i < stream.data.size(); i += 7) {
        QByteArray damaged = stream.data;
        damaged[i] = static_cast<char>(damaged.at(i) ^ 0x5A);
        const int result = uncompress(damaged, stream.props, input.size(), out);
        QVERIFY(out.size() <= input.size());
        // Raw LZMA has no checksum, so a changed byte may still decode with a success code. Wrong
        // output therefore counts as a failure too, and the test asks for at least one rather than
        // one per damaged byte.
        if (result != LZMALIB_OK || out != input)
            ++failures;
    }
    QVERIFY(failures > 0);
}

// Encoders are reused between calls: what a call gives must not depend on the calls
// before it (other settings, a large window, a failed call).
void TestLzmaLib::laterCallsForgetEarlierOnes()
{
    const QByteArray small = textBytes(3000);
    const QByteArray medium = randomBytes(50000, 21) + textBytes(20000);
    // Both reference streams are made before the calls that are meant to leave other settings and
    // buffers behind.
    const Stream firstSmall = compress(small);
    const Stream firstMedium = compress(medium, 65536, 0, 2, 0, 273, 9);

    // The results of these two calls don't matter; they only put the encoders through other
    // settings and a 1 GiB dictionary before the comparison.
    compress(randomBytes(300000, 4), defaultDict, 4, 0, 4, 5, 3);
    compress(textBytes(100), 1u << 30, 1, 3, 1, 64, 1);
    unsigned char tooSmall[8];
    size_t tooSmallLength = sizeof tooSmall;
    unsigned char props[5];
    size_t propsSize = sizeof props;
    QCOMPARE(LzmaCompress(tooSmall, &tooSmallLength,
                          reinterpret_cast<const unsigned char *>(medium.constData()),
                          medium.size(), props, &propsSize, 5, defaultDict, 3, 0, 2, 32, 2),
             LZMALIB_ERROR_OUTPUT_EOF);

    QCOMPARE(compress(medium, 65536, 0, 2, 0, 273, 9).data, firstMedium.data);
    QCOMPARE(compress(small).data, firstSmall.data);
    QByteArray xz;
    // Equal streams alone would also pass if both were wrong in the same way, so the first one is
    // decoded as well.
    QVERIFY(XzReference::decodeRaw(firstMedium.props, firstMedium.data, medium.size(), xz));
    QCOMPARE(xz, medium);
}

// Every call keeps its own state: threads compressing at once give what one thread gives.
void TestLzmaLib::concurrentCalls()
{
    std::vector<QByteArray> inputs;
    std::vector<Stream> expected;
    for (int i = 0; i < 6; ++i) {
        inputs.push_back(i % 2 ? textBytes(30000 + i * 1000) : randomBytes(20000, i));
        expected.push_back(compress(inputs.back()));
    }
    // Each thread writes only its own element, and inputs and expected are only read once the
    // threads run, so no lock is needed.
    std::vector<int> mismatches(inputs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < inputs.size(); ++t) {
        // The index is captured by value because the loop goes on changing it. The vectors are
        // captured by reference, which holds because the threads are joined before the function
        // returns. Mismatches are counted rather than checked with QCOMPARE, which would only
        // return from the lambda.
        threads.emplace_back([&, t]() {
            for (int round = 0; round < 5; ++round) {
                const Stream stream = compress(inputs[t]);
                QByteArray back;
                if (stream.data != expected[t].data
                    || uncompress(stream.data, stream.props, inputs[t].size(), back) != LZMALIB_OK
                    || back != inputs[t])
                    ++mismatches[t];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(std::vector<int>(inputs.size(), 0), mismatches);
}

QTEST_GUILESS_MAIN(TestLzmaLib)
#include "tst_lzmalib.moc"
