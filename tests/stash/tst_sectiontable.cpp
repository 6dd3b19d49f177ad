// The section table: records, addresses, the shared data entries, the table's JSON,
// and an independent decoder (xz-utils' liblzma) reading back a whole image.
#include "datacheck.h"
#include "sectiontablecheck.h"
#include "stashcraftedimage.h"
#include "stashhandler.h"
#include "stashtestdata.h"
#include "xzreference.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QtTest>

using namespace StashTestData;

namespace {

const QString typeA = QStringLiteral("A");
const QString typeB = QStringLiteral("B");
constexpr int firstAddress = 83894272; // 0x5002000

// Looks the record up anew at each call. An index past the end gives null through QList::value,
// and the tests dereference the result at once, so a test must know that the record exists.
SectionFormat *record(const StashHandler &handler, int index)
{
    return handler.sectionList().value(index);
}

// The property bytes are held as text, one character for one byte. Latin-1 turns U+0000 to U+00FF
// back into the same bytes, while UTF-8 would make two bytes of each character from 0x80 up.
QByteArray propsOf(const SectionFormat *record)
{
    return record->getDecompressProps().toLatin1();
}

// What a reader of the image sees: every record matches the stored data of its type
// and decodes, with xz, to `expected`.
void verifyRecordDescribesData(const StashHandler &handler, const SectionFormat *record,
                               const QByteArray &expected)
{
    // The store is looked up by type alone, so records of two versions of one type are checked
    // against the same bytes. A check that fails here returns from this helper only: the calling
    // test is marked as failed but runs on.
    const QByteArray *stored = handler.compressedSection(record->getFileType());
    QVERIFY(stored);
    QCOMPARE(record->getSrcLength(), expected.size());
    QCOMPARE(record->getDestLength(), stored->size());
    // The record's checksum covers the compressed bytes, whereas SrcLength describes the data
    // before compression.
    QCOMPARE(record->getCheckSum(), static_cast<int>(sum16(*stored)));
    QByteArray decoded;
    // The decoder is given the property bytes and the length that the record holds, so an error in
    // either shows up as a failed or different decode.
    QVERIFY(XzReference::decodeRaw(propsOf(record), *stored,
                                   static_cast<quint64>(record->getSrcLength()), decoded));
    QCOMPARE(decoded, expected);
}

// The caller owns the record and frees it with delete or DeleteSectionFormatList. DataCrc32 is not
// set and keeps its default.
SectionFormat *makeRecord(const QString &type, const QString &version, int addr, int src, int dest,
                          int check, const QString &props)
{
    auto *record = new SectionFormat;
    record->setFileType(type);
    record->setVersion(version);
    record->setAddr(addr);
    record->setSrcLength(src);
    record->setDestLength(dest);
    record->setCheckSum(check);
    record->setDecompressProps(props);
    return record;
}

// Declared ahead because imageOf uses it before its definition below.
QString values(const SectionFormat *r);

// Everything a host can see of a built image, as one text.
QString imageOf(const StashHandler &handler)
{
    // The result is a copy in text form, so it can be taken before a call and compared afterwards,
    // whatever the handler does with its arrays. A missing image is written as "null" and a
    // missing store as "none", which keeps them apart from empty ones.
    QStringList parts;
    for (const QByteArray *image :
         { handler.builtHeader(), handler.builtUncompressSection(), handler.builtFileInfo() })
        parts << (image ? QString::fromLatin1(image->toHex()) : QStringLiteral("null"));
    for (const SectionFormat *record : handler.sectionList()) {
        // Stores are reached through the records, so a store shared by two records is written
        // twice, and one whose type no record names does not appear at all. A test that must rule
        // out such a leftover has to ask for it by type.
        const QByteArray *stored = handler.compressedSection(record->getFileType());
        parts << values(record)
              << (stored ? QString::fromLatin1(stored->toHex()) : QStringLiteral("none"));
    }
    return parts.join(QLatin1Char('/'));
}

// Joins seven fields so that one QCOMPARE covers them and a failure prints the whole record. The
// property bytes go in as hex because they may be zero or unprintable. DataCrc32 is not among the
// fields, so tests of the data check read it separately.
QString values(const SectionFormat *r)
{
    // Type and version are filled in by one call, so a marker such as %2 inside the type is not
    // replaced by the version. The later calls do replace markers from %3 up, so test types and
    // versions must not contain them.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(r->getFileType(), r->getVersion())
        .arg(r->getAddr())
        .arg(r->getSrcLength())
        .arg(r->getDestLength())
        .arg(r->getCheckSum())
        .arg(QString::fromLatin1(r->getDecompressProps().toLatin1().toHex()));
}

} // namespace

// The class holds no state: each test makes the handlers or records it needs, so the tests do not
// depend on their order. A slot ending in _data is not a test itself but gives the rows for the
// slot of the same name, which runs once per row.
class TestSectionTable : public QObject {
    Q_OBJECT

private slots:
    void recordDefaults();
    void firstSection();
    void addressesFollowTableOrder();
    void secondVersionSharesTheEntry();
    void emptyDataRefused();
    void updateOfMissingRecordRefused();
    void getSpecFileInfo();
    void packedRecord_data();
    void packedRecord();
    void tableRoundTrip();
    void tableFromGarbage_data();
    void tableFromGarbage();
    void wholeImageDecodesWithXz();
    void severalSectionsOneBuild();
    void severalSectionsMatchOneByOne_data();
    void severalSectionsMatchOneByOne();
    void severalSectionsCompressAtOnce_data();
    void severalSectionsCompressAtOnce();
    void severalSectionsRefused_data();
    void severalSectionsRefused();
    void tableFailureKeepsImage_data();
    void tableFailureKeepsImage();

    void dataCheckInRecords();
    void decompressedTotal_data();
    void decompressedTotal();
    void tableRoom_data();
    void tableRoom();
    void recordFieldsWhole_data();
    void recordFieldsWhole();
};

void TestSectionTable::recordDefaults()
{
    const SectionFormat record;
    QCOMPARE(record.objectName(), QStringLiteral("SectionFormat"));
    // 21930 is 0x55AA, the value sum16 gives for no bytes, so a fresh record agrees with empty
    // data. 3030303030 is the hex of the text "00000".
    QCOMPARE(values(&record), QStringLiteral("Type|1000|0|0|0|21930|3030303030"));
    SectionFormat wide;
    // The value needs 17 bits. The low 16 are kept, so 0x12345 becomes 0x2345, and the getter and
    // the Qt property must agree on that.
    wide.setCheckSum(0x12345);
    QCOMPARE(wide.getCheckSum(), 0x2345);
    QCOMPARE(wide.property("CheckSum").toInt(), 0x2345);
}

void TestSectionTable::firstSection()
{
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("7"), textBytes(1000)));
    QCOMPARE(handler.sectionList().size(), 1);
    const SectionFormat *a = record(handler, 0);
    QCOMPARE(a->getFileType(), typeA);
    QCOMPARE(a->getVersion(), QStringLiteral("7"));
    QCOMPARE(a->getAddr(), firstAddress);
    // The first of the five LZMA property bytes packs three settings, lc 3, lp 0 and pb 2, as (2 *
    // 5 + 0) * 9 + 3 = 93 = 0x5D. The other four are the dictionary size, low byte first:
    // 0x01000000, or 16 MiB.
    QCOMPARE(propsOf(a).toHex(), QByteArray("5d00000001"));
    verifyRecordDescribesData(handler, a, textBytes(1000));
    // The version text "7" appears in bytes 6 and 7 of the header as a 16-bit number, low byte
    // first, hence 07 00.
    QCOMPARE(handler.builtHeader()->mid(6, 2).toHex(), QByteArray("0700"));
}

void TestSectionTable::addressesFollowTableOrder()
{
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(1000)));
    QVERIFY(handler.AddNewFileInfo(typeB, QStringLiteral("1"), randomBytes(500, 3)));
    // The compressed length is up to the LZMA library, so it is read from the record rather than
    // written down here. Only the relation is fixed: with a length of 321, for example, B would
    // start at 83894272 + 321 = 83894593.
    const int firstLength = record(handler, 0)->getDestLength();
    QCOMPARE(record(handler, 1)->getAddr(), firstAddress + firstLength);

    // New data for A compresses to another length: B moves by the difference.
    const QByteArray newData = randomBytes(2000, 4);
    QVERIFY(handler.UpdateFileInfo(typeA, QStringLiteral("1"), newData));
    const int newLength = record(handler, 0)->getDestLength();
    // With equal lengths B's address would be right even if the update had never moved it, so the
    // test insists that the lengths differ.
    QVERIFY(newLength != firstLength);
    QCOMPARE(record(handler, 0)->getAddr(), firstAddress);
    QCOMPARE(record(handler, 1)->getAddr(), firstAddress + newLength);
    QCOMPARE(handler.sectionList().size(), 2);
    verifyRecordDescribesData(handler, record(handler, 0), newData);
    verifyRecordDescribesData(handler, record(handler, 1), randomBytes(500, 3));
}

// Records of one type share its one data entry; after a second version (or an update of
// either), every record of the type describes the stored data, so the image reads back.
void TestSectionTable::secondVersionSharesTheEntry()
{
    // The table grows to A version 1, B version 1, A version 2. Storing version 2 replaces the
    // data that version 1 described, so the first record has to change along with it.
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(1000)));
    QVERIFY(handler.AddNewFileInfo(typeB, QStringLiteral("1"), textBytes(300, 2)));
    const QByteArray second = randomBytes(1500, 8);
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("2"), second));

    QCOMPARE(handler.sectionList().size(), 3);
    // Measured after the second version went in, so this is the length of the shared entry that
    // both A records now describe.
    const int entryLength = handler.compressedSection(typeA)->size();
    const int lengthB = handler.compressedSection(typeB)->size();
    QCOMPARE(record(handler, 0)->getAddr(), firstAddress);
    QCOMPARE(record(handler, 1)->getAddr(), firstAddress + entryLength);
    // Addresses add up the lengths of the records before this one, the first A included. The
    // second A record therefore has an address of its own, although the handler keeps a single
    // store for the type.
    QCOMPARE(record(handler, 2)->getAddr(), firstAddress + entryLength + lengthB);
    QCOMPARE(record(handler, 2)->getVersion(), QStringLiteral("2"));
    verifyRecordDescribesData(handler, record(handler, 0), second);
    verifyRecordDescribesData(handler, record(handler, 2), second);

    // Updating version 1 must rewrite the lengths and checksum in version 2's record too, while
    // each record keeps its own version text and B keeps its data.
    const QByteArray third = textBytes(700, 5);
    QVERIFY(handler.UpdateFileInfo(typeA, QStringLiteral("1"), third));
    QCOMPARE(record(handler, 0)->getVersion(), QStringLiteral("1"));
    QCOMPARE(record(handler, 2)->getVersion(), QStringLiteral("2"));
    verifyRecordDescribesData(handler, record(handler, 0), third);
    verifyRecordDescribesData(handler, record(handler, 2), third);
    verifyRecordDescribesData(handler, record(handler, 1), textBytes(300, 2));
}

void TestSectionTable::emptyDataRefused()
{
    StashHandler handler;
    QVERIFY(!handler.AddNewFileInfo(typeA, QStringLiteral("1"), QByteArray()));
    // Until a build succeeds there is no header, so null is expected here and not an empty array.
    QVERIFY(!handler.builtHeader());
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(100)));
    // A copy by value, so the comparison below holds the bytes from before the refused calls, even
    // if the handler rebuilds its array.
    const QByteArray header = *handler.builtHeader();
    QVERIFY(!handler.AddNewFileInfo(typeB, QStringLiteral("9"), QByteArray()));
    QVERIFY(!handler.UpdateFileInfo(typeA, QStringLiteral("1"), QByteArray()));
    // A null pointer has to be refused in the same way as an array without bytes.
    QVERIFY(!handler.ConstractData(typeA, QStringLiteral("1"), nullptr, true));
    QCOMPARE(*handler.builtHeader(), header);
    // Neither a record for B nor an emptied A may be left behind by the refused calls.
    QCOMPARE(handler.sectionList().size(), 1);
    verifyRecordDescribesData(handler, record(handler, 0), textBytes(100));
}

// No record of that type and version: nothing is replaced, so the records of the
// type keep describing the stored data.
void TestSectionTable::updateOfMissingRecordRefused()
{
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(100)));
    const QByteArray header = *handler.builtHeader();
    const QByteArray stored = *handler.compressedSection(typeA);
    // Here type A does have a store. Replacing its data before finding that version 2 has no
    // record would leave version 1's record with the lengths and checksum of bytes that are gone.
    QVERIFY(!handler.UpdateFileInfo(typeA, QStringLiteral("2"), textBytes(900)));
    QVERIFY(!handler.UpdateFileInfo(typeB, QStringLiteral("1"), textBytes(900)));
    QCOMPARE(*handler.builtHeader(), header);
    QCOMPARE(*handler.compressedSection(typeA), stored);
    QCOMPARE(handler.sectionList().size(), 1);
    // The refused update of B must not leave even an empty store for the type.
    QVERIFY(!handler.compressedSection(typeB));
}

void TestSectionTable::getSpecFileInfo()
{
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(QStringLiteral("类型"), QStringLiteral("3"), textBytes(100)));
    QByteArray out("unchanged");
    // The first lookup has the right type with the wrong version, the second the reverse, so both
    // must match. A lookup that finds nothing must leave the caller's array as it was.
    QVERIFY(!handler.GetSpecFileInfo(QStringLiteral("类型"), QStringLiteral("4"), out));
    QVERIFY(!handler.GetSpecFileInfo(typeA, QStringLiteral("3"), out));
    QCOMPARE(out, QByteArray("unchanged"));

    // No data was read: the packed record.
    QVERIFY(handler.GetSpecFileInfo(QStringLiteral("类型"), QStringLiteral("3"), out));
    QCOMPARE(out, StashHandler::GetByteArrayFromSectionFormat(record(handler, 0)));
    // The type is outside Latin-1, so this also shows that the type is packed as UTF-8.
    QVERIFY(out.startsWith(QStringLiteral("类型").toUtf8()));
}

void TestSectionTable::packedRecord_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("props");
    QTest::addColumn<QByteArray>("packed");
    // The packed order is type, address, SrcLength, DestLength, version, checksum and property
    // bytes, with nothing between the fields. Numbers go low byte first: 0x5002000 gives 00200005,
    // 1000 is 0x3E8 and gives e8030000, 300 is 0x12C and gives 2c010000, and the 16-bit 0xABCD
    // gives cdab.
    QTest::newRow("plain") << QStringLiteral("A") << QStringLiteral("7")
                           << QString::fromLatin1("\x5D\0\0\0\x01", 5)
                           << QByteArray::fromHex("41"
                                                  "00200005"
                                                  "e8030000"
                                                  "2c010000"
                                                  "37"
                                                  "cdab"
                                                  "5d00000001");
    // Type "Ab", zero, "c" packs as 4162 and version "1", zero, "2" as 31. The rule is for these
    // two texts only: the property bytes of the row above contain zeros and are packed whole. Two
    // property bytes stay two, without padding.
    QTest::newRow("texts end at a zero character")
        << QString::fromLatin1("Ab\0c", 4) << QString::fromLatin1("1\0002", 3)
        << QStringLiteral("xy")
        << QByteArray::fromHex("4162"
                               "00200005"
                               "e8030000"
                               "2c010000"
                               "31"
                               "cdab"
                               "7879");
    // The property text is U+00FF, U+0100 and "z", which packs as ff, 00, 7a: one byte per
    // character, so later bytes keep their places. The type beside it is UTF-8, where one "é"
    // takes the two bytes c3a9.
    QTest::newRow("character above U+00FF packs as 0")
        << QStringLiteral("é") << QStringLiteral("1") << QString::fromUtf8("\xC3\xBF\xC4\x80z")
        << QByteArray::fromHex("c3a9"
                               "00200005"
                               "e8030000"
                               "2c010000"
                               "31"
                               "cdab"
                               "ff007a");
}

void TestSectionTable::packedRecord()
{
    QFETCH(QString, type);
    QFETCH(QString, version);
    QFETCH(QString, props);
    QFETCH(QByteArray, packed);
    // The numbers are the same for all rows, so the rows differ only in their three texts. The
    // record has to be deleted here, as packing it does not take it over.
    SectionFormat *r = makeRecord(type, version, 0x5002000, 1000, 300, 0xABCD, props);
    QCOMPARE(StashHandler::GetByteArrayFromSectionFormat(r).toHex(), packed.toHex());
    delete r;
    // No record gives an empty array, not a packed record of defaults.
    QVERIFY(StashHandler::GetByteArrayFromSectionFormat(nullptr).isEmpty());
}

// Equal values in equal order; the target's old records are deleted.
void TestSectionTable::tableRoundTrip()
{
    // The values sit at the edges of what the table has to carry: checksums 0xFFFF and 0, property
    // bytes that are zero or above 0x7F, a type with quotes that JSON must escape, a negative
    // address, and empty texts.
    QList<SectionFormat *> source {
        makeRecord(QStringLiteral("TrelDataType"), QStringLiteral("1001"), firstAddress, 5000, 321,
                   0xFFFF, QString::fromLatin1("\x5D\0\0\0\x01", 5)),
        makeRecord(QStringLiteral("类型 \"quoted\""), QStringLiteral("v2"), firstAddress + 321, 1,
                   9, 0, QString::fromLatin1("\xFF\x7F\x80\x00\x20", 5)),
        makeRecord(QStringLiteral("A"), QString(), -1, 0, 0, 21930, QString()),
    };
    // The array starts with content so that appending would show: "replaced" in front of the JSON
    // would keep it from being read back below.
    QByteArray text("replaced");
    StashHandler::SerializeFileInfoData(source, &text);
    QVERIFY(!text.contains('\n'));

    // The seven fields: texts for FileType, Version and DecompressProps, integers otherwise.
    const QString json = QString::fromUtf8(text);
    for (const char *name : { "FileType", "Addr", "SrcLength", "DestLength", "CheckSum", "Version",
                              "DecompressProps" })
        QVERIFY2(json.contains(QLatin1Char('"') + QLatin1String(name) + QLatin1String("\":")),
                 name);
    // The address must be written as plain digits, neither quoted nor in exponent form.
    QVERIFY(json.contains(QStringLiteral("\"Addr\":83894272")));

    // Two old records against three new ones, so reusing the old objects one for one would not do.
    QList<SectionFormat *> target { new SectionFormat, new SectionFormat };
    // A QPointer turns null when its object is deleted, which shows the deletion without touching
    // freed memory. It also marks the rule for callers: pointers taken from a list do not outlive
    // a call that deserialises into it.
    const QPointer<SectionFormat> old0 = target.at(0), old1 = target.at(1);
    StashHandler::DeserializeFileInfoData(&text, target);
    QVERIFY(old0.isNull() && old1.isNull());
    QCOMPARE(target.size(), source.size());
    for (int i = 0; i < source.size(); ++i)
        QCOMPARE(values(target.at(i)), values(source.at(i)));
    StashHandler::DeleteSectionFormatList(target);
    StashHandler::DeleteSectionFormatList(source);
}

void TestSectionTable::tableFromGarbage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << QByteArray() << 0;
    // The length is given because the bytes contain zeros, at which a plain C string would end
    // after one byte. The three leading bytes and the seven letters make 10.
    QTest::newRow("not JSON") << QByteArray("\x5D\x00\x00garbage", 10) << 0;
    // The child bears the name of a record but another class. The class decides, so no record
    // comes of it.
    QTest::newRow("unknown classes only")
        << QByteArray(R"({"format":"SerializeToJson","version":1,"root":{"class":"QObject",)"
                      R"("children":[{"class":"QTimer","name":"SectionFormat"}]}})")
        << 0;
    // The class is right, so one record is made, but none of its values fits: a text for a number,
    // 1e12, which is above the largest 32-bit integer 2147483647, and a number for a text.
    QTest::newRow("wrong value kinds keep defaults")
        << QByteArray(R"({"format":"SerializeToJson","version":1,"root":{"class":"QObject",)"
                      R"("children":[{"class":"SectionFormat","name":"SectionFormat",)"
                      R"("properties":{"Addr":"x","SrcLength":1e12,"FileType":7}}]}})")
        << 1;
}

// The old records are deleted whatever the text holds; bad values never reach a record.
void TestSectionTable::tableFromGarbage()
{
    QFETCH(QByteArray, text);
    QFETCH(int, records);
    QList<SectionFormat *> list { new SectionFormat };
    const QPointer<SectionFormat> old = list.first();
    StashHandler::DeserializeFileInfoData(&text, list);
    QVERIFY(old.isNull());
    QCOMPARE(list.size(), records);
    const SectionFormat defaults;
    // Comparing with a fresh record shows that the misfits were passed over one by one, not
    // converted or cut down to fit. For rows that expect no records the loop has nothing to do.
    for (const SectionFormat *r : qAsConst(list))
        QCOMPARE(values(r), values(&defaults));
    StashHandler::DeleteSectionFormatList(list);

    // Without a text the list must still be emptied, just as it is for a text that cannot be read.
    list = { new SectionFormat };
    StashHandler::DeserializeFileInfoData(nullptr, list);
    QVERIFY(list.isEmpty());
}

// What we store is standard LZMA: the table and every section, given their property
// bytes and lengths from the image itself, decode with xz to exactly what was stored.
void TestSectionTable::wholeImageDecodesWithXz()
{
    StashHandler handler;
    // The three kinds of data are text that compresses well, random bytes followed by a long run
    // of one value, and a single byte, the shortest section that can be stored.
    const QMap<QString, QByteArray> data {
        { QStringLiteral("TrelDataType"), textBytes(6000, 1) },
        { QStringLiteral("Picture"), randomBytes(3000, 2) + QByteArray(5000, '\x10') },
        { QStringLiteral("Tiny"), QByteArray("\x07", 1) },
    };
    // QMap is walked in key order, so the table holds Picture, Tiny, TrelDataType and not the
    // order written above. The address check at the end relies on Tiny being followed by another
    // record.
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        QVERIFY(handler.AddNewFileInfo(it.key(), QStringLiteral("1001"), it.value()));
    // Tiny is updated after TrelDataType was placed behind it, so the build has to work out the
    // later address again.
    QVERIFY(
        handler.UpdateFileInfo(QStringLiteral("Tiny"), QStringLiteral("1001"), QByteArray("ab")));

    const QByteArray header = *handler.builtHeader();
    const QByteArray uncompressed = *handler.builtUncompressSection();
    const QByteArray table = *handler.builtFileInfo();
    // This part of the image starts with the number of property bytes, 16 bits wide with the low
    // byte first. The property bytes follow from offset 2.
    const int propsCount = static_cast<int>(readLittleEndian(uncompressed, 0, 2));
    QCOMPARE(propsCount, 5);
    QByteArray text;
    // Bytes 16 to 19 of the header give the table's length before compression. With the property
    // bytes that is all the decoder needs, so nothing is taken from the handler's own records.
    QVERIFY(XzReference::decodeRaw(uncompressed.mid(2, propsCount), table,
                                   readLittleEndian(header, 16, 4), text));

    QList<SectionFormat *> records;
    StashHandler::DeserializeFileInfoData(&text, records);
    QCOMPARE(records.size(), 3);
    for (const SectionFormat *r : qAsConst(records)) {
        // The map still has Tiny's first byte, so the updated value is put in for it here.
        const QByteArray expected = r->getFileType() == QStringLiteral("Tiny")
            ? QByteArray("ab")
            : data.value(r->getFileType());
        verifyRecordDescribesData(handler, r, expected);
    }
    // Records 1 and 2 are Tiny and TrelDataType. TrelDataType must start where the updated Tiny
    // ends.
    QCOMPARE(records.at(2)->getAddr(), records.at(1)->getAddr() + records.at(1)->getDestLength());
    StashHandler::DeleteSectionFormatList(records);
}

// The list form stores sections in order, adding or updating each as the one-section call
// would, and builds the table once: the image equals that of the calls one by one.
void TestSectionTable::severalSectionsOneBuild()
{
    // With A version 1 stored beforehand, the entries in turn add B 2, update A 1, add A 3, add C
    // and update the B 2 that this same list added. That makes four records from five entries.
    // 70000 is more than 16 bits hold, and both ways have to treat such a version alike.
    const QList<SoftSpaceSection> list {
        { { typeB, QStringLiteral("2") }, textBytes(900, 1) },
        { { typeA, QStringLiteral("1") }, randomBytes(700, 2) },
        { { typeA, QStringLiteral("3") }, textBytes(1200, 3) },
        { { QStringLiteral("C"), QStringLiteral("70000") }, textBytes(400, 4) },
        { { typeB, QStringLiteral("2") }, randomBytes(300, 5) },
    };
    StashHandler oneByOne;
    StashHandler together;
    QVERIFY(oneByOne.writesoftspace(textBytes(500, 9), { typeA, QStringLiteral("1") }));
    QVERIFY(together.writesoftspace(textBytes(500, 9), { typeA, QStringLiteral("1") }));
    for (const SoftSpaceSection &section : list)
        QVERIFY(oneByOne.writesoftspace(section.data, section.typeVer));
    QVERIFY(together.writesoftspaceList(list));

    QCOMPARE(together.sectionList().size(), 4);
    QCOMPARE(imageOf(together), imageOf(oneByOne));
    // Record 1 is B, which must hold the last data given for it, and record 0 is A version 1,
    // which describes the data of A version 3 because the type has one store.
    verifyRecordDescribesData(together, record(together, 1), randomBytes(300, 5));
    verifyRecordDescribesData(together, record(together, 0), textBytes(1200, 3));
}

// The sections of a list are compressed at once: the image is byte for byte the one that
// the calls one by one build, for small sections and for sections of several windows.
void TestSectionTable::severalSectionsMatchOneByOne_data()
{
    QTest::addColumn<bool>("large");
    QTest::newRow("12 small sections") << false;
    QTest::newRow("large sections and an update") << true;
}

void TestSectionTable::severalSectionsMatchOneByOne()
{
    QFETCH(bool, large);
    QList<SoftSpaceSection> list;
    if (large) {
        // The sections grow from 400000 to 550000 bytes, each a stretch of text that compresses
        // well followed by 100000 random bytes that hardly do.
        for (int i = 0; i < 4; ++i)
            list.append({ { QStringLiteral("L%1").arg(i), QStringLiteral("1") },
                          textBytes(300000 + 50000 * i, i) + randomBytes(100000, quint32(i)) });
        // L1 comes up a second time with less data. The later entry must win, so results have to
        // be stored in list order and not in the order in which their compressions end.
        list.append({ { QStringLiteral("L1"), QStringLiteral("1") }, textBytes(70000, 9) });
    } else {
        // Sections 0, 3, 6 and 9 are random bytes and the others text of growing length, so
        // neighbours in the list take different amounts of work.
        for (int i = 0; i < 12; ++i)
            list.append({ { QStringLiteral("S%1").arg(i), QStringLiteral("1") },
                          i % 3 ? textBytes(2000 + 100 * i, i) : randomBytes(1500, quint32(i)) });
    }
    StashHandler oneByOne;
    StashHandler together;
    for (const SoftSpaceSection &section : list)
        QVERIFY(oneByOne.writesoftspace(section.data, section.typeVer));
    QVERIFY(together.writesoftspaceList(list));
    QCOMPARE(imageOf(together), imageOf(oneByOne));
    // imageOf does not cover the handler's property bytes, so they are compared on their own.
    QCOMPARE(together.compressProps(), oneByOne.compressProps());
}

void TestSectionTable::severalSectionsCompressAtOnce_data()
{
    QTest::addColumn<bool>("asList");
    QTest::addColumn<QByteArray>("marker");
    QTest::newRow("writesoftspace of a list") << true << QByteArray("MeetL");
    QTest::newRow("CompressDataInList") << false << QByteArray("MeetC");
}

// With two cores or more, two sections of a list are in the LZMA library at the same time:
// the stand-in refuses a marked section unless another one comes in while it waits.
void TestSectionTable::severalSectionsCompressAtOnce()
{
    QFETCH(bool, asList);
    QFETCH(QByteArray, marker);
    if (QThread::idealThreadCount() < 2)
        QSKIP("one core: the sections are compressed one after another");
    StashHandler handler(QStringLiteral(RENDEZVOUS_LZMA), nullptr);
    // Checked first, so that a library that did not load is not taken for a refused section.
    QVERIFY(handler.isLzmaLoaded());
    QList<QByteArray> data;
    // The marker leads each section, and the text behind it differs by i, so results that were
    // swapped between sections can be told apart.
    for (int i = 0; i < 3; ++i)
        data.append(marker + textBytes(1000, i));
    if (asList) {
        QList<SoftSpaceSection> list;
        for (int i = 0; i < data.size(); ++i)
            list.append({ { QStringLiteral("M%1").arg(i), QStringLiteral("1") }, data.at(i) });
        QVERIFY(handler.writesoftspaceList(list));
        QCOMPARE(handler.sectionList().size(), 3);
        QCOMPARE(*handler.compressedSection(QStringLiteral("M2")), data.at(2));
    } else {
        // The pointers lead into data, which keeps owning the arrays and must not be changed while
        // they are in use. The results are new arrays that belong to the caller, hence the
        // qDeleteAll below.
        QList<QByteArray *> sources { &data[0], &data[1], &data[2] };
        QList<QByteArray *> results;
        QVERIFY(handler.CompressDataInList(sources, results));
        QCOMPARE(results.size(), 3);
        QCOMPARE(*results.at(1), data.at(1));
        qDeleteAll(results);
    }
}

// Nothing changes when the list is empty or one of its sections cannot be stored.
void TestSectionTable::severalSectionsRefused_data()
{
    // The index of the section without data, or -1 for a list without entries.
    QTest::addColumn<int>("emptyAt");
    QTest::newRow("empty list") << -1;
    QTest::newRow("empty data first") << 0;
    QTest::newRow("empty data last") << 2;
}

void TestSectionTable::severalSectionsRefused()
{
    QFETCH(int, emptyAt);
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(800)));
    const QString before = imageOf(handler);
    QList<SoftSpaceSection> list;
    if (emptyAt >= 0) {
        for (int i = 0; i < 3; ++i)
            list.append({ { QStringLiteral("N%1").arg(i), QStringLiteral("1") },
                          i == emptyAt ? QByteArray() : textBytes(300, i) });
        // Section 1 becomes an update of the stored A. With the empty section last, a handler that
        // stored entries as it went would have added N0 and changed A before it reached the entry
        // it must refuse.
        list[1].typeVer = { typeA, QStringLiteral("1") };
    }
    QVERIFY(!handler.writesoftspaceList(list));
    QCOMPARE(imageOf(handler), before);
}

// A section that compresses while the table naming it does not: the call fails and the
// image, its records and its stores stay as they were.
void TestSectionTable::tableFailureKeepsImage_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("AddNewFileInfo") << QStringLiteral("add");
    QTest::newRow("UpdateFileInfo") << QStringLiteral("update");
    QTest::newRow("writesoftspace") << QStringLiteral("one");
    QTest::newRow("writesoftspace of a list") << QStringLiteral("list");
}

void TestSectionTable::tableFailureKeepsImage()
{
    QFETCH(QString, call);
    StashHandler handler(QStringLiteral(FAILTABLE_LZMA), nullptr);
    QVERIFY(handler.isLzmaLoaded());
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(800)));
    QVERIFY(handler.AddNewFileInfo(typeB, QStringLiteral("1"), textBytes(300)));
    const QString before = imageOf(handler);
    const QByteArray propsBefore = handler.compressProps();
    const QString failing = QStringLiteral("FailTable");
    // The stand-in library also refuses a table recording a SrcLength of 4242.
    const QByteArray data = randomBytes(4242, 7);
    QVERIFY(!data.contains("FailTable") && !data.contains("4242"));
    bool stored = true;
    if (call == QLatin1String("add"))
        stored = handler.AddNewFileInfo(failing, QStringLiteral("2"), data.left(600));
    else if (call == QLatin1String("update"))
        stored = handler.UpdateFileInfo(typeA, QStringLiteral("1"), data);
    else if (call == QLatin1String("one"))
        stored = handler.writesoftspace(data.left(600), { failing, QStringLiteral("2") });
    else
        stored = handler.writesoftspaceList(
            QList<SoftSpaceSection> { { { typeB, QStringLiteral("1") }, textBytes(200) },
                                      { { failing, QStringLiteral("2") }, data.left(600) } });
    QVERIFY(!stored);
    QCOMPARE(imageOf(handler), before);
    // The property bytes are not part of imageOf, so a change left behind by the failed build
    // would otherwise go unseen.
    QCOMPARE(handler.compressProps(), propsBefore);
    // imageOf reaches stores only through records. A store left for this type, which no record
    // names, would escape the comparison above.
    QVERIFY(!handler.compressedSection(failing));
}

// Every record carries the CRC-32 of its decompressed data, kept through the table's JSON.
void TestSectionTable::dataCheckInRecords()
{
    QCOMPARE(DataCheck::text("123456789"), QStringLiteral("cbf43926"));
    StashHandler handler;
    const QByteArray data = textBytes(2000);
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), data));
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("2"), data + "x"));
    // Both records carry the check of the longer data, version 1 included, because version 2
    // replaced the store they share.
    QCOMPARE(record(handler, 0)->getDataCrc32(), DataCheck::text(data + "x"));
    QCOMPARE(record(handler, 1)->getDataCrc32(), DataCheck::text(data + "x"));
    // values() leaves DataCrc32 out, so its way through the JSON is tested here.
    QByteArray text;
    StashHandler::SerializeFileInfoData(handler.sectionList(), &text);
    QList<SectionFormat *> records;
    StashHandler::DeserializeFileInfoData(&text, records);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0)->getDataCrc32(), DataCheck::text(data + "x"));
    StashHandler::DeleteSectionFormatList(records);
}

// The decompressed total counts each address and length once, the held total each type once
// (one array is held and written per type); what a build would hold counts every record, as
// each gets its own copy. A reader's bound applies to the larger of the first two.
void TestSectionTable::decompressedTotal_data()
{
    QTest::addColumn<QString>("layout"); // type@address:SrcLength, comma-separated
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("held");
    QTest::addColumn<qint64>("afterStoringA"); // 100 bytes stored as type A, replacing
    QTest::addColumn<bool>("beyondWith40MiB"); // every SrcLength 40 MiB, a bound of 64 MiB
    // Nothing is shared, so both totals are 10 + 20 = 30. Storing 100 bytes as A replaces its 10
    // and leaves B's 20, which gives 120.
    QTest::newRow("two sections") << "A@0:10,B@50:20" << qint64(30) << qint64(30) << qint64(120)
                                  << true;
    // Same address and length, so the stream counts once in the total, 10, but it is held for A
    // and for B, 20. Storing A gives 100 + 10 = 110. At 40 MiB it is the held 80 MiB that goes
    // beyond the bound.
    QTest::newRow("one stream under two names")
        << "A@0:10,B@0:10" << qint64(10) << qint64(20) << qint64(110) << true;
    // A single record is the one row that stays within the bound: 40 MiB against 64.
    QTest::newRow("one stream under one name")
        << "A@0:10" << qint64(10) << qint64(10) << qint64(100) << false;
    // Two addresses make a total of 20, while one type is held once, 10. Both records would
    // describe the new data, each with its own copy, so storing A gives 2 * 100 = 200. At 40 MiB
    // it is the decompressed 80 MiB that goes beyond.
    QTest::newRow("one type at two addresses")
        << "A@0:10,A@50:10" << qint64(20) << qint64(10) << qint64(200) << true;
}

void TestSectionTable::decompressedTotal()
{
    QFETCH(QString, layout);
    QFETCH(qint64, total);
    QFETCH(qint64, held);
    QFETCH(qint64, afterStoringA);
    QFETCH(bool, beyondWith40MiB);
    QList<SectionFormat *> records;
    // "B@50:20" is taken apart into type B, address firstAddress + 50 and SrcLength 20. Fields not
    // named in the layout keep their defaults, such as the version 1000 that the last message
    // quotes.
    for (const QString &entry : layout.split(',')) {
        auto *record = new SectionFormat;
        record->setFileType(entry.section('@', 0, 0));
        record->setAddr(firstAddress + entry.section('@', 1).section(':', 0, 0).toInt());
        record->setSrcLength(entry.section(':', 1).toInt());
        records << record;
    }
    QCOMPARE(SectionTableCheck::decompressedTotal(records), total);
    QCOMPARE(SectionTableCheck::heldTotal(records), held);
    QCOMPARE(SectionTableCheck::totalAfterStoring(records, typeA, false, 100), afterStoringA);
    // With its small lengths each layout must pass, shared streams and repeated types included,
    // before the lengths are raised.
    QVERIFY(SectionTableCheck::problem(records).isEmpty());
    QVERIFY(SectionTableCheck::beyondLimits(records, StashReadLimits()).isEmpty());
    // The layout stays and only the lengths grow, so which records share a stream or a type is
    // unchanged. Two of these lengths make 80 MiB, one stays below the 64 MiB of the total.
    for (SectionFormat *record : qAsConst(records))
        record->setSrcLength(40 * 1024 * 1024);
    const StashReadLimits limits { 256 * 1024 * 1024, 64 * 1024 * 1024 };
    qint64 limit = 0;
    const QString beyond = SectionTableCheck::beyondLimits(records, limits, &limit);
    QCOMPARE(!beyond.isEmpty(), beyondWith40MiB);
    // On a refusal limit receives the bound that was exceeded, and it must read 0 where nothing is
    // beyond.
    QCOMPARE(limit, beyondWith40MiB ? limits.totalLength : 0);
    if (beyondWith40MiB)
        QVERIFY2(beyond.contains("in all"), qPrintable(beyond));
    // Beyond the bound of one section, the record is named.
    QCOMPARE(SectionTableCheck::beyondLimits(records, StashReadLimits::upTo(40 * 1024 * 1024 - 1),
                                             &limit),
             QStringLiteral("record #0 (\"%1\" version \"1000\") decompresses to 41943040 bytes")
                 .arg(records.first()->getFileType()));
    // The bound is one byte below the length of 41943040, so this tests the very edge of the
    // comparison.
    QCOMPARE(limit, qint64(40 * 1024 * 1024 - 1));
    StashHandler::DeleteSectionFormatList(records);
}

// A record whose field is missing or of another kind is named with the field: read with the
// field's default it would be another section. Only DataCrc32 may be missing (tables of the
// first release have none).
void TestSectionTable::recordFieldsWhole_data()
{
    // An empty field name leaves the table's text as it was written, and an empty problem means
    // that the text is accepted.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value"); // undefined: removed
    QTest::addColumn<QString>("problem");
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("whole") << "" << removed << "";
    QTest::newRow("no FileType") << "FileType" << removed << "record #1 has no \"FileType\"";
    QTest::newRow("no Version") << "Version" << removed << "record #1 has no \"Version\"";
    QTest::newRow("no CheckSum") << "CheckSum" << removed << "record #1 has no \"CheckSum\"";
    QTest::newRow("Version a number")
        << "Version" << QJsonValue(5) << "record #1 has \"Version\" as the number 5, not a text";
    // Digits inside quotes are still a text and are not converted to a number.
    QTest::newRow("Addr a text") << "Addr" << QJsonValue("8192")
                                 << "record #1 has \"Addr\" as a text, not a whole number";
    QTest::newRow("SrcLength a fraction")
        << "SrcLength" << QJsonValue(1.5)
        << "record #1 has \"SrcLength\" as the number 1.5, not a whole number";
    // 70000 is a whole number, so only its range is wrong, and the message gives the range instead
    // of the kind.
    QTest::newRow("CheckSum beyond 16 bits")
        << "CheckSum" << QJsonValue(70000)
        << "record #1 has \"CheckSum\" as the number 70000, not a number from 0 to 65535";
    QTest::newRow("DecompressProps null")
        << "DecompressProps" << QJsonValue(QJsonValue::Null)
        << "record #1 has \"DecompressProps\" as null, not a text";
    // DataCrc32 may be absent, but when present it has to be a text like the others.
    QTest::newRow("DataCrc32 a number")
        << "DataCrc32" << QJsonValue(5)
        << "record #1 has \"DataCrc32\" as the number 5, not a text";
    QTest::newRow("no DataCrc32") << "DataCrc32" << removed << "";
}

void TestSectionTable::recordFieldsWhole()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(QString, problem);
    StashHandler handler;
    QVERIFY(handler.AddNewFileInfo(typeA, QStringLiteral("1"), textBytes(300)));
    QVERIFY(handler.AddNewFileInfo(typeB, QStringLiteral("2"), textBytes(400)));
    QByteArray text;
    StashHandler::SerializeFileInfoData(handler.sectionList(), &text);
    // The change is made to record 1, the second of the two. The check therefore has to go on past
    // a record that is whole, and the message must count from 0.
    if (!field.isEmpty())
        text = StashTestData::withField(text, 1, field, value);
    QCOMPARE(SectionTableCheck::textProblem(text), problem);
}

// The table keeps a data check in each record while it has room: where the checks would
// not fit but the table without them does (as the first release's table, which had none),
// the last records go without theirs; where even that cannot fit, the build is refused with
// the image as it was and a reason that names the table.
namespace {

// 64 bytes that differ from section to section only in their number.
QByteArray sectionOf64(int i)
{
    // Number 7 gives "section 7" followed by dots up to 64 bytes. The data follows from the number
    // alone, so tableRoom can make it again from a record's name when it checks the CRC.
    return QByteArray("section ").append(QByteArray::number(i)).leftJustified(64, '.');
}

} // namespace

void TestSectionTable::tableRoom_data()
{
    // The count is the number of sections added to the one already stored, so a table that fits
    // has one record more. allChecked has no effect in rows that do not fit, since the test
    // returns before comparing it.
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("randomNames");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("allChecked");
    QTest::newRow("300 sections, all checked") << 300 << false << true << true;
    // The numbered names are much alike and compress well, but the checks do not: eight hex digits
    // carry four bytes, so 1100 checks need about 4400 bytes by themselves.
    QTest::newRow("1100 sections, the last without checks") << 1100 << false << true << false;
    // A name of 12 random bytes cannot be compressed below about that size, so 470 names take some
    // 5640 of the 7168 bytes. That leaves about three bytes for the rest of each record, even
    // without a check.
    QTest::newRow("470 random names fit nowhere") << 470 << true << false << false;
    QTest::newRow("512 random names fit nowhere") << 512 << true << false << false;
}

void TestSectionTable::tableRoom()
{
    QFETCH(int, count);
    QFETCH(bool, randomNames);
    QFETCH(bool, fits);
    QFETCH(bool, allChecked);
    StashHandler handler;
    // One section is stored first, so that a refused build has an image to preserve.
    QVERIFY(handler.writesoftspace(textBytes(800), { typeA, QStringLiteral("1") }));
    const QString before = imageOf(handler);
    QList<SoftSpaceSection> list;
    for (int i = 0; i < count; ++i) {
        // The seed changes with i, which gives a different name of 24 hex digits for each section.
        // The other form is "S" and the number padded to four digits, such as S0007, from which
        // the number is read back below.
        const QString name = randomNames
            ? QString::fromLatin1(randomBytes(12, quint32(i) + 7).toHex())
            : QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
        list.append({ { name, QStringLiteral("1") }, sectionOf64(i) });
    }

    QCOMPARE(handler.writesoftspaceList(list), fits);
    if (!fits) {
        QCOMPARE(imageOf(handler), before);
        // How many bytes are needed depends on the compression, so only the text around that
        // number is compared.
        QVERIFY2(handler.lastError().startsWith(QStringLiteral("the section table needs ")),
                 qPrintable(handler.lastError()));
        QVERIFY(handler.lastError().endsWith(QStringLiteral(" bytes, room for 7168")));
        QCOMPARE(handler.lastBuildResult(), StashResult::TableDoesNotFit);
        return;
    }
    // Records that go without a check are not an error: the build counts as a plain success and
    // gives no message.
    QVERIFY(handler.lastError().isEmpty());
    QCOMPARE(handler.lastBuildResult(), StashResult::Success);
    const QByteArray table = *handler.builtFileInfo();
    QVERIFY(table.size() <= 7168);
    // What a reader gets: every record, those with a check first, each check right.
    const QByteArray header = *handler.builtHeader();
    const QByteArray uncompressed = *handler.builtUncompressSection();
    QByteArray text;
    // The table is read back from the image with the other decoder, its five property bytes taken
    // from offset 2 and its length from the header, so the result does not rest on the handler's
    // own records.
    QVERIFY(XzReference::decodeRaw(uncompressed.mid(2, 5), table, readLittleEndian(header, 16, 4),
                                   text));
    QList<SectionFormat *> records;
    StashHandler::DeserializeFileInfoData(&text, records);
    QCOMPARE(records.size(), count + 1);
    int checked = 0;
    for (const SectionFormat *r : qAsConst(records)) {
        if (r->getDataCrc32().isEmpty())
            continue;
        // checked is the number of checks seen so far and must equal this record's index, so that
        // no record without a check comes before one that has it. If record 5 had none and record
        // 6 did, checked would be 5 against an index of 6. The cast is there because indexOf takes
        // the list's non-const pointer type.
        QCOMPARE(checked, records.indexOf(const_cast<SectionFormat *>(r)));
        // The name gives the section's number back, S0007 giving 7, and with it the data that was
        // stored. Type A is the section from before the list.
        const QByteArray data = r->getFileType() == typeA
            ? textBytes(800)
            : sectionOf64(r->getFileType().mid(1).toInt());
        QCOMPARE(r->getDataCrc32(), DataCheck::text(data));
        ++checked;
    }
    StashHandler::DeleteSectionFormatList(records);
    // For 300 sections all 301 records must have a check, while for 1100 at least one of the 1101
    // must lack it.
    QCOMPARE(checked == count + 1, allChecked);
    // Without this, a build that dropped all the checks would pass the 1100 row.
    QVERIFY(checked > 0);
    // A record without the check is written as the first release wrote every record.
    QCOMPARE(text.count("\"DataCrc32\":"), checked);
    // The handler's records say the same.
    for (int i = 0; i < handler.sectionList().size(); ++i)
        QCOMPARE(record(handler, i)->getDataCrc32().isEmpty(), i >= checked);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included at the
// end because it holds the meta-object code of a class declared in this source file.
QTEST_GUILESS_MAIN(TestSectionTable)
#include "tst_sectiontable.moc"
