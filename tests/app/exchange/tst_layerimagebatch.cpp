#include "exchange/layerimagebatch.h"
#include "exchange/projectexchange.h"

#include "videocontrolosd.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A record of width x height pixels whose packed rows hold completionWidth pixels each, of
// random bytes; bytes (when not -1) sets the array's length instead.
std::unique_ptr<VideoControlOSD> record(int width, int height, int completionWidth, int bytes = -1,
                                        quint32 seed = 1)
{
    auto made = std::make_unique<VideoControlOSD>();
    const int length = bytes >= 0 ? bytes : qMax(completionWidth, 0) * qMax(height, 0) * 3;
    QByteArray packed(length, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &byte : packed)
        byte = char(random.bounded(256));
    made->setImage(packed);
    made->setSize(QSize(width, height));
    made->setCompletionImageWidth(completionWidth);
    return made;
}

} // namespace

class TestLayerImageBatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameImagesAsTheExchange_data();
    void sameImagesAsTheExchange();
    void manyLayersInAnyOrder();
    void takenOnceAndDroppedUntaken();
};

void TestLayerImageBatch::initTestCase()
{
    // Records that do not unpack are reported on the exchange's category; not this test's.
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
}

void TestLayerImageBatch::sameImagesAsTheExchange_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("completionWidth");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("unpacks");
    QTest::newRow("one pixel") << 1 << 1 << 1 << -1 << true;
    QTest::newRow("odd width") << 641 << 37 << 641 << -1 << true;
    QTest::newRow("wider rows") << 50 << 9 << 64 << -1 << true;
    QTest::newRow("narrower rows") << 64 << 9 << 50 << -1 << true;
    QTest::newRow("above the direct sides") << 16385 << 2 << 16385 << -1 << true;
    QTest::newRow("a byte short") << 20 << 10 << 20 << 20 * 10 * 3 - 1 << false;
    QTest::newRow("a byte over") << 20 << 10 << 20 << 20 * 10 * 3 + 1 << false;
    QTest::newRow("no bytes") << 20 << 10 << 20 << 0 << false;
    QTest::newRow("no completion width") << 20 << 10 << 0 << 600 << false;
    QTest::newRow("no height") << 20 << 0 << 20 << 60 << false;
}

// Each picture equals what the exchange unpacks from the record itself, pixel for pixel and
// in its format, at every position among other layers (direct ones unpacked by the window's
// thread and by pool threads, the others by ProjectExchange::layerImage).
void TestLayerImageBatch::sameImagesAsTheExchange()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, completionWidth);
    QFETCH(int, bytes);
    QFETCH(bool, unpacks);
    std::vector<std::unique_ptr<VideoControlOSD>> owned;
    QList<VideoControlOSD *> records;
    for (int i = 0; i < 6; ++i) {
        owned.push_back(i % 2 ? record(33, 7, 33, -1, 100 + quint32(i))
                              : record(width, height, completionWidth, bytes, quint32(i)));
        records << owned.back().get();
    }
    LayerImageBatch batch(records);
    QCOMPARE(batch.size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const QImage expected = ProjectExchange::layerImage(records.at(i));
        QCOMPARE(expected.isNull(), i % 2 == 0 && !unpacks);
        const QImage image = batch.take(i);
        QCOMPARE(image.format(), expected.format());
        QCOMPARE(image.size(), expected.size());
        QVERIFY2(image == expected, qPrintable(QStringLiteral("layer %1").arg(i)));
    }
}

// More layers than threads, taken from the last to the first while the threads still run,
// and records freed before their pictures are taken: each picture is still its record's.
void TestLayerImageBatch::manyLayersInAnyOrder()
{
    std::vector<std::unique_ptr<VideoControlOSD>> owned;
    QList<VideoControlOSD *> records;
    QList<QImage> expected;
    for (int i = 0; i < 96; ++i) {
        owned.push_back(record(64 + i, 48, 64 + i, -1, quint32(i)));
        records << owned.back().get();
        expected << ProjectExchange::layerImage(records.last());
    }
    records.insert(40, nullptr);
    expected.insert(40, QImage());
    LayerImageBatch batch(records);
    owned.clear();
    for (int i = records.size() - 1; i >= 0; --i)
        QVERIFY2(batch.take(i) == expected.at(i), qPrintable(QStringLiteral("layer %1").arg(i)));
}

void TestLayerImageBatch::takenOnceAndDroppedUntaken()
{
    std::vector<std::unique_ptr<VideoControlOSD>> owned;
    QList<VideoControlOSD *> records;
    for (int i = 0; i < 64; ++i) {
        owned.push_back(record(320, 180, 320, -1, quint32(i)));
        records << owned.back().get();
    }
    {
        LayerImageBatch batch(records);
        QVERIFY(!batch.take(3).isNull());
        QVERIFY(batch.take(3).isNull());
        QVERIFY(batch.take(-1).isNull());
        QVERIFY(batch.take(records.size()).isNull());
        // The rest goes with the batch, taken or not, while threads may still unpack.
    }
    LayerImageBatch empty({});
    QCOMPARE(empty.size(), 0);
    QVERIFY(empty.take(0).isNull());
}

QTEST_GUILESS_MAIN(TestLayerImageBatch)
#include "tst_layerimagebatch.moc"
