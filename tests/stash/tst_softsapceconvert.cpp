// Converting a text layer's SourceData to stored bytes and back, alone and through the
// device; and the abstract conversion interface.
#include "ibaseconvert.h"
#include "serializetojson.h"
#include "softsapceconvert.h"
#include "stashdevicerig.h"

#include <QtTest>

#include <type_traits>

using namespace StashTestData;

static_assert(std::is_abstract<IBaseConvert>::value, "IBaseConvert is an interface");
static_assert(std::has_virtual_destructor<IBaseConvert>::value, "deleted through the interface");
static_assert(!std::is_polymorphic<SoftSapceConvert>::value, "a plain class");

namespace {

SourceData record(const QString &content, const QColor &color, int pointSize)
{
    SourceData source;
    source.setContent(content);
    source.setTextColor(color);
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    font.setBold(true);
    source.setTextFont(font);
    return source;
}

bool sameRecord(const SourceData &a, const SourceData &b)
{
    return a.getContent() == b.getContent() && a.getTextColor() == b.getTextColor()
        && a.getTextFont() == b.getTextFont();
}

} // namespace

class TestSoftSapceConvert : public QObject {
    Q_OBJECT

private slots:
    void sectionNaming_data();
    void sectionNaming();
    void equalRecordsEqualTexts();
    void unreadableBytesLeaveTarget_data();
    void unreadableBytesLeaveTarget();
    void secondOfSeveralIsCopied();
    void roundTripThroughBytes();
    void otherObjectNames_data();
    void otherObjectNames();
    void roundTripThroughDevice();
};

void TestSoftSapceConvert::sectionNaming_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("empty record") << QString();
    QTest::newRow("text") << QStringLiteral("频道 7");
    QTest::newRow("digits") << QStringLiteral("2002");
}

// The section name is fixed, whatever the record holds.
void TestSoftSapceConvert::sectionNaming()
{
    QFETCH(QString, content);
    SoftSapceConvert convert;
    const SourceData source = record(content, Qt::red, 20);
    QByteArray bytes;
    SoftSpaceTypeVer typeVer { QStringLiteral("x"), QStringLiteral("y") };
    QVERIFY(convert.getDataToArry(&source, bytes, typeVer));
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(typeVer.type, QStringLiteral("TrelDataType"));
    QCOMPARE(typeVer.version, QStringLiteral("1001"));

    QByteArray untouched("kept");
    QVERIFY(!convert.getDataToArry(nullptr, untouched, typeVer));
    QCOMPARE(untouched, QByteArray("kept"));
}

void TestSoftSapceConvert::equalRecordsEqualTexts()
{
    SoftSapceConvert convert;
    SoftSpaceTypeVer typeVer;
    QByteArray first;
    QByteArray second;
    QByteArray other;
    const SourceData a = record(QStringLiteral("abc"), Qt::blue, 12);
    const SourceData b = record(QStringLiteral("abc"), Qt::blue, 12);
    const SourceData c = record(QStringLiteral("abd"), Qt::blue, 12);
    QVERIFY(convert.getDataToArry(&a, first, typeVer));
    QVERIFY(convert.getDataToArry(&b, second, typeVer));
    QVERIFY(convert.getDataToArry(&c, other, typeVer));
    QCOMPARE(first, second);
    QVERIFY(first != other);
}

void TestSoftSapceConvert::unreadableBytesLeaveTarget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("\x01\x02garbage");
    QTest::newRow("no SourceData")
        << QByteArray(R"({"format":"SerializeToJson","version":1,"root":{"class":"QObject"}})");
}

void TestSoftSapceConvert::unreadableBytesLeaveTarget()
{
    QFETCH(QByteArray, bytes);
    SoftSapceConvert convert;
    SourceData target = record(QStringLiteral("before"), Qt::green, 9);
    const SourceData before = target;
    QVERIFY(!convert.setArryToData(bytes, target));
    QVERIFY(sameRecord(target, before));
}

// A text from which several records are recreated yields the second of them.
void TestSoftSapceConvert::secondOfSeveralIsCopied()
{
    QObject root;
    const QStringList contents { "first", "second", "third" };
    for (const QString &content : contents)
        (new SourceData(record(content, Qt::black, 10)))->setParent(&root);
    QByteArray bytes;
    QVERIFY(SerializeToJson::saveJson(&root, bytes, QJsonDocument::Compact));

    SoftSapceConvert convert;
    SourceData target;
    QVERIFY(convert.setArryToData(bytes, target));
    QCOMPARE(target.getContent(), QStringLiteral("second"));
}

// What getDataToArry writes recreates exactly one record, which is the one read back.
void TestSoftSapceConvert::roundTripThroughBytes()
{
    SoftSapceConvert convert;
    const SourceData source
        = record(QStringLiteral("字幕 line\nsecond"), QColor(10, 20, 30, 40), 33);
    QByteArray bytes;
    SoftSpaceTypeVer typeVer;
    QVERIFY(convert.getDataToArry(&source, bytes, typeVer));
    SourceData target;
    QVERIFY(convert.setArryToData(bytes, target));
    QVERIFY(sameRecord(target, source));
    QCOMPARE(target.objectName(), QStringLiteral("SourceData"));
}

// A record is stored and found by its class, whatever the object is called: renamed
// records written by getDataToArry, and texts that carry another object name.
void TestSoftSapceConvert::otherObjectNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("throughConvert");
    QTest::newRow("renamed record") << QStringLiteral("Caption") << true;
    QTest::newRow("unnamed record") << QString() << true;
    QTest::newRow("text with another name") << QStringLiteral("Caption") << false;
}

void TestSoftSapceConvert::otherObjectNames()
{
    QFETCH(QString, name);
    QFETCH(bool, throughConvert);
    SoftSapceConvert convert;
    SourceData source = record(QStringLiteral("named"), Qt::magenta, 14);
    source.setObjectName(name);
    QByteArray bytes;
    if (throughConvert) {
        SoftSpaceTypeVer typeVer;
        QVERIFY(convert.getDataToArry(&source, bytes, typeVer));
        QVERIFY(bytes.contains("\"name\":\"SourceData\""));
    } else {
        QObject root;
        (new SourceData(source))->setParent(&root);
        QVERIFY(SerializeToJson::saveJson(&root, bytes, QJsonDocument::Compact));
        QVERIFY(!bytes.contains("\"name\":\"SourceData\""));
    }
    SourceData target = record(QStringLiteral("before"), Qt::green, 9);
    QVERIFY(convert.setArryToData(bytes, target));
    QVERIFY(sameRecord(target, source));
}

// Stored with writesoftspace, written, read back by another handler and converted back;
// the header carries the record's version 1001.
void TestSoftSapceConvert::roundTripThroughDevice()
{
    DeviceRig rig;
    SoftSapceConvert convert;
    const SourceData source = record(QStringLiteral("OSD 字幕"), QColor(200, 100, 0), 18);
    QByteArray bytes;
    SoftSpaceTypeVer typeVer;
    QVERIFY(convert.getDataToArry(&source, bytes, typeVer));
    QVERIFY(rig.handler.writesoftspace(bytes, typeVer));
    QCOMPARE(runWrite(rig.handler, rig.key), QList<QList<bool>> { allTrue(5) });
    QCOMPARE(rig.device.peek(6, 2), QByteArray::fromHex("e903"));

    StashHandler reader(&rig.proxy);
    reader.setDevbaseInfo(rig.key);
    const ReadOutcome outcome = runRead(reader);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.sections.size(), 1);
    SourceData target;
    QVERIFY(convert.setArryToData(outcome.sections.first(), target));
    QVERIFY(sameRecord(target, source));
}

QTEST_GUILESS_MAIN(TestSoftSapceConvert)
#include "tst_softsapceconvert.moc"
