// stashctl keeps what is on a device: reads never write over the device or its lock, every
// name of the device is one lock, cut or failed writes can be undone, full disks are found
// before the first request, and what is printed is what happened, without control characters.
// The program runs as a user runs it, on device files in a temporary folder.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Bytes that compress, different for each seed.
QByteArray sample(int seed, int size)
{
    QByteArray bytes;
    bytes.reserve(size);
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

struct stat statOf(const QString &path)
{
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Characters that must not reach a terminal raw: C0 but the line break, DEL, C1 and the
// controls of the writing direction.
int firstRawControl(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if ((u < 0x20 && u != '\n') || (u >= 0x7F && u < 0xA0) || (u >= 0x202A && u <= 0x202E))
            return i;
    }
    return -1;
}

} // namespace

class TestStashctlSafety : public QObject {
    Q_OBJECT

private slots:
    void init();
    void readKeepsDeviceFiles_data();
    void readKeepsDeviceFiles();
    void linkedDeviceKeepsItsFile_data();
    void linkedDeviceKeepsItsFile();
    void concurrentWritesThroughLinks();
    void lockHolderNamed_data();
    void lockHolderNamed();
    void leftoverLockFilesAreStale_data();
    void leftoverLockFilesAreStale();
    void fullDiskBeforeFirstRequest_data();
    void fullDiskBeforeFirstRequest();
    void cutWriteRestored_data();
    void cutWriteRestored();
    void restoreWithoutKeptImage();
    void fullDiskReadKeepsFolder();
    void killedReadLeftoversRemoved();
    void controlCharactersEscaped_data();
    void controlCharactersEscaped();

private:
    Run stashctl(const QStringList &arguments) const;
    // Runs `script` in a private mount namespace with a tmpfs of `kib` KiB mounted on
    // "small"; false (test skipped) where no such namespace can be made.
    bool inSmallDisk(int kib, const QString &script, Run &run) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;
    // A device holding section "A" version "1" and section "B" version "7".
    void makeTwoSections(const QString &device = QStringLiteral("dev.bin"));

    std::unique_ptr<QTemporaryDir> m_dir;
};

Run TestStashctlSafety::stashctl(const QStringList &arguments) const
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

bool TestStashctlSafety::inSmallDisk(int kib, const QString &script, Run &run) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STASHCTL"), QStringLiteral(STASHCTL_PATH));
    process.setProcessEnvironment(environment);
    process.start("unshare",
                  { "-rm", "sh", "-c",
                    QStringLiteral("mount -t tmpfs -o size=%1k tmpfs small || exit 99; %2")
                        .arg(kib)
                        .arg(script) });
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() == 99 || process.error() == QProcess::FailedToStart)
        return false;
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return true;
}

void TestStashctlSafety::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray TestStashctlSafety::readFile(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestStashctlSafety::makeTwoSections(const QString &device)
{
    writeFile("a.bin", sample(1, 3000));
    writeFile("b.bin", sample(2, 9000));
    const Run first = stashctl({ "write", device, "A", "1", "a.bin" });
    QVERIFY2(first.code == 0, qPrintable(first.err));
    const Run second = stashctl({ "write", device, "B", "7", "b.bin" });
    QVERIFY2(second.code == 0, qPrintable(second.err));
}

void TestStashctlSafety::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// A section named after the device, its lock or its kept image, read into the device's
// folder by whatever name leads there, is written under a changed name and said.
void TestStashctlSafety::readKeepsDeviceFiles_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("device"); // the name the commands are given
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("written"); // where the section lands instead
    QTest::newRow("the device's name") << "dev.bin"
                                       << "dev.bin"
                                       << "."
                                       << "dev.bin~2";
    QTest::newRow("its lock") << "dev.bin.lock"
                              << "dev.bin"
                              << "."
                              << "dev.bin.lock~2";
    QTest::newRow("its kept image") << "dev.bin.prev"
                                    << "dev.bin"
                                    << "."
                                    << "dev.bin.prev~2";
    QTest::newRow("the folder by another path") << "dev.bin"
                                                << "dev.bin"
                                                << "sub/.."
                                                << "dev.bin~2";
    QTest::newRow("the device through a symbolic link") << "dev.bin"
                                                        << "link/dev.bin"
                                                        << "."
                                                        << "dev.bin~2";
    QTest::newRow("a hard link of the device") << "hard.bin"
                                               << "dev.bin"
                                               << "."
                                               << "hard.bin~2";
}

void TestStashctlSafety::readKeepsDeviceFiles()
{
    QFETCH(QString, type);
    QFETCH(QString, device);
    QFETCH(QString, dir);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(path("sub")));
    QVERIFY(QFile::link(m_dir->path(), path("link")));
    writeFile("a.txt", "hello, device");
    QCOMPARE(stashctl({ "write", "dev.bin", type, "1", "a.txt" }).code, 0);
    QCOMPARE(::link(QFile::encodeName(path("dev.bin")).constData(),
                    QFile::encodeName(path("hard.bin")).constData()),
             0);
    const QByteArray image = readFile("dev.bin");

    const Run read = stashctl({ "read", device, dir });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    QCOMPARE(readFile("dev.bin"), image);
    QCOMPARE(readFile("hard.bin"), image);
    QVERIFY(!QFile::exists(path(type)) || type == "dev.bin" || type == "hard.bin");
    QCOMPARE(readFile(written), QByteArray("hello, device"));
    QVERIFY2(read.out.contains("written as ") && read.out.contains(written), qPrintable(read.out));
    // The next commands find the device sound and no lock in their way.
    const Run again = stashctl({ "read", "--wait", "0", "dev.bin", "out" });
    QVERIFY2(again.code == 0, qPrintable(again.err));
}

// A write through a symbolic or a hard link changes the device file itself: its inode,
// its other names, its mode stay.
void TestStashctlSafety::linkedDeviceKeepsItsFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the device's own name") << "dev.bin";
    QTest::newRow("a symbolic link") << "sym.bin";
    QTest::newRow("a hard link") << "hard.bin";
}

void TestStashctlSafety::linkedDeviceKeepsItsFile()
{
    QFETCH(QString, name);
    makeTwoSections();
    QVERIFY(QFile::setPermissions(path("dev.bin"), QFile::ReadOwner | QFile::WriteOwner));
    // Run by root (as on CI), the device belongs to another user, and stays theirs.
    if (geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(path("dev.bin")).constData(), 65534, 65534), 0);
    QVERIFY(QFile::link(path("dev.bin"), path("sym.bin")));
    QCOMPARE(::link(QFile::encodeName(path("dev.bin")).constData(),
                    QFile::encodeName(path("hard.bin")).constData()),
             0);
    const struct stat before = statOf(path("dev.bin"));

    writeFile("c.bin", sample(3, 20000));
    const Run write = stashctl({ "write", name, "C", "1", "c.bin" });
    QVERIFY2(write.code == 0, qPrintable(write.err));
    const struct stat after = statOf(path("dev.bin"));
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode & 07777, mode_t(0600));
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(statOf(path("hard.bin")).st_ino, before.st_ino);
    QCOMPARE(readFile("hard.bin"), readFile("dev.bin"));
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QCOMPARE(read.code, 0);
    QCOMPARE(readFile("out/C"), sample(3, 20000));
    QCOMPARE(readFile("out/A"), sample(1, 3000));
}

// Ten writes at once through the device's name, a symbolic link and a hard link: every
// one lands, one after the other.
void TestStashctlSafety::concurrentWritesThroughLinks()
{
    makeTwoSections();
    QVERIFY(QFile::link(path("dev.bin"), path("sym.bin")));
    QCOMPARE(::link(QFile::encodeName(path("dev.bin")).constData(),
                    QFile::encodeName(path("hard.bin")).constData()),
             0);
    const QStringList names { "dev.bin", "sym.bin", "hard.bin" };
    constexpr int writers = 10;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < writers; ++i) {
        writeFile(QStringLiteral("in%1.bin").arg(i), sample(10 + i, 2000 + 100 * i));
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(m_dir->path());
        process->start(QStringLiteral(STASHCTL_PATH),
                       { "write", "--latency", "5", "--wait", "60000", names.at(i % 3),
                         QStringLiteral("T%1").arg(i), "1", QStringLiteral("in%1.bin").arg(i) });
        QVERIFY(process->waitForStarted());
        processes.push_back(std::move(process));
    }
    for (int i = 0; i < writers; ++i) {
        QVERIFY(processes[size_t(i)]->waitForFinished(120000));
        QVERIFY2(processes[size_t(i)]->exitCode() == 0,
                 processes[size_t(i)]->readAllStandardError().constData());
    }
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    for (int i = 0; i < writers; ++i)
        QCOMPARE(readFile(QStringLiteral("out/T%1").arg(i)), sample(10 + i, 2000 + 100 * i));
    QCOMPARE(statOf(path("hard.bin")).st_ino, statOf(path("dev.bin")).st_ino);
}

// A device locked by another process, through any of its names: every command gives up
// after --wait, naming the process and how to clear it, and leaves the device alone.
void TestStashctlSafety::lockHolderNamed_data()
{
    QTest::addColumn<QString>("locked"); // the name the holder locks
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("write through a symbolic link")
        << "dev.bin" << QStringList { "write", "--wait", "200", "sym.bin", "C", "1", "a.bin" };
    QTest::newRow("read of a hard link")
        << "hard.bin" << QStringList { "read", "--wait", "200", "dev.bin", "out" };
    QTest::newRow("inspect") << "sym.bin" << QStringList { "inspect", "--wait", "0", "hard.bin" };
    QTest::newRow("restore") << "dev.bin" << QStringList { "restore", "--wait", "200", "dev.bin" };
}

void TestStashctlSafety::lockHolderNamed()
{
    QFETCH(QString, locked);
    QFETCH(QStringList, arguments);
    makeTwoSections();
    writeFile("dev.bin.prev", readFile("dev.bin"));
    QVERIFY(QFile::link(path("dev.bin"), path("sym.bin")));
    QCOMPARE(::link(QFile::encodeName(path("dev.bin")).constData(),
                    QFile::encodeName(path("hard.bin")).constData()),
             0);
    const QByteArray before = readFile("dev.bin");
    const int fd = ::open(QFile::encodeName(path(locked)).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const Run run = stashctl(arguments);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    ::close(fd);
    QCOMPARE(run.code, 10);
    QVERIFY2(run.err.contains("is in use by process " + pid)
                 && run.err.contains("end process " + pid),
             qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(readFile("dev.bin"), before);
    QCOMPARE(stashctl(arguments).code, 0);
}

// Lock files that earlier builds left when killed between creating and filling them, or
// naming a process that is gone, are stale: removed, said, and no command waits for them.
void TestStashctlSafety::leftoverLockFilesAreStale_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("ageMs");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("removed"); // text that is no lock's may be a file of that name
    QTest::newRow("empty") << QByteArray() << 60000 << "removed the stale lock file" << true;
    QTest::newRow("unparsable") << QByteArray("\x01garbage\n") << 60000
                                << "ignored the stale lock file" << false;
    QTest::newRow("empty, just made") << QByteArray() << 2000 << "it is empty" << true;
    QTest::newRow("a process that is gone") << QByteArray("2147483646\nstashctl\n") << 0
                                            << "names process 2147483646, which is gone" << true;
}

void TestStashctlSafety::leftoverLockFilesAreStale()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, ageMs);
    QFETCH(QString, why);
    QFETCH(bool, removed);
    makeTwoSections();
    writeFile("dev.bin.lock", contents);
    QFile lock(path("dev.bin.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                             QFileDevice::FileModificationTime));
    lock.close();
    for (const QStringList &arguments :
         { QStringList { "inspect", "--wait", "5000", "dev.bin" },
           QStringList { "read", "--wait", "5000", "dev.bin", "out" } }) {
        const Run run = stashctl(arguments);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        if (arguments.first() == "read")
            QCOMPARE(readFile("out/A"), sample(1, 3000));
        else
            QVERIFY2(run.out.contains(why), qPrintable(run.out));
    }
    QCOMPARE(QFile::exists(path("dev.bin.lock")), !removed);
}

// The disk holding the device has too little room for the image kept during the write or
// for the device's growth: found before the first request, code 4 naming the disk, and the
// device as it was, readable.
void TestStashctlSafety::fullDiskBeforeFirstRequest_data()
{
    QTest::addColumn<int>("freeKib"); // room left on the disk beyond the device file
    QTest::newRow("no room") << 0;
    QTest::newRow("room for the kept image only") << -1;
    QTest::newRow("room for the kept image and part of the growth") << -2;
}

void TestStashctlSafety::fullDiskBeforeFirstRequest()
{
    QFETCH(int, freeKib);
    writeFile("big.bin", sample(6, 200000));
    writeFile("more.bin", sample(8, 300000));
    QCOMPARE(stashctl({ "write", "dev.bin", "Big", "1", "big.bin" }).code, 0);
    QVERIFY(QDir().mkpath(path("small")));
    const int deviceKib = int(readFile("dev.bin").size() / 1024) + 1;
    const int free = freeKib == -1 ? deviceKib + 8 : freeKib == -2 ? deviceKib + 60 : freeKib;
    // The disk is filled, then as much given back as the row leaves free.
    const QString script
        = QStringLiteral(
              "cp dev.bin small/dev.bin && (cat /dev/zero > small/fill 2>/dev/null; true) && "
              "truncate -s -%1K small/fill && "
              "\"$STASHCTL\" write small/dev.bin More 1 more.bin; echo \"write=$?\"; "
              "cp small/dev.bin after.bin; ls -a small > listing.txt; "
              "\"$STASHCTL\" read small/dev.bin out >/dev/null; echo \"read=$?\"")
              .arg(free);
    Run run;
    if (!inSmallDisk(deviceKib + 512, script, run))
        QSKIP("no private mount namespace for a small file system here");
    QVERIFY2(run.out.contains("write=4\n"), qPrintable(run.out + run.err));
    QVERIFY2(run.err.contains("cannot write device small/dev.bin: the disk is full")
                 || run.err.contains("small/dev.bin.prev: the disk is full"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("nothing written"), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(readFile("after.bin"), readFile("dev.bin"));
    QVERIFY2(run.out.contains("read=0\n"), qPrintable(run.out));
    QCOMPARE(readFile("out/Big"), sample(6, 200000));
    QVERIFY2(!readFile("listing.txt").contains(".prev"), readFile("listing.txt").constData());
}

// A write cut at any step (killed, or failed without retries) leaves the image from before
// it in DEVICE.prev; restore writes it back and every section is there again. A write that
// read back as written leaves nothing behind.
void TestStashctlSafety::cutWriteRestored_data()
{
    QTest::addColumn<QString>("killAfter"); // the line after which the write is killed
    QTest::addColumn<QStringList>("options");
    QTest::newRow("killed before the first request") << "until the new one" << QStringList {};
    QTest::newRow("killed after the header") << "wrote header" << QStringList {};
    QTest::newRow("killed after the section table") << "wrote section table" << QStringList {};
    QTest::newRow("killed after the first section") << "wrote section \"A\"" << QStringList {};
    QTest::newRow("failed without retries")
        << QString() << QStringList { "--fail-request", "8", "--retries", "0" };
}

void TestStashctlSafety::cutWriteRestored()
{
    QFETCH(QString, killAfter);
    QFETCH(QStringList, options);
    makeTwoSections();
    QVERIFY(!QFile::exists(path("dev.bin.prev")));
    QVERIFY(QFile::setPermissions(path("dev.bin"), QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = readFile("dev.bin");
    writeFile("c.bin", sample(3, 40000));

    QProcess write;
    write.setWorkingDirectory(m_dir->path());
    write.start(
        QStringLiteral(STASHCTL_PATH),
        QStringList { "write", "--latency", "100", "dev.bin", "A", "2", "c.bin", "C", "1", "c.bin" }
            + options);
    QVERIFY(write.waitForStarted());
    QString out;
    if (!killAfter.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(
            (out += QString::fromUtf8(write.readAllStandardOutput())).contains(killAfter), 30000);
        write.kill();
    }
    QVERIFY(write.waitForFinished(30000));
    if (killAfter.isEmpty()) {
        QCOMPARE(write.exitCode(), 7);
        const QString err = QString::fromUtf8(write.readAllStandardError());
        QVERIFY2(err.contains("\"stashctl restore dev.bin\" writes back the image"),
                 qPrintable(err));
    }
    QCOMPARE(readFile("dev.bin.prev"), before);
    QCOMPARE(statOf(path("dev.bin.prev")).st_mode & 07777, mode_t(0600));
    const Run plain = stashctl({ "read", "dev.bin", "plain" });
    if (plain.code != 0)
        QVERIFY2(plain.err.contains("\"stashctl restore dev.bin\" writes back the image"),
                 qPrintable(plain.err));

    const Run restore = stashctl({ "restore", "dev.bin" });
    QVERIFY2(restore.code == 0, qPrintable(restore.err));
    QVERIFY2(restore.out.contains("done: dev.bin holds 2 sections again"), qPrintable(restore.out));
    QCOMPARE(readFile("dev.bin"), before);
    QVERIFY(!QFile::exists(path("dev.bin.prev")));
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    QCOMPARE(readFile("out/A"), sample(1, 3000));
    QCOMPARE(readFile("out/B"), sample(2, 9000));

    // Written whole and read back: nothing is kept.
    const Run again = stashctl({ "write", "dev.bin", "C", "1", "c.bin" });
    QVERIFY2(again.code == 0, qPrintable(again.err));
    QVERIFY(!QFile::exists(path("dev.bin.prev")));
}

void TestStashctlSafety::restoreWithoutKeptImage()
{
    makeTwoSections();
    const Run restore = stashctl({ "restore", "dev.bin" });
    QCOMPARE(restore.code, 3);
    QVERIFY2(restore.err.contains("no earlier image of dev.bin is kept"), qPrintable(restore.err));
    QCOMPARE(restore.err.count('\n'), 1);
}

// A full disk half way through a read leaves every file of the folder as it was.
void TestStashctlSafety::fullDiskReadKeepsFolder()
{
    writeFile("a.bin", sample(1, 20000));
    writeFile("b.bin", sample(2, 20000));
    writeFile("c.bin", sample(3, 200000));
    QCOMPARE(
        stashctl({ "write", "dev.bin", "A", "1", "a.bin", "B", "1", "b.bin", "C", "1", "c.bin" })
            .code,
        0);
    QVERIFY(QDir().mkpath(path("small")));
    const QString script
        = QStringLiteral("printf old > small/A && printf old > small/B && printf old > small/C && "
                         "\"$STASHCTL\" read dev.bin small >/dev/null; echo \"read=$?\"; "
                         "cat small/A small/B small/C; echo; ls -a small | tr '\\n' ' '");
    Run run;
    if (!inSmallDisk(128, script, run))
        QSKIP("no private mount namespace for a small file system here");
    QVERIFY2(run.out.startsWith("read=4\noldoldold\n"), qPrintable(run.out + run.err));
    QVERIFY2(run.err.contains("the disk is full"), qPrintable(run.err));
    QVERIFY2(!run.out.contains(".stashctl-read-"), qPrintable(run.out));
}

// A read killed while writing its files leaves its temporary folder; the next read removes
// it, and leaves one of a live process alone.
void TestStashctlSafety::killedReadLeftoversRemoved()
{
    makeTwoSections();
    QVERIFY(QDir().mkpath(path("out/.stashctl-read-2147483646-abcdef")));
    writeFile("out/.stashctl-read-2147483646-abcdef/A", "half");
    const QString live
        = QStringLiteral("out/.stashctl-read-%1-abcdef").arg(QCoreApplication::applicationPid());
    QVERIFY(QDir().mkpath(path(live)));
    const Run read = stashctl({ "read", "dev.bin", "out" });
    QVERIFY2(read.code == 0, qPrintable(read.err));
    QCOMPARE(QDir(path("out"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({ live.mid(4), "A", "B" }));
}

// Control characters of a type name (a device may hold any) reach no terminal raw, in no
// command's lines and not in the JSON, which still gives the name as it is.
void TestStashctlSafety::controlCharactersEscaped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("write") << QStringList { "write", "dev.bin", "B", "1", "a.bin" };
    QTest::newRow("read") << QStringList { "read", "dev.bin", "out" };
    QTest::newRow("inspect") << QStringList { "inspect", "dev.bin" };
    QTest::newRow("inspect --json") << QStringList { "inspect", "--json", "dev.bin" };
    QTest::newRow("read of a damaged image") << QStringList { "read", "bad.bin", "out" };
    QTest::newRow("read --salvage") << QStringList { "read", "--salvage", "bad.bin", "out" };
}

void TestStashctlSafety::controlCharactersEscaped()
{
    QFETCH(QStringList, arguments);
    const QString type = QStringLiteral("T\x1b[2J\a\rok\t") + QChar(0x9b) + QChar(0x202e)
        + QChar(0x7f) + QStringLiteral("\nok");
    writeFile("a.bin", sample(1, 3000));
    const Run first
        = stashctl({ "write", "dev.bin", type, "1", "a.bin", type + "2", "1", "a.bin" });
    QVERIFY2(first.code == 0, qPrintable(first.err));
    QByteArray damaged = readFile("dev.bin");
    damaged[damaged.size() - 3] = char(damaged.at(damaged.size() - 3) ^ 0x55);
    writeFile("bad.bin", damaged);

    const Run run = stashctl(arguments);
    QVERIFY2(run.code == 0 || run.code == 5, qPrintable(run.err));
    const QString all = run.out + run.err;
    const int raw = firstRawControl(all);
    QVERIFY2(raw < 0,
             qPrintable(QStringLiteral("raw U+%1 in: %2")
                            .arg(all.at(qMax(0, raw)).unicode(), 4, 16, QLatin1Char('0'))
                            .arg(all)));
    if (arguments.contains("--json")) {
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(json.value("records").toArray().at(0).toObject().value("FileType").toString(),
                 type);
    } else {
        QVERIFY2(all.contains("T\\x1b[2J\\a\\rok\\t\\x9b\\u202e\\x7f\\nok"), qPrintable(all));
    }
}

QTEST_GUILESS_MAIN(TestStashctlSafety)
#include "tst_stashctlsafety.moc"
