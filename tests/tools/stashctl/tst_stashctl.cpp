// stashctl end to end: the program is run as a user runs it, on device files in a
// temporary folder, and judged by its exit codes, its output and the files it leaves.
#include "stashcraftedimage.h"
#include "stashimagecheck.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The code is -1 for a run that crashed, timed out or did not start, which matches none of the
// exit codes from 0 to 11 the tests compare it with.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// A few kilobytes that compress, different for each seed.
QByteArray sample(int seed, int size)
{
    // A shift-and-XOR generator written out as decimal numbers. The bytes depend on seed and size
    // alone, so tests call it again for the expected content instead of keeping the first copy,
    // and a shorter sample is the start of a longer one with the same seed.
    QByteArray bytes;
    bytes.reserve(size);
    // Must not be 0: the shifts below would leave 0 as it is and the text would repeat one number
    // to the end. The small seeds used here keep clear of that.
    quint32 state = 2463534242u + quint32(seed);
    while (bytes.size() < size) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes += QByteArray::number(state % 1000) + (state % 7 == 0 ? '\n' : ' ');
    }
    bytes.truncate(size);
    return bytes;
}

// Sets header field bytes at `offset` and the header's checksum to match.
void patchHeader(QByteArray &image, int offset, const QByteArray &bytes)
{
    // Replaces as many bytes as it is given, so nothing moves. The checksum is taken over bytes 6
    // to 511 of the 512-byte header and stored little-endian in bytes 4 and 5. The patched field
    // has to lie in the summed range; the callers use offsets 8 and 12.
    image.replace(offset, bytes.size(), bytes);
    const quint16 check = StashTestData::sum16(image.mid(6, 506));
    image.replace(4, 2, StashTestData::littleEndianBytes(check, 2));
}

} // namespace

// Each test function, and each data row, gets an empty folder from init(), so none relies on the
// files of another. Devices are written by the program itself, crafted with StashTestData or
// copied from stored images. The exit codes expected are 2 for the command line, 3 for an input, 4
// for a place that cannot be written, 5 for damage, 6 for a time-out, 7 for a device failure, 9
// for a section table without room, 10 for a device in use and 11 for content beyond the size
// limits.
class TestStashctl : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writeTwoReadBack();
    void replaceKeepsOthers();
    void writeSeveralFiles();
    void fullTable_data();
    void fullTable();
    void retriesAndVerify_data();
    void retriesAndVerify();
    void inspectGoodImage();
    void damagedImage_data();
    void damagedImage();
    void failures_data();
    void failures();
    void helpPerCommand_data();
    void helpPerCommand();
    void typeNamesStayInsideDir();
    void lockedDevice_data();
    void lockedDevice();
    void staleLockTakenOver();
    void concurrentWrites();
    void hostileImages_data();
    void hostileImages();
    void sizeBounds_data();
    void sizeBounds();
    void uncheckedRecords();
    void recoveryDropsUnwholeRecordOnly();
    void wrongMagicIsAWarning();
    void readReplacesLinks();
    void forceRecovers_data();
    void forceRecovers();
    void longNamesShortened();
    void fullDiskNamed();
    void inspectIsTheLibrarys_data();
    void inspectIsTheLibrarys();

private:
    Run stashctl(const QStringList &arguments) const;
    void startStashctl(QProcess &process, const QStringList &arguments) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;
    // A device holding section "A" version "1" and section "B" version "7".
    void makeTwoSections();
    QJsonObject inspectJson(const QString &device) const;

    // Replaced in init(); destroying the former folder deletes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs in the temporary folder, so arguments and expected messages can use bare names such as
// dev.bin. A run that exceeds a minute is killed and waited for, so that it no longer holds the
// device's lock or writes into the folder when the test goes on; its code is then -1.
Run TestStashctl::stashctl(const QStringList &arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(STASHCTL_PATH), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Replaces an existing file. A failed check returns from this helper only; QtTest has recorded it,
// but the calling test goes on.
void TestStashctl::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A missing file and an empty one both give an empty array, so a comparison with QByteArray() does
// not tell them apart; QFile::exists() does.
QByteArray TestStashctl::readFile(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first write creates dev.bin, the second reads it and adds to it. The input a.bin stays in
// the folder, and several tests use it again for a further section.
void TestStashctl::makeTwoSections()
{
    writeFile("a.bin", sample(1, 3000));
    writeFile("b.txt", sample(2, 9000));
    Run first = stashctl({ "write", "dev.bin", "A", "1", "a.bin" });
    QVERIFY2(first.code == 0, qPrintable(first.err));
    Run second = stashctl({ "write", "dev.bin", "B", "7", "b.txt" });
    QVERIFY2(second.code == 0, qPrintable(second.err));
}

// Ignores the exit code, and output that is not JSON gives an empty object, so a failed run shows
// in the values taken from it.
QJsonObject TestStashctl::inspectJson(const QString &device) const
{
    const Run run = stashctl({ "inspect", device, "--json" });
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

void TestStashctl::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestStashctl::writeTwoReadBack()
{
    makeTwoSections();
    const Run second = stashctl({ "write", "dev.bin", "C", "2", "a.bin" });
    QCOMPARE(second.code, 0);
    // The second write reads what is there and writes the whole image again, step by step.
    QVERIFY(second.out.contains("read section table: 2 records"));
    QVERIFY(second.out.contains("added section \"C\" version \"2\""));
    for (const char *step :
         { "wrote header: 512 bytes at offset 0", "wrote uncompressed section",
           "wrote section table", "wrote section \"A\" version \"1\": ",
           "wrote section \"B\" version \"7\": ", "wrote section \"C\" version \"2\": " })
        QVERIFY2(second.out.contains(step), step);

    const Run read = stashctl({ "read", "dev.bin", "out" });
    QCOMPARE(read.code, 0);
    QCOMPARE(readFile("out/A"), sample(1, 3000));
    QCOMPARE(readFile("out/B"), sample(2, 9000));
    QCOMPARE(readFile("out/C"), sample(1, 3000));
    QVERIFY(read.out.contains("done: 3 sections read"));
}

void TestStashctl::replaceKeepsOthers()
{
    makeTwoSections();
    writeFile("a2.bin", sample(3, 5000));
    // Type and version are those of an existing section, which makes this a replacement. The table
    // must then still have two records, with A in its first place and the length changed from 3000
    // to 5000.
    const Run replace = stashctl({ "write", "dev.bin", "A", "1", "a2.bin" });
    QCOMPARE(replace.code, 0);
    QVERIFY(replace.out.contains("replaced section \"A\" version \"1\""));

    QCOMPARE(stashctl({ "read", "dev.bin", "out" }).code, 0);
    QCOMPARE(readFile("out/A"), sample(3, 5000));
    QCOMPARE(readFile("out/B"), sample(2, 9000));
    const QJsonArray records = inspectJson("dev.bin").value("records").toArray();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).toObject().value("SrcLength").toInt(), 5000);
}

// Several sections in one call, with one build; each is named, and all read back.
void TestStashctl::writeSeveralFiles()
{
    writeFile("a.bin", sample(1, 3000));
    writeFile("b.txt", sample(2, 9000));
    writeFile("c.bin", sample(3, 500));
    QCOMPARE(stashctl({ "write", "dev.bin", "A", "1", "a.bin" }).code, 0);
    // Type, version and file repeat for each section. A is replaced between two additions, so the
    // device ends with three sections and not four.
    const Run run
        = stashctl({ "write", "dev.bin", "B", "7", "b.txt", "A", "1", "c.bin", "C", "2", "a.bin" });
    QCOMPARE(run.code, 0);
    for (const char *line : { "added section \"B\" version \"7\": 9000 bytes",
                              "replaced section \"A\" version \"1\": 500 bytes",
                              "added section \"C\" version \"2\": 3000 bytes", "verified",
                              "done: dev.bin holds 3 sections" })
        QVERIFY2(run.out.contains(line), line);

    QCOMPARE(stashctl({ "read", "dev.bin", "out" }).code, 0);
    QCOMPARE(readFile("out/A"), sample(3, 500));
    QCOMPARE(readFile("out/B"), sample(2, 9000));
    QCOMPARE(readFile("out/C"), sample(1, 3000));
}

// Many small sections: where the table fits only without the data checks (as 1.0's did),
// the write goes through and says so; where it cannot fit at all, nothing is written and the
// reason names the table.
void TestStashctl::fullTable_data()
{
    // The table has the 7168 bytes from offset 1024 to 8192. Shared among 1102 records that is
    // about 6.5 bytes each, so whether they fit depends on how well the table packs: numbered
    // names largely repeat each other, while the long hexadecimal ones do not and fail although
    // they are fewer.
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("randomNames");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("fits without some checks")
        << 1100 << false << 0
        << "records go without a data check (CRC-32) to fit the section table";
    QTest::newRow("fits nowhere") << 800 << true << 9 << "bytes, room for 7168; nothing written";
}

void TestStashctl::fullTable()
{
    QFETCH(int, count);
    QFETCH(bool, randomNames);
    QFETCH(int, code);
    QFETCH(QString, text);
    makeTwoSections();
    const QByteArray before = readFile("dev.bin");
    QStringList arguments { "write", "dev.bin" };
    for (int i = 0; i < count; ++i) {
        const QString file = QStringLiteral("s%1.bin").arg(i);
        // The 64 bytes differ from file to file by the number in them, so a section read back
        // under a wrong name shows.
        writeFile(file,
                  QByteArray("section ").append(QByteArray::number(i)).leftJustified(64, '.'));
        // Multiplying by an odd constant modulo 2 to the 64 is one-to-one, so the names are all
        // different, and their hexadecimal digits offer a compressor little to use. The plain
        // names are padded to four digits, S0000 to S1099.
        arguments << (randomNames ? QString::number(quint64(i + 1) * 0x9E3779B97F4A7C15ull, 16)
                                  : QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')))
                  << "1" << file;
    }
    const Run run = stashctl(arguments);
    QCOMPARE(run.code, code);
    QVERIFY2((code == 0 ? run.out : run.err).contains(text), qPrintable(run.out + run.err));
    // Refused as a whole: the device must be byte for byte what it was, with none of the sections
    // added.
    if (code != 0) {
        QVERIFY(run.err.contains("the section table needs "));
        QCOMPARE(readFile("dev.bin"), before);
        return;
    }
    QCOMPARE(stashctl({ "read", "dev.bin", "out" }).code, 0);
    QCOMPARE(readFile("out/S1099"), readFile("s1099.bin"));
    QCOMPARE(readFile("out/B"), sample(2, 9000));
    // The full image, read with its records lacking checks, takes one more section.
    const Run more = stashctl({ "write", "dev.bin", "Z", "1", "s0.bin" });
    QVERIFY2(more.code == 0, qPrintable(more.err));
    QCOMPARE(stashctl({ "read", "dev.bin", "more" }).code, 0);
    QCOMPARE(readFile("more/Z"), readFile("s0.bin"));
    QCOMPARE(readFile("more/S1099"), readFile("s1099.bin"));
}

// A request that the simulated device fails once is written on a retry (two by default);
// without retries the write fails naming its step. The image is read back unless told not.
void TestStashctl::retriesAndVerify_data()
{
    // --fail-request counts the device's requests from 1. A new image with two sections takes five
    // to write: header, uncompressed section, section table, A and B. Reading back takes five more
    // in the same order, so request 6 reads back the header and request 10 section B. The device
    // does not exist yet, so no reading comes before the first write.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Whether the device then holds the new image, whatever the exit code.
    QTest::addColumn<bool>("holdsNew");
    QTest::newRow("verified") << QStringList {} << 0 << "verified: the image read back equals"
                              << true;
    QTest::newRow("failed once, default retries")
        << QStringList { "--fail-request", "2" } << 0 << "verified" << true;
    // Request 2 writes the uncompressed section and fails; its retry is request 3 and fails as
    // well; the second retry, request 4, succeeds. One retry fewer would not be enough.
    QTest::newRow("failed twice, --retries 2")
        << QStringList { "--fail-request", "2", "--fail-request", "3", "--retries", "2" } << 0
        << "verified" << true;
    QTest::newRow("failed once, --retries 0")
        << QStringList { "--fail-request", "2", "--retries", "0" } << 7
        << "the device failed writing the uncompressed section (step 2)" << false;
    // A read-back request that fails says nothing about the bytes on the device.
    QTest::newRow("read-back of the header failed, --retries 0")
        << QStringList { "--fail-request", "6", "--retries", "0" } << 7
        << "could not read the image back to verify it: the device failed reading back the "
           "header (step 1)"
        << true;
    QTest::newRow("read-back of the last section failed, --retries 0")
        << QStringList { "--fail-request", "10", "--retries", "0" } << 7
        << "could not read the image back to verify it: the device failed reading back the "
           "section \"B\" version \"1\" (step 5)"
        << true;
    QTest::newRow("--no-verify") << QStringList { "--no-verify" } << 0 << "done: new.bin" << true;
    QTest::newRow("bad --retries")
        << QStringList { "--retries", "-1" } << 2 << "--retries" << false;
}

void TestStashctl::retriesAndVerify()
{
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, holdsNew);
    writeFile("a.bin", sample(1, 3000));
    writeFile("b.bin", sample(2, 2000));
    const Run run = stashctl(
        QStringList { "write", "new.bin", "A", "1", "a.bin", "B", "1", "b.bin" } + options);
    QCOMPARE(run.code, code);
    QVERIFY2((run.out + run.err).contains(text), qPrintable(run.out + run.err));
    // The word must appear exactly when the run succeeded and was not told to skip the check, so a
    // read-back that failed is not reported as a success.
    QCOMPARE(run.out.contains("verified"), code == 0 && !options.contains("--no-verify"));
    // That wording would say that the bytes differ, which is the case in none of the rows; a
    // read-back that could not be done is reported in other words.
    QVERIFY(!run.err.contains("verification failed"));
    // Code 7 alone does not say what is on the device: after a failed write the image is
    // incomplete, after a failed read-back it is there and can be read, as the lines below check.
    if (!holdsNew)
        return;
    QCOMPARE(stashctl({ "read", "new.bin", "out" }).code, 0);
    QCOMPARE(readFile("out/A"), sample(1, 3000));
    QCOMPARE(readFile("out/B"), sample(2, 2000));
}

void TestStashctl::inspectGoodImage()
{
    makeTwoSections();
    const Run human = stashctl({ "inspect", "dev.bin" });
    QCOMPARE(human.code, 0);
    QVERIFY(human.err.isEmpty());
    QVERIFY(human.out.contains("magic                NSSD"));
    QVERIFY(human.out.contains("spaceVersion         7"));
    QVERIFY(!human.out.contains("DAMAGED"));
    QVERIFY(human.out.contains("table JSON"));

    const QJsonObject json = inspectJson("dev.bin");
    QCOMPARE(json.value("ok").toBool(), true);
    QCOMPARE(json.value("header").toObject().value("magic").toString(), QString("NSSD"));
    const QJsonArray checks = json.value("checks").toArray();
    QCOMPARE(checks.size(), 5); // header, uncompressed section, table, two sections
    for (const QJsonValue &check : checks)
        QVERIFY2(check.toObject().value("ok").toBool(),
                 qPrintable(check.toObject().value("part").toString()));
    const QJsonArray records = json.value("records").toArray();
    QCOMPARE(records.size(), 2);
    // The first section starts where the room for the table ends: 1024 + 7168 = 8192.
    QCOMPARE(records.at(0).toObject().value("offset").toInt(), 8192);
    QCOMPARE(records.at(1).toObject().value("FileType").toString(), QString("B"));
    QVERIFY(json.value("table").isObject());
}

void TestStashctl::damagedImage_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("part");
    QTest::newRow("section data") << "section B"
                                  << "section \"B\" version \"7\"";
    QTest::newRow("header byte 30") << "header"
                                    << "header";
    QTest::newRow("table") << "table"
                           << "section table";
    QTest::newRow("cut short") << "truncate"
                               << "section \"B\" version \"7\"";
    // Longer than their room, with checksums that hold: damage for every command alike.
    QTest::newRow("uncompressed section of 513 bytes") << "long uncompressed"
                                                       << "uncompressed section";
    QTest::newRow("table of 7169 bytes") << "long table"
                                         << "section table";
}

void TestStashctl::damagedImage()
{
    QFETCH(QString, where);
    QFETCH(QString, part);
    makeTwoSections();
    // Where section B starts depends on the stored size of A, so the offset is taken from the
    // report on the good image instead of being fixed here.
    const QJsonObject good = inspectJson("dev.bin");
    const QJsonObject recordB = good.value("records").toArray().at(1).toObject();
    QByteArray image = readFile("dev.bin");
    const int offsetB = recordB.value("offset").toInt();
    // The image has the header in bytes 0 to 511, the uncompressed section from 512, the table
    // from 1024 and the sections from 8192. XOR with a value other than 0 changes a byte whatever
    // it was. The two long cases set a length one above the room, 513 and 7169, so the part runs
    // one byte into the next, and store the sum over just that many bytes: the checksums hold and
    // only the length is wrong. The last case leaves 4 bytes of section B.
    if (where == "section B")
        image[offsetB + 10] = char(image.at(offsetB + 10) ^ 0x5A);
    else if (where == "header")
        image[30] = char(image.at(30) ^ 0x01);
    else if (where == "table")
        image[1024 + 3] = char(image.at(1024 + 3) ^ 0x80);
    else if (where == "long uncompressed")
        patchHeader(
            image, 8,
            StashTestData::littleEndianBytes(513, 2)
                + StashTestData::littleEndianBytes(StashTestData::sum16(image.mid(512, 513)), 2));
    else if (where == "long table")
        patchHeader(
            image, 12,
            StashTestData::littleEndianBytes(7169, 4) + image.mid(16, 4)
                + StashTestData::littleEndianBytes(StashTestData::sum16(image.mid(1024, 7169)), 2));
    else
        image.truncate(offsetB + 4);
    writeFile("bad.bin", image);

    const Run inspect = stashctl({ "inspect", "bad.bin" });
    QCOMPARE(inspect.code, 5);
    QVERIFY2(inspect.err.startsWith("stashctl: damaged image: " + part + ":"),
             qPrintable(inspect.err));
    QCOMPARE(inspect.err.count('\n'), 1);

    // B must not be written in part or with wrong content, so no file of that name may exist after
    // the refusal.
    const Run read = stashctl({ "read", "bad.bin", "out" });
    QCOMPARE(read.code, 5);
    QVERIFY2(read.err.contains(part), qPrintable(read.err));
    QVERIFY(!QFile::exists(path("out/B")));

    // A write leaves a damaged device as it is.
    const Run write = stashctl({ "write", "bad.bin", "C", "1", "a.bin" });
    QCOMPARE(write.code, 5);
    QVERIFY(write.err.contains("nothing written"));
    QCOMPARE(readFile("bad.bin"), image);
}

void TestStashctl::failures_data()
{
    // The rows run in a folder with dev.bin, a.bin, b.txt and empty.bin. A reason is a fragment of
    // the message, so the wording around it stays free.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read, no device")
        << QStringList { "read", "missing.bin", "out" } << 3 << "device missing.bin does not exist";
    QTest::newRow("inspect, no device")
        << QStringList { "inspect", "missing.bin" } << 3 << "device missing.bin does not exist";
    QTest::newRow("write, no file") << QStringList { "write", "dev.bin", "A", "1", "none.bin" } << 3
                                    << "none.bin does not exist";
    QTest::newRow("write, empty file")
        << QStringList { "write", "dev.bin", "A", "1", "empty.bin" } << 3 << "empty.bin is empty";
    QTest::newRow("write, no folder")
        << QStringList { "write", "nowhere/dev.bin", "A", "1", "a.bin" } << 4 << "does not exist";
    QTest::newRow("unknown command") << QStringList { "frob" } << 2 << "unknown command \"frob\"";
    QTest::newRow("no command") << QStringList {} << 2 << "no command given";
    // dev.bin, A, 1, a.bin, B and 2 make six arguments; a second section needs seven.
    QTest::newRow("write, incomplete second section")
        << QStringList { "write", "dev.bin", "A", "1", "a.bin", "B", "2" } << 2
        << "write: 4 arguments, and 3 more for each further one, expected; 6 given";
    QTest::newRow("too few arguments")
        << QStringList { "read", "dev.bin" } << 2 << "read: 2 arguments expected, 1 given";
    QTest::newRow("bad option") << QStringList { "inspect", "--frob", "dev.bin" } << 2
                                << "Unknown option 'frob'";
    QTest::newRow("bad timeout") << QStringList { "read", "--timeout", "x", "dev.bin", "out" } << 2
                                 << "--timeout";
    // new.bin does not exist, so the first request is the write of the header. Its answer takes
    // 2000 ms and the limit is 100 ms.
    QTest::newRow("device time-out")
        << QStringList { "write",   "--latency", "2000", "--timeout", "100",
                         "new.bin", "A",         "1",    "a.bin" }
        << 6 << "device time-out: no answer to writing the header within 100 ms";
    // Answers later than a request's allowance (1000 ms for a small read) fail it; the
    // image itself is sound, so this is the device's failure, not damage.
    QTest::newRow("device time-out reading")
        << QStringList { "read", "--latency", "2000", "--timeout", "100", "dev.bin", "out" } << 6
        << "device time-out: no answer to reading the header within 100 ms";
    QTest::newRow("device failure")
        << QStringList { "read", "--latency", "1500", "dev.bin", "out" } << 7
        << "the device failed reading the uncompressed section (step 2)";
}

void TestStashctl::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, reason);
    makeTwoSections();
    writeFile("empty.bin", QByteArray());
    const Run run = stashctl(arguments);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.startsWith("stashctl: ") && run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
}

void TestStashctl::helpPerCommand_data()
{
    // Help can be asked for after the command, with the short option, through the help command,
    // and without a command for the general text; the usage line shows which text was chosen.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    QTest::newRow("write") << QStringList { "write", "--help" }
                           << "Usage: stashctl write [options] DEVICE TYPE VERSION FILE";
    QTest::newRow("read") << QStringList { "read", "-h" }
                          << "Usage: stashctl read [options] DEVICE DIR";
    QTest::newRow("inspect") << QStringList { "help", "inspect" }
                             << "Usage: stashctl inspect [options] DEVICE";
    QTest::newRow("general") << QStringList { "--help" } << "Usage: stashctl COMMAND";
}

void TestStashctl::helpPerCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const Run run = stashctl(arguments);
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(usage), qPrintable(run.out));
    QVERIFY(run.out.contains("Exit codes:"));
}

// A type is free text on the device but becomes a file name on reading. "../escape" must become
// "_.._escape", with the slash replaced and an underscore in front. Reading into deep/out means
// that a file that got out would land in deep, still within the temporary folder, where the test
// can see it.
void TestStashctl::typeNamesStayInsideDir()
{
    writeFile("a.bin", sample(1, 1000));
    writeFile("b.bin", sample(2, 1000));
    QCOMPARE(stashctl({ "write", "dev.bin", "../escape", "1", "a.bin" }).code, 0);
    QCOMPARE(stashctl({ "write", "dev.bin", "Keep", "1", "a.bin" }).code, 0);
    QCOMPARE(stashctl({ "write", "dev.bin", "keep", "1", "b.bin" }).code, 0);
    QVERIFY(QDir().mkpath(path("deep/out")));
    const Run read = stashctl({ "read", "dev.bin", "deep/out" });
    QCOMPARE(read.code, 0);
    QVERIFY(!QFile::exists(path("deep/escape")));
    QCOMPARE(QDir(path("deep")).entryList(QDir::Files), QStringList());
    QCOMPARE(readFile("deep/out/_.._escape"), sample(1, 1000));
    // "Keep" sorts before "keep"; the second of the two names differing only in case is set apart.
    QCOMPARE(readFile("deep/out/Keep"), sample(1, 1000));
    QCOMPARE(readFile("deep/out/keep~2"), sample(2, 1000));
}

// Returns while the program is still running, unlike stashctl(), so that a test can have two at
// once. The caller owns the QProcess and has to wait for its end.
void TestStashctl::startStashctl(QProcess &process, const QStringList &arguments) const
{
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(STASHCTL_PATH), arguments);
    QVERIFY(process.waitForStarted());
}

// Every command that touches the device file waits for its lock, then gives up with code 10.
void TestStashctl::lockedDevice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("write") << QStringList {
        "write", "--wait", "200", "dev.bin", "C", "1", "a.bin"
    };
    QTest::newRow("read") << QStringList { "read", "--wait", "200", "dev.bin", "out" };
    QTest::newRow("inspect") << QStringList { "inspect", "--wait", "200", "dev.bin" };
}

void TestStashctl::lockedDevice()
{
    QFETCH(QStringList, arguments);
    makeTwoSections();
    const QByteArray before = readFile("dev.bin");
    // The lock file the program waits for, held by this running process, so it cannot be taken for
    // a stale one. If a check below returns early, the destructor releases it.
    QLockFile lock(path("dev.bin.lock"));
    QVERIFY(lock.tryLock(0));
    const Run locked = stashctl(arguments);
    QCOMPARE(locked.code, 10);
    QVERIFY2(locked.err.contains("device dev.bin is in use by process"), qPrintable(locked.err));
    QCOMPARE(locked.err.count('\n'), 1);
    QCOMPARE(readFile("dev.bin"), before);
    lock.unlock();
    // The same arguments succeed once the lock is free, which shows that the lock alone caused the
    // refusal.
    QCOMPARE(stashctl(arguments).code, 0);
}

// A stashctl killed while it held the lock left its lock file; the next command takes it over.
void TestStashctl::staleLockTakenOver()
{
    makeTwoSections();
    // QLockFile's own format: process id, application name and host name, one per line. The host
    // has to be this one, since a process of another machine cannot be looked up. The id is above
    // the highest one Linux hands out, so no such process runs and the lock counts as stale.
    writeFile("dev.bin.lock",
              "2147483646\nstashctl\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const Run read = stashctl({ "read", "--wait", "5000", "dev.bin", "out" });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    QVERIFY(!QFile::exists(path("dev.bin.lock")));
}

// Two writes at once: the second waits for the first and adds to what it wrote.
void TestStashctl::concurrentWrites()
{
    writeFile("a.bin", sample(1, 3000));
    writeFile("b.bin", sample(2, 4000));
    QProcess first;
    QProcess second;
    // The latency slows both runs down so that they overlap. Which takes the lock first is open,
    // so the checks assume no order. Each write reads the device and then writes the whole image;
    // without a lock held across both, the later one could leave out the other's section.
    startStashctl(first, { "write", "--latency", "40", "dev.bin", "A", "1", "a.bin" });
    startStashctl(second, { "write", "--latency", "40", "dev.bin", "B", "1", "b.bin" });
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QCOMPARE(read.code, 0);
    QCOMPARE(readFile("out/A"), sample(1, 3000));
    QCOMPARE(readFile("out/B"), sample(2, 4000));
    QVERIFY(!QFile::exists(path("dev.bin.lock")));
}

// Images whose checksums all agree but whose table or data are wrong: refused with the part
// named, by inspect and by read alike.
void TestStashctl::hostileImages_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("detail");
    QTest::newRow("one type, different data")
        << "conflict"
        << "section table"
        << "record #0 (\"A\" version \"1\") and record #1 (\"A\" version \"2\") are of one type";
    QTest::newRow("record without FileType") << "no FileType"
                                             << "section table"
                                             << "record #0 has no \"FileType\"";
    QTest::newRow("Version a number") << "Version 5"
                                      << "section table"
                                      << "record #0 has \"Version\" as the number 5, not a text";
    QTest::newRow("two bytes swapped") << "swapped"
                                       << "section \"A\" version \"1\""
                                       << "CRC-32";
    QTest::newRow("stream longer than its data") << "trailing"
                                                 << "section \"A\" version \"1\""
                                                 << "in a stream of exactly";
}

void TestStashctl::hostileImages()
{
    QFETCH(QString, fixture);
    QFETCH(QString, part);
    QFETCH(QString, detail);
    StashHandler handler;
    const QByteArray data = sample(4, 5000);
    // Exchanging two neighbouring bytes leaves a plain sum of the bytes the same, so it takes the
    // CRC-32 to notice it. Bytes 10 and 11 of the sample have to differ, or nothing would be
    // swapped.
    QByteArray swapped = data;
    swapped[10] = data.at(11);
    swapped[11] = data.at(10);
    QByteArray stream;
    // The compressed stream is needed for its length: a second record starts where the first one's
    // data end, at 8192 + stream.size(). The trailing case also appends three bytes to it.
    QVERIFY(handler.CompressData(data, &stream));
    QList<StashTestData::CraftedRecord> records { StashTestData::crafted("A", "1", 8192, data) };
    // A fixture is applied in one of two places: here on the records, before the image is put
    // together, or below on the table's text. In the swapped case the data stay right and the
    // CRC-32 stored is the one of the swapped bytes.
    if (fixture == "conflict")
        records << StashTestData::crafted("A", "2", 8192 + stream.size(), sample(5, 3000));
    else if (fixture == "no FileType" || fixture == "Version 5")
        ; // edited in the text below
    else if (fixture == "swapped")
        records[0].crc = DataCheck::text(swapped);
    else
        records[0].stream = stream + "xyz";
    // The function passed in edits the table's text while the image is made, so the checksums are
    // those of the edited text and the content alone is wrong. An undefined value takes the field
    // out, while the number 5 replaces the text that was there.
    const QByteArray image
        = StashTestData::craftImage(handler, records, [&](const QByteArray &text) {
              if (fixture == "no FileType")
                  return StashTestData::withField(text, 0, "FileType",
                                                  QJsonValue(QJsonValue::Undefined));
              if (fixture == "Version 5")
                  return StashTestData::withField(text, 0, "Version", QJsonValue(5));
              return text;
          });
    writeFile("bad.bin", image);

    const Run inspect = stashctl({ "inspect", "bad.bin" });
    QCOMPARE(inspect.code, 5);
    QVERIFY2(inspect.err.startsWith("stashctl: damaged image: " + part + ": ")
                 && inspect.err.contains(detail),
             qPrintable(inspect.err));
    const Run read = stashctl({ "read", "bad.bin", "out" });
    QCOMPARE(read.code, 5);
    QVERIFY2(read.err.contains(part) && read.err.contains(detail), qPrintable(read.err));
    QVERIFY2(read.err.count('\n') == 1, qPrintable(read.err));
    QVERIFY(!QFile::exists(path("out/A")));
    // Nor does a write carry such a table over.
    writeFile("n.bin", sample(6, 100));
    const Run write = stashctl({ "write", "bad.bin", "N", "1", "n.bin" });
    QCOMPARE(write.code, 5);
    QVERIFY2(write.err.contains(detail), qPrintable(write.err));
    QCOMPARE(readFile("bad.bin"), image);
}

// Tables that need more than the reader accepts: refused by every command with their own code,
// naming the need and the bound, before anything is read, salvaged, dropped or written.
void TestStashctl::sizeBounds_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("need");
    QTest::addColumn<QString>("bound"); // empty: accepted
    // 256 x 1024 x 1024 = 268435456 is the bound for one section; the record claims one byte more.
    QTest::newRow("a section beyond 256 MiB")
        << "huge" << QStringList()
        << "record #0 (\"A\" version \"1\") decompresses to 268435457 bytes"
        << "268435456";
    // Each of the 17 names stays below the bound for a single section, but 17 x 67108864 =
    // 1140850688 exceeds the 1073741824 bytes, 1 GiB, accepted in all.
    QTest::newRow("one stream under 17 names of 64 MiB")
        << "names" << QStringList() << "the sections decompress to 1140850688 bytes in all"
        << "1073741824";
    QTest::newRow("raised for them") << "names" << QStringList { "--max-size", "2G" } << ""
                                     << "";
    const QString small = "record #0 (\"A\" version \"1\") decompresses to 5000 bytes";
    // --max-size works downwards too: a section of 5000 bytes is refused at 4999, and in the next
    // row at 4k, which is 4096.
    QTest::newRow("lowered below a section")
        << "small" << QStringList { "--max-size", "4999" } << small << "4999";
    QTest::newRow("lowered in kibibytes")
        << "small" << QStringList { "--max-size", "4k" } << small << "4096";
    // The write adds 100 bytes.
    QTest::newRow("just enough") << "small" << QStringList { "--max-size", "5100" } << ""
                                 << "";
}

void TestStashctl::sizeBounds()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, options);
    QFETCH(QString, need);
    QFETCH(QString, bound);
    StashHandler handler;
    const QByteArray data = sample(4, 5000);
    QList<StashTestData::CraftedRecord> records;
    // Seventeen records share one stream at offset 8192. It holds 5000 bytes, and the lengths are
    // changed after the records are made, so the 64 MiB are claims in the table that can be
    // refused without decompressing anything.
    if (fixture == "names") {
        for (int i = 0; i < 17; ++i) {
            records << StashTestData::crafted(QStringLiteral("T%1").arg(i), "1", 8192, data);
            records.last().srcLength = 64 * 1024 * 1024;
        }
    } else {
        records << StashTestData::crafted("A", "1", 8192, data);
        if (fixture == "huge")
            records[0].srcLength = 256 * 1024 * 1024 + 1;
    }
    const QByteArray image = StashTestData::craftImage(handler, records);
    writeFile("dev.bin", image);
    writeFile("n.bin", sample(6, 100));
    const QString refusal = QStringLiteral("stashctl: section table: %1, larger than this reader "
                                           "accepts (%2 bytes; --max-size raises it)")
                                .arg(need, bound);
    // The order matters where the table is accepted: the commands run on one device, so the
    // readers come before the writes. With --max-size 5100 the plain write brings the small image
    // from 5000 to 5100 bytes, and the forced one replaces that same section N, so the total stays
    // just at the limit.
    const QList<QStringList> commands { { "inspect", "dev.bin" },
                                        { "read", "dev.bin", "out" },
                                        { "read", "--salvage", "dev.bin", "out" },
                                        { "write", "dev.bin", "N", "1", "n.bin" },
                                        { "write", "--force", "dev.bin", "N", "1", "n.bin" } };
    for (const QStringList &command : commands) {
        const Run run = stashctl(command + options);
        if (bound.isEmpty()) {
            // Within the bound: the small image is sound; the 64 MiB the names claim are not
            // there, which is damage (and --force makes the device sound again).
            const int expected = fixture == "small" || command.contains("--force") ? 0 : 5;
            QVERIFY2(run.code == expected, qPrintable(command.join(' ') + ": " + run.err));
            QVERIFY2(!run.err.contains("larger than this reader accepts"), qPrintable(run.err));
            continue;
        }
        QVERIFY2(run.code == 11, qPrintable(command.join(' ') + ": " + run.err));
        QVERIFY2(run.err.startsWith(refusal), qPrintable(run.err));
        QVERIFY(!QFile::exists(path("out/A")) && !QFile::exists(path("out/T0")));
        QCOMPARE(readFile("dev.bin"), image);
    }
}

// A record with a field missing is refused by read, but recovery drops that record only.
void TestStashctl::recoveryDropsUnwholeRecordOnly()
{
    StashHandler handler;
    QList<StashTestData::CraftedRecord> records { StashTestData::crafted("A", "1", 8192,
                                                                         sample(4, 5000)) };
    QByteArray stream;
    QVERIFY(handler.CompressData(records[0].data, &stream));
    // B starts right after A's stream, so both records point at sound data and the one thing wrong
    // is the field edited in the table's text below.
    records << StashTestData::crafted("B", "1", 8192 + stream.size(), sample(5, 3000));
    // QJsonValue() is null, so the field is there without a value, unlike the missing FileType of
    // hostileImages(); the message says "as null".
    writeFile("dev.bin", StashTestData::craftImage(handler, records, [](const QByteArray &text) {
                  return StashTestData::withField(text, 0, "Version", QJsonValue());
              }));
    QCOMPARE(stashctl({ "read", "dev.bin", "out" }).code, 5);
    const Run salvage = stashctl({ "read", "--salvage", "dev.bin", "out" });
    // Salvaging saves what it can but still ends with the code for damage, so a caller does not
    // take part of the content for the whole.
    QCOMPARE(salvage.code, 5);
    QVERIFY2(salvage.out.contains("dropped section record #0: record #0 has \"Version\" as null"),
             qPrintable(salvage.out));
    QVERIFY2(salvage.err.contains("salvaged 1 of 2 records"), qPrintable(salvage.err));
    QVERIFY(!QFile::exists(path("out/A")));
    QCOMPARE(readFile("out/B"), sample(5, 3000));

    writeFile("n.bin", sample(6, 100));
    const Run force = stashctl({ "write", "--force", "dev.bin", "N", "1", "n.bin" });
    QCOMPARE(force.code, 0);
    QVERIFY2(force.out.contains("kept section \"B\" version \"1\""), qPrintable(force.out));
    QVERIFY2(force.out.contains("dropped section record #0"), qPrintable(force.out));
    // A plain read accepts the device again, which shows that the forced write left a table
    // without the bad record.
    const Run read = stashctl({ "read", "dev.bin", "again" });
    QCOMPARE(read.code, 0);
    QCOMPARE(readFile("again/B"), sample(5, 3000));
    QCOMPARE(readFile("again/N"), sample(6, 100));
}

// Records without DataCrc32, as the first release wrote them: inspect warns that their data
// are checked by the 16-bit sum only, a write says it cannot vouch for those it carries over
// and stores no check for them, which would vouch for data never checked by one.
void TestStashctl::uncheckedRecords()
{
    StashHandler handler;
    QList<StashTestData::CraftedRecord> records { StashTestData::crafted("A", "1", 8192,
                                                                         sample(4, 5000)) };
    records[0].crc = "-";
    writeFile("dev.bin", StashTestData::craftImage(handler, records));
    const Run inspect = stashctl({ "inspect", "dev.bin" });
    QCOMPARE(inspect.code, 0);
    QVERIFY2(inspect.err.contains("warning: section table: 1 record without DataCrc32 (record #0 "
                                  "(\"A\" version \"1\")): its data are checked by the 16-bit "
                                  "sum only"),
             qPrintable(inspect.err));

    writeFile("n.bin", sample(6, 100));
    const Run write = stashctl({ "write", "dev.bin", "N", "1", "n.bin" });
    QCOMPARE(write.code, 0);
    QVERIFY2(write.err.contains("warning: section \"A\" version \"1\" is carried over without "
                                "DataCrc32")
                 && write.err.contains("cannot vouch"),
             qPrintable(write.err));
    const QJsonArray after = inspectJson("dev.bin").value("records").toArray();
    QCOMPARE(after.size(), 2);
    // A field that is absent reads as an empty string, so this line passes when A has no check,
    // while the new section N must have one.
    QCOMPARE(after.at(0).toObject().value("DataCrc32").toString(), QString());
    QCOMPARE(after.at(1).toObject().value("DataCrc32").toString(), DataCheck::text(sample(6, 100)));
    // Replaced, the section is vouched for again: no warning.
    writeFile("a.bin", sample(7, 300));
    const Run replace = stashctl({ "write", "dev.bin", "A", "1", "a.bin" });
    QCOMPARE(replace.code, 0);
    QVERIFY2(!replace.err.contains("cannot vouch"), qPrintable(replace.err));
}

// Reads do not compare the magic; inspect says it is odd and agrees with them.
void TestStashctl::wrongMagicIsAWarning()
{
    makeTwoSections();
    QByteArray image = readFile("dev.bin");
    // The header's checksum covers bytes 6 to 511, so the magic in bytes 0 to 3 can be changed
    // without patching it.
    image.replace(0, 4, "XXXX");
    writeFile("dev.bin", image);
    const Run inspect = stashctl({ "inspect", "dev.bin" });
    QCOMPARE(inspect.code, 0);
    QVERIFY2(inspect.err.startsWith("stashctl: warning: header: magic \"XXXX\", not \"NSSD\""),
             qPrintable(inspect.err));
    QVERIFY(inspect.out.contains("warning: header: magic"));
    QVERIFY(!inspect.out.contains("DAMAGED"));
    QCOMPARE(inspectJson("dev.bin").value("warnings").toArray().size(), 1);
    QCOMPARE(stashctl({ "read", "dev.bin", "out" }).code, 0);
}

// A symbolic link in DIR under a section's name is replaced, never written through.
void TestStashctl::readReplacesLinks()
{
    makeTwoSections();
    writeFile("victim.txt", "keep me");
    QVERIFY(QDir().mkpath(path("out")));
    // One link leads to an existing file and the other to none. Writing through the first would
    // change victim.txt, through the second would create nowhere.txt; both are checked below.
    QVERIFY(QFile::link(path("victim.txt"), path("out/A")));
    QVERIFY(QFile::link(path("nowhere.txt"), path("out/B")));
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QCOMPARE(read.code, 0);
    QVERIFY(read.out.contains("replaced the symbolic link out/A"));
    QCOMPARE(readFile("victim.txt"), QByteArray("keep me"));
    QVERIFY(!QFile::exists(path("nowhere.txt")));
    QVERIFY(!QFileInfo(path("out/A")).isSymLink());
    QCOMPARE(readFile("out/A"), sample(1, 3000));
    QCOMPARE(readFile("out/B"), sample(2, 9000));
}

// A write cut short leaves a new header (and maybe a new table) over the old rest. Plain
// commands refuse it; read --salvage gives what checks out and write --force makes it a
// sound device again, keeping what checks out.
void TestStashctl::forceRecovers_data()
{
    // cut picks how forceRecovers() joins the old and the new image; dropped is the message about
    // what was lost, and a null string leaves that message unchecked.
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("dropped");
    QTest::newRow("header written, the rest old") << "header" << QString();
    QTest::newRow("table written, the new section not") << "table"
                                                        << "dropped section \"B\" version \"7\"";
    QTest::newRow("nothing readable") << "noise"
                                      << "dropped every section: no section table can be read";
}

void TestStashctl::forceRecovers()
{
    QFETCH(QString, cut);
    QFETCH(QString, dropped);
    writeFile("a.bin", sample(1, 3000));
    writeFile("b.bin", sample(2, 9000));
    writeFile("c.bin", sample(3, 2000));
    QCOMPARE(stashctl({ "write", "old.bin", "A", "1", "a.bin" }).code, 0);
    // The new image is made from a copy of the old one plus section B, so both hold the same
    // section A, and a device half written can be put together from their bytes.
    QVERIFY(QFile::copy(path("old.bin"), path("new.bin")));
    QCOMPARE(stashctl({ "write", "new.bin", "B", "7", "b.bin" }).code, 0);
    const QByteArray oldImage = readFile("old.bin");
    const QByteArray newImage = readFile("new.bin");
    const int offsetB = inspectJson("new.bin")
                            .value("records")
                            .toArray()
                            .at(1)
                            .toObject()
                            .value("offset")
                            .toInt();
    // How much had been written when the write stopped: the header alone, 512 bytes, or everything
    // up to where B begins, that is header, uncompressed section, table and A.
    const int kept = cut == "header" ? 512 : offsetB;
    const bool keepsA = cut != "noise";
    // mid() gives nothing when the old image is no longer than kept, so the device may simply end
    // where B was to follow. The noise case is sample text with no part of an image in it.
    writeFile("dev.bin", keepsA ? newImage.left(kept) + oldImage.mid(kept) : sample(7, 9000));

    const Run plain = stashctl({ "write", "dev.bin", "C", "1", "c.bin" });
    QCOMPARE(plain.code, 5);
    QVERIFY(plain.err.contains("nothing written (--force keeps what still checks out)"));

    const Run salvage = stashctl({ "read", "--salvage", "dev.bin", "salvaged" });
    QCOMPARE(salvage.code, 5);
    // The total is left open after "of": the old table lists one record, the new one two.
    QVERIFY2(salvage.err.contains(keepsA ? "salvaged 1 of" : "salvaged 0 of 0"),
             qPrintable(salvage.err));
    QCOMPARE(readFile("salvaged/A"), keepsA ? sample(1, 3000) : QByteArray());
    QVERIFY(!QFile::exists(path("salvaged/B")));

    const Run force = stashctl({ "write", "--force", "dev.bin", "C", "1", "c.bin" });
    QCOMPARE(force.code, 0);
    QCOMPARE(force.out.contains("kept section \"A\" version \"1\": 3000 bytes"), keepsA);
    if (!dropped.isEmpty())
        QVERIFY2(force.out.contains(dropped), qPrintable(force.out));
    QCOMPARE(inspectJson("dev.bin").value("ok").toBool(), true);
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QCOMPARE(read.code, 0);
    QCOMPARE(readFile("out/A"), keepsA ? sample(1, 3000) : QByteArray());
    QCOMPARE(readFile("out/C"), sample(3, 2000));
    QVERIFY(!QFile::exists(path("out/B")));
}

// 100 CJK characters are 300 bytes of UTF-8, more than a file name holds.
void TestStashctl::longNamesShortened()
{
    // The names differ in their 100th character alone, and each character takes 3 bytes in UTF-8.
    // Cutting them off would give both the same name, so the shortened ones have to be kept apart
    // in some other way.
    const QString longType = QString(100, QChar(0x6570));
    const QString otherType = QString(99, QChar(0x6570)) + QChar(0x636E);
    writeFile("a.bin", sample(1, 1000));
    writeFile("b.bin", sample(2, 1000));
    QCOMPARE(stashctl({ "write", "dev.bin", longType, "1", "a.bin" }).code, 0);
    QCOMPARE(stashctl({ "write", "dev.bin", otherType, "1", "b.bin" }).code, 0);
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QCOMPARE(read.code, 0);
    QCOMPARE(read.out.count("is too long for a file: shortened to"), 2);
    const QStringList names = QDir(path("out")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(names.size(), 2);
    QList<QByteArray> contents;
    for (const QString &name : names) {
        QVERIFY(name.toUtf8().size() <= 255);
        QVERIFY(name.startsWith(QString(60, QChar(0x6570))));
        contents << readFile("out/" + name);
    }
    // Which of the two names holds which content is not fixed here, so the contents are compared
    // as sorted lists.
    std::sort(contents.begin(), contents.end());
    QList<QByteArray> expected { sample(1, 1000), sample(2, 1000) };
    std::sort(expected.begin(), expected.end());
    QCOMPARE(contents, expected);
}

// A folder on a small file system of its own (a private mount namespace), too small for
// the section: the reason says the disk is full.
void TestStashctl::fullDiskNamed()
{
    writeFile("big.bin", sample(6, 200000));
    QCOMPARE(stashctl({ "write", "dev.bin", "Big", "1", "big.bin" }).code, 0);
    QVERIFY(QDir().mkpath(path("small")));
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    // unshare -rm runs a shell as root of its own user and mount namespaces, so the mount needs no
    // privileges outside and vanishes with the process. The argument after the script becomes its
    // $0, here the program's path, and exec makes the exit code the program's own. 99 is none of
    // the codes expected from it and marks a failed mount. The section has 200000 bytes, the file
    // system 64 KiB.
    process.start("unshare",
                  { "-rm", "sh", "-c",
                    "mount -t tmpfs -o size=64k tmpfs small || exit 99; exec \"$0\" read dev.bin "
                    "small",
                    QStringLiteral(STASHCTL_PATH) });
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() == 99 || process.error() == QProcess::FailedToStart)
        QSKIP("no private mount namespace for a small file system here");
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 4);
    QVERIFY2(err.contains("cannot write small/Big: the disk is full"), qPrintable(err));
}

void TestStashctl::inspectIsTheLibrarys_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QStringList>("options");
    // The same number as --max-size in the options, for the library's side of the comparison; 0
    // means that its default limits apply.
    QTest::addColumn<qint64>("limit");
    QTest::newRow("sound") << "sound.bin" << QStringList() << qint64(0);
    QTest::newRow("header checksum") << "header-sum.bin" << QStringList() << qint64(0);
    QTest::newRow("section B") << "section-b.bin" << QStringList() << qint64(0);
    QTest::newRow("cut") << "cut.bin" << QStringList() << qint64(0);
    QTest::newRow("beyond --max-size")
        << "sound.bin" << QStringList { "--max-size", "1000" } << qint64(1000);
}

void TestStashctl::inspectIsTheLibrarys()
{
    QFETCH(QString, image);
    QFETCH(QStringList, options);
    QFETCH(qint64, limit);
    QFile source(QStringLiteral(INSPECT_DATA "/") + image);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    writeFile("dev.bin", bytes);

    // stashctl prints the library's report and adds the device's name and size.
    const Run run = stashctl(QStringList { "inspect", "dev.bin", "--json" } + options);
    // device and size are taken out of the object as they are checked, because they are additions
    // of the program and what remains must equal the library's report exactly.
    QJsonObject printed = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(printed.take(QStringLiteral("device")).toString(), QStringLiteral("dev.bin"));
    QCOMPARE(printed.take(QStringLiteral("size")).toInt(), bytes.size());
    const StashImageReport report = StashImageCheck::inspect(
        bytes, limit ? StashReadLimits::upTo(limit) : StashReadLimits(), 16 * 1024 * 1024);
    QCOMPARE(printed, report.toJson());
    // The exit code has to follow from the library's report: 11 when the image is beyond the
    // limits, whatever else failed, then 5 for a failed check, otherwise 0.
    QCOMPARE(run.code, report.beyondLimits() ? 11 : report.firstFailure() ? 5 : 0);
}

// A QCoreApplication is enough, since the tests open no windows, and they run without a display.
QTEST_GUILESS_MAIN(TestStashctl)
#include "tst_stashctl.moc"
