// The checks of a stored image as a host calls them: StashImageCheck over an image's bytes.
// The images under data/inspect were written and damaged as their names say; beside each
// lies what "stashctl inspect --json" printed for it, which the library's report must equal.
#include "stashhandler.h"
#include "stashimagecheck.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

namespace {

const qint64 deviceSize = 16 * 1024 * 1024;

QByteArray bytesOf(const QString &name)
{
    QFile file(QStringLiteral(INSPECT_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStashImageCheck : public QObject {
    Q_OBJECT

private slots:
    void asStashctlPrinted_data();
    void asStashctlPrinted();
    void salvage();
    void boundedInput_data();
    void boundedInput();
};

void TestStashImageCheck::asStashctlPrinted_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("failedPart");

    QTest::newRow("sound") << "sound.bin"
                           << "sound.json" << qint64(0) << "";
    QTest::newRow("header checksum") << "header-sum.bin"
                                     << "header-sum.json" << qint64(0) << "header";
    QTest::newRow("uncompressed checksum")
        << "uncompressed-sum.bin"
        << "uncompressed-sum.json" << qint64(0) << "uncompressed section";
    QTest::newRow("table checksum") << "table-sum.bin"
                                    << "table-sum.json" << qint64(0) << "section table";
    QTest::newRow("section B damaged")
        << "section-b.bin"
        << "section-b.json" << qint64(0) << "section \"B\" version \"2\"";
    QTest::newRow("cut after section A")
        << "cut.bin"
        << "cut.json" << qint64(0) << "section \"A\" version \"1\"";
    QTest::newRow("beyond a reader of 1000 bytes")
        << "sound.bin"
        << "sound-limit1000.json" << qint64(1000) << "section table";
}

void TestStashImageCheck::asStashctlPrinted()
{
    QFETCH(QString, image);
    QFETCH(QString, printed);
    QFETCH(qint64, limit);
    QFETCH(QString, failedPart);

    const QByteArray bytes = bytesOf(image);
    QVERIFY(!bytes.isEmpty());
    QJsonObject expected = QJsonDocument::fromJson(bytesOf(printed)).object();
    QVERIFY(!expected.isEmpty());
    // What stashctl adds of its own: the device's name and its file's size.
    expected.remove(QStringLiteral("device"));
    expected.remove(QStringLiteral("size"));

    const StashReadLimits limits = limit ? StashReadLimits::upTo(limit) : StashReadLimits();
    const StashImageReport report = StashImageCheck::inspect(bytes, limits, deviceSize);
    QCOMPARE(report.toJson(), expected);
    const StashCheckedPart *failed = report.firstFailure();
    QCOMPARE(failed ? failed->part : QString(), failedPart);
    QCOMPARE(report.beyondLimits() != nullptr, limit != 0);

    // The same through a handler of the host's own.
    StashHandler handler;
    handler.setReadLimits(limits);
    QCOMPARE(StashImageCheck(&handler, deviceSize).inspect(bytes).toJson(), expected);
}

void TestStashImageCheck::salvage()
{
    // The header of another image over a sound one: the header describes no sound table,
    // the salvage finds the table by its stream and checks every section.
    QByteArray bytes = bytesOf(QStringLiteral("sound.bin"));
    QVERIFY(!bytes.isEmpty());
    for (int i = 6; i < 22; ++i)
        bytes[i] = char(0x55);
    const StashImageReport inspected = StashImageCheck::inspect(bytes, StashReadLimits());
    QVERIFY(inspected.firstFailure());
    QVERIFY(inspected.sound.isEmpty());

    const StashImageReport salvaged = StashImageCheck::salvage(bytes, StashReadLimits());
    QVERIFY2(!salvaged.tableFound.isEmpty(), qPrintable(salvaged.tableFound));
    QCOMPARE(salvaged.recordCount, 2);
    QCOMPARE(salvaged.sound.size(), 2);
    QCOMPARE(salvaged.sound.at(0).type, QStringLiteral("A"));
    QCOMPARE(salvaged.sound.at(0).data.size(), 3000);
    QCOMPARE(salvaged.sound.at(1).type, QStringLiteral("B"));
    QCOMPARE(salvaged.sound.at(1).version, QStringLiteral("2"));
    QCOMPARE(salvaged.sound.at(1).data.size(), 600);
}

void TestStashImageCheck::boundedInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a short header") << QByteArray("NSSD\x01\x02", 6);
    QTest::newRow("lengths pointing far beyond")
        << QByteArray("NSSD").append(QByteArray(18, char(0xFF))).append(QByteArray(490, '\0'));
}

void TestStashImageCheck::boundedInput()
{
    QFETCH(QByteArray, bytes);
    for (const bool salvaging : { false, true }) {
        const StashImageReport report = salvaging
            ? StashImageCheck::salvage(bytes, StashReadLimits())
            : StashImageCheck::inspect(bytes, StashReadLimits());
        QVERIFY(report.firstFailure());
        QVERIFY(report.sound.isEmpty());
        QCOMPARE(report.toJson().value(QStringLiteral("ok")).toBool(), false);
    }
}

QTEST_GUILESS_MAIN(TestStashImageCheck)
#include "tst_stashimagecheck.moc"
