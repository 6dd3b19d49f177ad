// Images written by the first release's stashctl (tests/tools/stashctl/data): sections of
// 100 MiB and of 3 x 30 MiB read back byte for byte, and recovery keeps every sound one.
// The devices were written with "stashctl write" of release 1.0 from the files that
// sectionData() makes (release1-one-100mib.bin: section "BIG" version "1", seed 1;
// release1-three-30mib.bin: "A", "B" and "C" version "1", seeds 2, 3 and 4, one write each).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int mib = 1024 * 1024;

// 256 KiB of xorshift32 bytes of `seed`, repeated, each copy followed by its number (4 bytes,
// little-endian), cut to `length`.
QByteArray sectionData(quint32 seed, int length)
{
    // The number after each block makes a copy 262148 bytes long, so a copy lost, doubled or
    // swapped changes the bytes. 100 MiB takes 400 copies and drops the last 1600 bytes, 30 MiB
    // takes 120 and drops 480.
    QByteArray block(256 * 1024, '\0');
    // The seed must not be 0: xorshift maps 0 to 0, and the whole block would be zeros.
    quint32 x = seed;
    for (char &byte : block) {
        // Seed 1 becomes 0x2001, stays so after the right shift, then becomes 0x42021, so the
        // first byte is 0x21. The stored images hold these very bytes, so any change to the steps
        // breaks the comparison.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = char(x & 0xFF);
    }
    QByteArray data;
    // The loop may overshoot by almost one numbered copy before the cut, and this leaves room for
    // that without reallocating.
    data.reserve(length + block.size() + 4);
    for (quint32 copy = 0; data.size() < length; ++copy) {
        data += block;
        for (int i = 0; i < 4; ++i)
            data += char((copy >> (8 * i)) & 0xFF);
    }
    data.truncate(length);
    return data;
}

struct Section {
    QString type;
    quint32 seed;
    int length;
};

struct Run {
    // Stays -1 after a timeout, a failed start or a crash, so it cannot pass for an expected exit
    // code.
    int code = -1;
    QString out;
    QString err;
};

} // namespace

// Lets the list be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Section>)

class TestStashctlImages : public QObject {
    Q_OBJECT

private slots:
    void init();
    void readBack_data();
    void readBack();
    void recoveryKeepsEverySection();

private:
    Run stashctl(const QStringList &arguments) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray readFile(const QString &name) const;
    void copyImage(const QString &image, const QString &device) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStashctlImages::init()
{
    // Runs before every data row too, so each starts in an empty folder, and the previous one is
    // deleted with its large images.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

Run TestStashctlImages::stashctl(const QStringList &arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(STASHCTL_PATH), arguments);
    Run run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code means something only after a normal exit.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray TestStashctlImages::readFile(const QString &name) const
{
    QFile file(path(name));
    // A file that cannot be opened reads as empty, which never equals the non-empty contents
    // expected here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestStashctlImages::copyImage(const QString &image, const QString &device) const
{
    QVERIFY(QFile::copy(QStringLiteral(IMAGE_DIR "/") + image, path(device)));
    // The copy takes over the permissions of its source, which may be read-only, while the
    // recovery test writes to it.
    QVERIFY(QFile::setPermissions(path(device), QFile::ReadOwner | QFile::WriteOwner));
}

void TestStashctlImages::readBack_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QList<Section>>("sections");
    QTest::newRow("one section of 100 MiB")
        << "release1-one-100mib.bin" << QList<Section> { { "BIG", 1, 100 * mib } };
    QTest::newRow("three sections of 30 MiB")
        << "release1-three-30mib.bin"
        << QList<Section> { { "A", 2, 30 * mib }, { "B", 3, 30 * mib }, { "C", 4, 30 * mib } };
}

void TestStashctlImages::readBack()
{
    QFETCH(QString, image);
    QFETCH(QList<Section>, sections);
    copyImage(image, "dev.bin");
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    for (const Section &section : sections)
        QVERIFY2(readFile("out/" + section.type) == sectionData(section.seed, section.length),
                 qPrintable(section.type));
    // The comparisons above would not notice a surplus file; the count does.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files).size(), sections.size());
    const Run inspect = stashctl({ "inspect", "dev.bin" });
    QVERIFY2(inspect.code == 0, qPrintable(inspect.err));
}

// A damaged header leaves the three sections sound: --salvage writes all of them, and
// --force keeps all of them beside the new one.
void TestStashctlImages::recoveryKeepsEverySection()
{
    copyImage("release1-three-30mib.bin", "dev.bin");
    QFile device(path("dev.bin"));
    // Opening with WriteOnly alone would empty the image.
    QVERIFY(device.open(QIODevice::ReadWrite));
    QVERIFY(device.seek(300));
    QVERIFY(device.putChar('\x01'));
    // Closing flushes the changed byte before stashctl opens the file.
    device.close();
    const QList<Section> sections { { "A", 2, 30 * mib },
                                    { "B", 3, 30 * mib },
                                    { "C", 4, 30 * mib } };

    const Run salvage = stashctl({ "read", "--salvage", "dev.bin", "out" });
    // Code 5 is expected even though all three records are saved.
    QCOMPARE(salvage.code, 5);
    QVERIFY2(salvage.err.contains("salvaged 3 of 3 records"), qPrintable(salvage.err));
    for (const Section &section : sections)
        QVERIFY(readFile("out/" + section.type) == sectionData(section.seed, section.length));

    QFile small(path("n.bin"));
    QVERIFY(small.open(QIODevice::WriteOnly) && small.write("new section") > 0);
    small.close();
    // Comes after the salvage, because it rewrites the damaged device.
    const Run force = stashctl({ "write", "--force", "dev.bin", "N", "1", "n.bin" });
    QVERIFY2(force.code == 0, qPrintable(force.err));
    QCOMPARE(force.out.count("kept section"), 3);
    QVERIFY2(!force.out.contains("dropped"), qPrintable(force.out));
    // Reads without --salvage and into a new folder, so files left in "out" cannot satisfy the
    // checks.
    const Run read = stashctl({ "read", "dev.bin", "again" });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    for (const Section &section : sections)
        QVERIFY(readFile("again/" + section.type) == sectionData(section.seed, section.length));
    QCOMPARE(readFile("again/N"), QByteArray("new section"));
}

QTEST_GUILESS_MAIN(TestStashctlImages)
#include "tst_stashctlimages.moc"
